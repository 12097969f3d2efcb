#pragma once
// Command-line options of the `archery` executable.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct RunRecording;

namespace app {

struct AppOptions {
  bool headless = false;
  // Frames to run; 0 runs until the game quits; -1 (not given) runs until the game quits
  // in a window and for the default headless length without one.
  int frames = -1;
  std::filesystem::path dataDir;
  uint64_t seed = 1;
  std::string scene;
  std::filesystem::path screenshot;
  int width = 540;
  int height = 960;
  // Show the developer overlay from the first frame (F1 toggles it in the window).
  bool overlay = false;
  // Advertising: "none" (no network: nothing is ever shown) or "test" (the local test
  // network, with its load delay in seconds and fill rate in [0, 1]).
  std::string ads = "none";
  float adsLoadDelay = 2.0f;
  float adsFillRate = 1.0f;
  // Window runs: finger events played from this script (see touch_script.h).
  std::filesystem::path touches;
  // The bot plays (through the same touches a player gives) until this many levels are won.
  bool autoplay = false;
  int autoplayLevels = 15;
  // Headless runs: the mix of every frame written to this WAV file (no sound card).
  std::filesystem::path recordAudio;
  // The developer panel is on in every level (--dev).
  bool dev = false;
  // Write the run (seed, scene, saved values, every input event) to this file at its end.
  std::filesystem::path record;
  // Window runs: rebuild the running level when its file or variants.json changes on disk.
  bool watch = false;
  // Play this recording back instead of taking input (set from --replay's file).
  std::shared_ptr<const RunRecording> replay;
};

}  // namespace app

namespace platform {
class World;
}  // namespace platform

namespace app {

// Installs the run's services chosen on the command line (the ad network) into a new world,
// before its first scene loads.
void InstallServices(platform::World& world, const AppOptions& options);

// Where saved state lives when --data-dir is not given: $XDG_DATA_HOME/archery when it is
// absolute, or ~/.local/share/archery; without HOME, the account's home folder (or
// ./archery-data, made absolute), printed so the player knows where progress went.
std::filesystem::path DefaultDataDirectory();
// Where baked navigation meshes are kept: `<data-dir>/cache/navmesh` when a data folder is
// given, else $XDG_CACHE_HOME/archery/navmesh when it is absolute, or
// ~/.cache/archery/navmesh; empty (meshes are kept in memory only) without a usable HOME.
std::filesystem::path NavMeshCacheDirectory(const std::filesystem::path& dataDirOption);

// Runs the world without a window at a fixed 1/60 s per frame. Returns the exit code.
int RunHeadless(const AppOptions& options);

// Runs in a desktop window; returns -1 when no window can be opened (no display or no
// desktop front end), so the caller can fall back to the headless run.
int RunDesktop(const AppOptions& options);

// The browser build: where the page keeps saved state (its storage, mounted as a folder).
std::filesystem::path BrowserDataDirectory();
// Starts the game in the page's canvas and returns at once; the page's animation frames
// play it from then on. Returns non-zero when it could not start.
int RunBrowser(const AppOptions& options);

}  // namespace app
