/*
 * Decides at construction whether this copy may save, by trying to lock the data folder, and lets
 * the later calls act on the result. The world is built with worldDataDirectory and then passed to
 * Attach, which gives a copy without the lock the folder to read from. SaveAfterSignal needs no
 * session: it goes by the state of the world's own preference store.
 */
#include "app/save_session.h"

#include <iostream>

#include "app/stop_signals.h"
#include "platform/scene/world.h"

namespace app {

SaveSession::SaveSession(std::filesystem::path dataDir) : SaveSession(std::move(dataDir), "") {}

SaveSession::SaveSession(std::filesystem::path dataDir, const std::string& heldElsewhere)
    : dir_(std::move(dataDir)) {
  // With no folder nothing is locked or printed, and Attach does nothing either.
  if (dir_.empty()) return;
  if (!heldElsewhere.empty()) {
    std::cerr << "archery: " << heldElsewhere << "; this copy plays without saving\n";
    return;
  }
  std::string error;
  const auto result = lock_.Acquire(dir_, error);
  if (result == platform::DataFolderLock::Result::Held) return;
  reason_ = result == platform::DataFolderLock::Result::HeldByAnother
                ? "another copy of the game holds the data folder " + dir_.string()
                : "the data folder " + dir_.string() + " could not be locked: " + error;
  std::cerr << "archery: the data folder " << dir_.string()
            << " cannot be used for saving: " << error << "; this copy plays without saving\n";
}

std::filesystem::path SaveSession::worldDataDirectory() const {
  return lock_.held() ? dir_ : std::filesystem::path();
}

void SaveSession::Attach(platform::World& world) const {
  // The lock's holder gets its folder through worldDataDirectory instead.
  if (lock_.held() || dir_.empty()) return;
  platform::PreferenceStore& prefs = world.prefs();
  prefs.SetDataDirectory(dir_);
  prefs.SetReadOnly(reason_);
  prefs.Load();
}

void SaveSession::SaveAfterSignal(platform::World& world, int signal) {
  platform::PreferenceStore& prefs = world.prefs();
  // Rewrite is tried only when the store has a folder and is not read-only.
  if (prefs.dataDirectory().empty() || prefs.readOnly()) {
    std::cerr << "archery: stopped by " << StopSignals::Name(signal) << " (nothing to save)\n";
  } else if (prefs.Rewrite()) {
    std::cerr << "archery: stopped by " << StopSignals::Name(signal) << "; progress saved in "
              << prefs.filePath().string() << "\n";
  } else {
    std::cerr << "archery: stopped by " << StopSignals::Name(signal)
              << "; the progress could not be saved (see the log above)\n";
  }
}

}  // namespace app
