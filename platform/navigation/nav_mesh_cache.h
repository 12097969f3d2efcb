#pragma once
// Navmeshes already built in this process, keyed by everything a build reads (triangles,
// solids, links and settings): a level checked or loaded once loads again without a
// rebuild, and any change to its content makes a new key, so a stale mesh is never used.

#include <cstdint>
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
  // A fresh mesh copied from the stored build of `key`; false when there is none.
  bool Find(const std::string& key, NavBuildResult& out);
  // Keeps a copy of a successful build.
  void Store(const std::string& key, const NavBuildResult& built);
  void Clear();

  size_t size() const;
  int hits() const { return hits_; }
  int misses() const { return misses_; }

 private:
  struct Entry {
    std::vector<unsigned char> data;
    int polygonCount = 0;
    int gridWidth = 0;
    int gridHeight = 0;
    uint64_t lastUse = 0;
  };

  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
  uint64_t clock_ = 0;
  int hits_ = 0;
  int misses_ = 0;
};

}  // namespace platform
