#pragma once
// Navmeshes already built, keyed by everything a build reads (triangles, solids, links and
// settings): a level checked or loaded once loads again without a rebuild, and any change
// to its content makes a new key, so a stale mesh is never used. With a folder set, every
// build is also baked to a file there, and a later run (or the game after `check-levels`)
// reads it back instead of building.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/navigation/nav_mesh_builder.h"

namespace platform {

class NavMeshCache {
 public:
  // Meshes kept; the least recently used one goes first.
  static constexpr size_t kCapacity = 64;

  static NavMeshCache& Shared();

  // The build's whole input, byte for byte.
  static std::string Key(const NavGeometry& geometry, const std::vector<NavLinkInput>& links,
                         const NavMeshBuildSettings& settings);
  // Where baked meshes are kept across runs; empty (the default) keeps them in memory only.
  // Temporary files left there by killed bakes whose process is gone are removed.
  void SetFolder(std::filesystem::path folder);
  static void RemoveStaleTemporaryFiles(const std::filesystem::path& folder);
  std::filesystem::path folder() const;

  // A fresh mesh copied from the stored build of `key` (kept in memory, or baked in the
  // folder); false when there is none.
  bool Find(const std::string& key, NavBuildResult& out);
  // Keeps a copy of a successful build, and bakes it into the folder when one is set.
  void Store(const std::string& key, const NavBuildResult& built);
  // Forgets the meshes kept in memory (baked files stay).
  void Clear();

  size_t size() const;
  int hits() const { return hits_; }
  int misses() const { return misses_; }
  // Hits that were read from a baked file.
  int fileHits() const { return fileHits_; }

 private:
  struct Entry {
    std::vector<unsigned char> data;
    int polygonCount = 0;
    int gridWidth = 0;
    int gridHeight = 0;
    uint64_t lastUse = 0;
  };

  Entry& Keep(const std::string& key);
  bool ReadBaked(const std::string& key);

  mutable std::mutex mutex_;
  std::filesystem::path folder_;
  std::unordered_map<std::string, Entry> entries_;
  uint64_t clock_ = 0;
  int hits_ = 0;
  int misses_ = 0;
  int fileHits_ = 0;
};

}  // namespace platform
