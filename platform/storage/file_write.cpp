/*
 * Supplies steps for replacing a file through a temporary one. The descriptor from
 * CreateTemporaryFile goes to WriteAllAndClose, which takes it over and closes it on failure too;
 * removing the temporary file is left to the caller.
 */
#include "platform/storage/file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {

int CreateTemporaryFile(const std::filesystem::path& target, std::filesystem::path& temp,
                        std::string& error) {
  // The process id in the name tells processes apart, the counter tells threads and calls apart.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    // A taken name, say one left by an earlier process with the same id, moves on to the next
    // number; other errors end the search.
    if (errno != EEXIST) break;
  }
  error = std::strerror(errno);
  return -1;
}

bool WriteAllAndClose(int fd, const std::string& data, bool sync, std::string& error) {
  size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    // A write may take less than asked: 4 of 10 bytes leaves 6 to write from offset 4.
    written += static_cast<size_t>(n);
  }
  if (sync && ::fsync(fd) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace platform
