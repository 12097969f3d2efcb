// The `archery` executable: parses the command line and runs the game in a window, or
// headless when asked to or when no display is present.

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "app/app_options.h"

int main(int argc, char** argv) {
  CLI::App cli{"Archery: a 3D archery action game for touch-screen phones."};
  app::AppOptions options;
  std::string dataDir;
  std::string screenshot;
  cli.add_flag("--headless", options.headless, "Run without a window at a fixed 1/60 s per frame");
  cli.add_option("--frames", options.frames,
                 "Frames to run, then exit (0: until the game quits; 600 when headless)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--data-dir", dataDir,
                 "Folder for saved state (default: $XDG_DATA_HOME/archery or "
                 "~/.local/share/archery)");
  cli.add_option("--seed", options.seed, "Seed of the random source")->capture_default_str();
  cli.add_option("--scene", options.scene,
                 "Start a registered scene by name or path instead of the boot sequence");
  cli.add_option("--screenshot", screenshot,
                 "Write the last frame as a PNG to this file (needs a display or xvfb-run)");
  cli.add_option("--width", options.width, "Window width in pixels")
      ->check(CLI::Range(64, 8192))
      ->capture_default_str();
  cli.add_option("--height", options.height, "Window height in pixels")
      ->check(CLI::Range(64, 8192))
      ->capture_default_str();
  cli.add_flag("--overlay", options.overlay,
               "Show the developer overlay from the start (F1 toggles it)");
  CLI11_PARSE(cli, argc, argv);

  options.dataDir = dataDir.empty() ? app::DefaultDataDirectory() : std::filesystem::path(dataDir);
  options.screenshot = screenshot;

  if (options.headless && !options.screenshot.empty()) {
    std::cerr << "archery: --screenshot draws in a window; leave out --headless (use xvfb-run)\n";
    return 2;
  }
  if (!options.headless) {
    const int code = app::RunDesktop(options);
    if (code >= 0) return code;
    if (!options.screenshot.empty()) {
      std::cerr << "archery: --screenshot needs a window (run under xvfb-run)\n";
      return 2;
    }
    std::cerr << "archery: no window available, running headless\n";
  }
  return app::RunHeadless(options);
}
