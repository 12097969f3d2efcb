#include "platform/storage/file_watcher.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

FileWatcher::FileWatcher(int framesPerLook) : framesPerLook_(std::max(framesPerLook, 1)) {}

void FileWatcher::Watch(const std::vector<std::filesystem::path>& files) {
  std::vector<Entry> entries;
  entries.reserve(files.size());
  for (const std::filesystem::path& file : files) {
    const auto known = std::find(files_.begin(), files_.end(), file);
    if (known != files_.end()) {
      entries.push_back(entries_[static_cast<size_t>(known - files_.begin())]);
    } else {
      const Stamp now = StampOf(file);
      entries.push_back({now, now});
    }
  }
  files_ = files;
  entries_ = std::move(entries);
}

std::vector<std::filesystem::path> FileWatcher::Tick() {
  if (++frame_ < framesPerLook_) return {};
  frame_ = 0;
  return Look();
}

std::vector<std::filesystem::path> FileWatcher::Look() {
  std::vector<std::filesystem::path> changed;
  for (size_t i = 0; i < files_.size(); ++i) {
    Entry& entry = entries_[i];
    const Stamp now = StampOf(files_[i]);
    // Reported once two looks in a row agree on a state other than the reported one.
    if (now.Same(entry.seen) && !now.Same(entry.reported)) {
      entry.reported = now;
      changed.push_back(files_[i]);
    }
    entry.seen = now;
  }
  return changed;
}

bool FileWatcher::Stamp::Same(const Stamp& other) const {
  if (exists != other.exists || size != other.size) return false;
  // Two looks at a freshly written file compare the bytes (the time may have moved on a
  // rewrite of the same bytes); otherwise the time tells.
  if (hashed && other.hashed) return hash == other.hash;
  return modified == other.modified;
}

FileWatcher::Stamp FileWatcher::StampOf(const std::filesystem::path& file) {
  Stamp stamp;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return stamp;
  stamp.size = std::filesystem::file_size(file, ec);
  if (ec) return stamp;
  stamp.modified = std::filesystem::last_write_time(file, ec);
  if (ec) return stamp;
  stamp.exists = true;
  if (stamp.size > kHashLimit) return stamp;
  // An older file changes its time when written again, whatever the clock's step.
  if (std::filesystem::file_time_type::clock::now() - stamp.modified > kRecent) return stamp;
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<size_t>(stamp.size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that grew or shrank under the read is seen as changed at the next look anyway.
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  const uint64_t hash = std::hash<std::string_view>{}(bytes);
  stamp.hashed = true;
  stamp.hash = hash;
  return stamp;
}

}  // namespace platform
