#pragma once
// Tells when files on disk change, by looking at them every few frames: whether they are
// there, their size and their modification time, and for a file written in the last
// moments a hash of its bytes too (a second write within the file system's clock step
// keeps the time). A look is a few stat calls. A change is reported once the file has held
// still for one further look, so a file caught half-written while an editor saves it is
// not reported before its last bytes are in. Portable: no notification API is needed.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform {

class FileWatcher {
 public:
  // What one look saw of a file (a missing file is a stamp too: it may come back).
  struct Stamp {
    bool exists = false;
    uintmax_t size = 0;
    std::filesystem::file_time_type modified{};
    bool hashed = false;
    uint64_t hash = 0;
    // The same state of the file: the bytes when both looks hashed them, else the time.
    bool Same(const Stamp& other) const;
  };

  // Files modified less than this long ago are hashed, when at most kHashLimit bytes.
  static constexpr std::chrono::seconds kRecent{3};
  static constexpr uintmax_t kHashLimit = 16u << 20;

  explicit FileWatcher(int framesPerLook = 10);

  // Watches these files from now on (their present state is the one changes are seen
  // against); files watched before and still listed keep their state.
  void Watch(const std::vector<std::filesystem::path>& files);
  const std::vector<std::filesystem::path>& files() const { return files_; }
  int framesPerLook() const { return framesPerLook_; }

  // Once a frame: every framesPerLook-th call looks at the files. Returns the files whose
  // change has settled since the last report, in the order they were given.
  std::vector<std::filesystem::path> Tick();
  // Looks now, whatever the frame count.
  std::vector<std::filesystem::path> Look();

  static Stamp StampOf(const std::filesystem::path& file);

 private:
  struct Entry {
    Stamp reported;  // the state last reported (or found when watching began)
    Stamp seen;      // the state at the last look
  };

  int framesPerLook_;
  int frame_ = 0;
  std::vector<std::filesystem::path> files_;
  std::vector<Entry> entries_;
};

}  // namespace platform
