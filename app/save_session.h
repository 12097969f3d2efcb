#pragma once
// The run's hold on its data folder. The copy of the game that takes the folder's lock
// loads and saves the store; any other copy started on the same folder says so, reads
// the saved progress and plays without saving, so it never damages or sets aside the
// store of the copy that owns it.

#include <filesystem>
#include <string>

#include "platform/storage/data_folder_lock.h"

namespace platform {
class World;
}

namespace app {

class SaveSession {
 public:
  // Takes the lock on `dataDir` (none when empty) and prints what it means for the run.
  explicit SaveSession(std::filesystem::path dataDir);
  // For a copy whose host already knows another copy saves (a second browser tab, told by
  // the page): `heldElsewhere` says why, no lock is taken and the copy plays without
  // saving. Empty: as above.
  SaveSession(std::filesystem::path dataDir, const std::string& heldElsewhere);

  // The data folder to give the world: only when this copy holds it.
  std::filesystem::path worldDataDirectory() const;
  // Once the world exists: a copy without the lock still reads the saved progress.
  void Attach(platform::World& world) const;
  bool saving() const { return lock_.held(); }

  // Saves the store at the end of a run cut short by a signal and says where it went.
  static void SaveAfterSignal(platform::World& world, int signal);

 private:
  std::filesystem::path dir_;
  platform::DataFolderLock lock_;
  // Why this copy does not save, as the lock said it.
  std::string reason_;
};

}  // namespace app
