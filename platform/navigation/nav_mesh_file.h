#pragma once
// A baked navigation mesh on disk: the build's whole input (the cache key), the mesh's
// single tile and its counts, with a checksum over all of it. A file that is damaged,
// truncated, of another format or baked from other input is refused, never half used.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct NavMeshFileData {
  std::vector<unsigned char> tile;
  int polygonCount = 0;
  int gridWidth = 0;
  int gridHeight = 0;
};

class NavMeshFile {
 public:
  // Larger files are not read (the game's meshes are a few hundred kilobytes).
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  // The file name for a key: a hash of it, so that names stay short.
  static std::string NameFor(const std::string& key);
  // Reads `path` into `out` when it holds a mesh baked from exactly `key`; otherwise false
  // with `why` set (a missing file is not an error and leaves `why` empty).
  static bool Read(const std::filesystem::path& path, const std::string& key, NavMeshFileData& out,
                   std::string& why);
  // The same for the file's bytes already read.
  static bool Decode(const std::string& bytes, const std::string& key, NavMeshFileData& out,
                     std::string& why);
  // Writes the mesh through a temporary file and a rename, so that a reader sees the old
  // file or the new one, never a part.
  static bool Write(const std::filesystem::path& path, const std::string& key,
                    const NavMeshFileData& data, std::string& error);

  // The bytes of a file, for tests that damage one.
  static std::string Encode(const std::string& key, const NavMeshFileData& data);
};

}  // namespace platform
