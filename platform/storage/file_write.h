#pragma once
// The pieces of a safe file replacement: a temporary file beside the target, created
// exclusively (never an existing file, never through a link, never another copy's file),
// written whole, then renamed over the target by the caller.

#include <filesystem>
#include <string>

namespace platform {

// Creates `<target>.tmp-<pid>-<n>` and returns its descriptor, or -1 with `error` set.
int CreateTemporaryFile(const std::filesystem::path& target, std::filesystem::path& temp,
                        std::string& error);
// Writes all of `data`, flushes it to the disk when `sync`, and closes `fd` in every case.
bool WriteAllAndClose(int fd, const std::string& data, bool sync, std::string& error);
// Flushes a folder's entries (a rename in it) to the disk; best effort.
void SyncDirectory(const std::filesystem::path& dir);

}  // namespace platform
