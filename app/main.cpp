// The `archery` executable: parses the command line and runs the game in a window, or
// headless when asked to or when no display is present.

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <limits>

#include "app/app_options.h"
#include "app/run_recorder.h"
#include "app/stop_signals.h"
#include "content/content_directory.h"
#include "content/level_check.h"
#if !defined(__EMSCRIPTEN__)
#include "content/maps/level_maps.h"
#endif
#include "game/devtools/dev_panel_button.h"
#include "platform/navigation/nav_mesh_cache.h"

namespace {

// `archery check-levels`: validates the level list and every level file it names, and proves
// each level playable on its navigation mesh (baking the mesh for the game to load).
int CheckLevels() {
  const std::filesystem::path dir = content::ContentDirectory();
  if (dir.empty()) {
    std::cerr << "archery: no content folder with levels/levels.json was found\n";
    return 1;
  }
  const std::vector<std::string> problems = content::CheckLevels(dir);
  for (const std::string& p : problems)
    std::cerr << p << "\n";
  // The whole list is printed before failing, so one run shows every problem the check returned.
  // Problems go to standard error and success to standard output.
  if (!problems.empty()) {
    std::cerr << "archery: " << problems.size() << " problem(s) in the levels\n";
    return 1;
  }
  std::cout << "archery: every level in " << (dir / "levels" / "levels.json").string()
            << " is valid and playable\n";
  return 0;
}

#if !defined(__EMSCRIPTEN__)
// `archery map-levels`: the map of every level (see content/maps/level_maps.h).
int MapLevels(const std::string& outDir) {
  const std::filesystem::path dir = content::ContentDirectory();
  if (dir.empty()) {
    std::cerr << "archery: no content folder with levels/levels.json was found\n";
    return 1;
  }
  // Reached with an explicit empty --out, since the default is a folder name. It returns 2, as
  // main does for bad command lines, while missing content returns 1.
  if (outDir.empty()) {
    std::cerr << "archery: map-levels: --out needs a folder\n";
    return 2;
  }
  return content::MapLevels(dir, outDir, std::cout, std::cerr);
}
#endif

// A whole number of 64 bits, no more: CLI11 takes 2^64 and above without a word.
const CLI::Validator kUnsigned64(
    [](std::string& text) -> std::string {
      uint64_t value = 0;
      const char* end = text.data() + text.size();
      // from_chars takes no sign, space or prefix for an unsigned value, so "-1" fails at once and
      // 18446744073709551616 reports out of range. "12x" parses as 12 but stops at the x, which
      // only the comparison with the end catches.
      const auto [at, ec] = std::from_chars(text.data(), end, value);
      if (text.empty() || ec != std::errc() || at != end)
        return "a whole number from 0 to 18446744073709551615 is needed, not " + text;
      // An empty string is how a CLI11 validator reports that the text is accepted.
      return {};
    },
    "UINT64");

}  // namespace

