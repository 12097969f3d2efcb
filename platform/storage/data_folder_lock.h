#pragma once
// Makes one running copy of the game the only one that writes a data folder: an advisory
// lock on `<dir>/archery.lock`, held for the run and released by the system however the
// process ends (a kill included), so a stale lock never locks the player out.

#include <filesystem>
#include <string>

namespace platform {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "archery.lock";

  DataFolderLock() = default;
  ~DataFolderLock() { Release(); }
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  enum class Result { Held, HeldByAnother, Failed };
  // Creates `dir` when missing and takes the lock without waiting. `error` says why on
  // Failed (the folder or the lock file cannot be made or opened, or something that is not
  // a file stands in the lock file's place), naming the lock file.
  Result Acquire(const std::filesystem::path& dir, std::string& error);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
