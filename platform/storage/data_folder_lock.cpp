#include "platform/storage/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& dir,
                                               std::string& error) {
  Release();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "the folder could not be made (" + ec.message() + ")";
    return Result::Failed;
  }
  const std::filesystem::path file = dir / kFileName;
  const std::string name = file.string();
  // What stands in the lock file's place, said as it is (never taken for another copy).
  const auto notAFile = [&name](mode_t mode) {
    if (S_ISLNK(mode)) return name + " is a symbolic link (a lock is never taken through one)";
    if (S_ISDIR(mode)) return name + " is a folder, not a file";
    return name + " is not a regular file (a FIFO, a device or a socket)";
  };
  // Never through a link: the lock file is created in the folder, or opened as it is.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int openError = errno;
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      error = notAFile(st.st_mode);
    } else {
      error = name + " could not be opened (" + std::strerror(openError) + ")";
    }
    return Result::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = notAFile(st.st_mode);
    ::close(fd);
    return Result::Failed;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const bool busy = errno == EWOULDBLOCK;
    error = busy ? "another copy of the game is using it"
                 : "the lock on " + name + " could not be taken (" + std::strerror(errno) + ")";
    ::close(fd);
    return busy ? Result::HeldByAnother : Result::Failed;
  }
  fd_ = fd;
  return Result::Held;
}

void DataFolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor drops the lock
  fd_ = -1;
}

}  // namespace platform