// Gathers everything into one AppOptions, then picks a runner. The order matters: the replay is
// loaded before the options it may change are used, the mesh cache folder is set before anything
// can bake or load a mesh, and the subcommands return before the default data folder is looked up,
// so they don't print its notice about HOME.
int main(int argc, char** argv) {
  CLI::App cli{"Archery: a 3D archery action game for touch-screen phones."};
  app::AppOptions options;
  std::string dataDir;
  std::string screenshot;
  cli.add_flag("--headless", options.headless, "Run without a window at a fixed 1/60 s per frame");
  // The range keeps -1 out of the user's reach, so the runners can read it as "not given" and tell
  // it from an explicit 0.
  cli.add_option("--frames", options.frames,
                 "Frames to run, then exit (0: until the game quits; when not given, until the "
                 "game quits in a window and 600 frames headless)")
      ->check(CLI::Range(0, std::numeric_limits<int>::max()));
  cli.add_option("--data-dir", dataDir,
                 "Folder for saved state (default: $XDG_DATA_HOME/archery or "
                 "~/.local/share/archery)");
  cli.add_option("--seed", options.seed, "Seed of the random source")
      ->check(kUnsigned64)
      ->capture_default_str();
  cli.add_option("--scene", options.scene,
                 "Start a registered scene by name or path instead of the boot sequence");
  cli.add_option("--screenshot", screenshot,
                 "Write the last frame as a PNG to this file (needs a display or xvfb-run)");
  // With --screenshot, width and height are also the exact size the game is drawn at, whatever the
  // window reports.
  cli.add_option("--width", options.width, "Window width in pixels")
      ->check(CLI::Range(64, 8192))
      ->capture_default_str();
  cli.add_option("--height", options.height, "Window height in pixels")
      ->check(CLI::Range(64, 8192))
      ->capture_default_str();
  bool& dev = options.dev;
  cli.add_flag("--dev", dev, "Switch the developer panel on in every level");
  cli.add_flag("--overlay", options.overlay,
               "Show the developer overlay from the start (F1 toggles it)");
  cli.add_option("--ads", options.ads,
                 "Advertising: none, or test for a local stand-in network that shows placeholder "
                 "cards")
      ->check(CLI::IsMember({"none", "test"}))
      ->capture_default_str();
  cli.add_option("--ads-load-delay", options.adsLoadDelay,
                 "Test network: seconds from a load request to its report")
      ->check(CLI::Range(0.0f, 600.0f))
      ->capture_default_str();
  cli.add_option("--ads-fill-rate", options.adsFillRate,
                 "Test network: chance that a load succeeds, 0 to 1")
      ->check(CLI::Range(0.0f, 1.0f))
      ->capture_default_str();
  std::string touches;
  cli.add_option("--touches", touches,
                 "Window runs: play finger events from this script (lines 'FRAME down|move|up X "
                 "Y' in window pixels)");
  cli.add_option("--record-audio", options.recordAudio,
                 "Headless: write what the mixer plays, frame by frame, to this WAV file");
  cli.add_flag("--autoplay", options.autoplay,
               "A bot plays the levels through the touch input, one line per level");
  // Zero is refused because the bot's goal would already be met, ending the run as soon as a level
  // is being played.
  cli.add_option("--levels", options.autoplayLevels, "With --autoplay: levels to win, then exit")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  std::string record;
  cli.add_option("--record", record,
                 "Write the run to this file: the seed, the scene and every input event (with "
                 "--autoplay too); it ends with the run's fingerprint");
  std::string replay;
  // The recording supplies the seed, scene and input itself, so options that set them are parse
  // errors beside it. CLI11 looks up an excluded name when excludes is called, so those options
  // must be declared above this one; --watch comes below for the same reason.
  cli.add_option("--replay", replay,
                 "Play a file written by --record back (headless or in the window) and check "
                 "that it ends on the recorded fingerprint")
      ->excludes("--autoplay")
      ->excludes("--touches")
      ->excludes("--scene")
      ->excludes("--seed");
  cli.add_flag("--watch", options.watch,
               "Window runs: rebuild the running level in place when its level file or "
               "variants.json changes on disk; a file that fails its check is shown on screen "
               "and the old level keeps running")
      ->excludes("--replay");
  // No subcommand is required: a plain `archery` leaves this one unparsed and goes on to the game.
  CLI::App* checkLevels =
      cli.add_subcommand("check-levels", "Validate the level list and every level file, then exit");
  // Options may come after the subcommand too (`archery check-levels --data-dir D`).
  checkLevels->fallthrough();
#if !defined(__EMSCRIPTEN__)
  std::string mapsOut = "level-maps";
  CLI::App* mapLevels = cli.add_subcommand(
      "map-levels",
      "Draw a top-down PNG map of every level, its check's problems marked, then exit");
  mapLevels->add_option("--out", mapsOut, "Folder for the maps (made when missing)")
      ->capture_default_str();
  mapLevels->fallthrough();
#endif
  // This macro returns from main on a parse error, and also for --help, which CLI11 raises as an
  // exception with exit code 0.
  CLI11_PARSE(cli, argc, argv);
  if (!replay.empty() && !app::LoadReplay(replay, options, std::cerr)) return 2;
  // `dev` is a reference to options.dev, so calling this after LoadReplay means it sees whatever
  // value the replay leaves there.
  DevPanelButton::SetEnabledForEveryLevel(dev);
#if defined(__EMSCRIPTEN__)
  // In a browser, saves (and baked meshes) go to the page's storage.
  if (dataDir.empty()) dataDir = app::BrowserDataDirectory().string();
#endif
  // The level check bakes every level's navigation mesh; the game reads them back.
  platform::NavMeshCache::Shared().SetFolder(app::NavMeshCacheDirectory(dataDir));
  // With `--data-dir D` the meshes baked here land in D/cache/navmesh, so the game finds them only
  // when it is started with the same folder.
  if (checkLevels->parsed()) return CheckLevels();
#if !defined(__EMSCRIPTEN__)
  if (mapLevels->parsed()) return MapLevels(mapsOut);
#endif
  // Must come before a runner starts: the run loops test for a received signal between frames,
  // then save and return 128 plus its number, so signal 15 ends as 143. The subcommands above
  // return earlier and keep the default signal handling.
  app::StopSignals::Install();

  // In a replay, options.dataDir stays as LoadReplay left it, and --data-dir then affects only the
  // mesh cache folder.
  if (!options.replay)
    options.dataDir =
        dataDir.empty() ? app::DefaultDataDirectory() : std::filesystem::path(dataDir);
  options.record = record;
  options.screenshot = screenshot;
  options.touches = touches;

  // The headless runner never looks at the screenshot path, so going on would end without an image
  // and without a word.
  if (options.headless && !options.screenshot.empty()) {
    std::cerr << "archery: --screenshot draws in a window; leave out --headless (use xvfb-run)\n";
    return 2;
  }
  // Only an explicit --headless is refused. When no window can be opened, the fallback below runs
  // without watching and says so.
  if (options.headless && options.watch) {
    std::cerr << "archery: --watch shows the level in a window; leave out --headless\n";
    return 2;
  }
#if defined(__EMSCRIPTEN__)
  if (!options.headless) return app::RunBrowser(options);
#endif
  if (!options.headless) {
    const int code = app::RunDesktop(options);
    // Just a negative code means that no window opened. A renderer that fails to start returns 1
    // and ends here, as does a finished run, so the game is not played a second time headless.
    if (code >= 0) return code;
    // A headless run cannot draw the picture, so this fails with 2 instead of falling back and
    // perhaps returning 0 with no PNG written.
    if (!options.screenshot.empty()) {
      std::cerr << "archery: --screenshot needs a window (run under xvfb-run)\n";
      return 2;
    }
    std::cerr << "archery: no window available, running headless"
              << (options.watch ? " (and not watching the level files)" : "") << "\n";
  }
  // Reached by --headless or by the fallback. Without --frames, --autoplay or --replay, it stops
  // after 600 frames, so a plain `archery` on a machine with no display ends by itself.
  return app::RunHeadless(options);
}
