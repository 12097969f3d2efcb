// Any bytes as a baked navigation mesh file. Random bytes rarely get past the file's
// checksum, so the checksum is put right first (as a file damaged and then "repaired" by
// someone would have it) and the key is taken from the file itself: what is fuzzed is
// everything after the checksum, the tile above all. A file that is refused says why; a
// tile that is accepted must be one Detour takes and answers queries on without a crash,
// a hang or undefined behaviour.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/debug_log.h"
#include "platform/navigation/nav_mesh_file.h"

namespace {

// The file's layout: magic (8), format (4), key size (8), key, ..., checksum (8).
constexpr size_t kKeyAt = 20;

uint64_t Fnv1a(const char* data, size_t size) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < size; ++i) {
    h ^= static_cast<unsigned char>(data[i]);
    h *= 0x100000001b3ull;
  }
  return h;
}

void Query(const platform::NavMeshFileData& data) {
  auto* copy =
      static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.tile.size()), DT_ALLOC_PERM));
  if (!copy) return;
  std::memcpy(copy, data.tile.data(), data.tile.size());
  dtNavMesh* mesh = dtAllocNavMesh();
  if (dtStatusFailed(mesh->init(copy, static_cast<int>(data.tile.size()), DT_TILE_FREE_DATA))) {
    // The tile passed the check, so Detour must take it.
    std::abort();
  }
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  if (dtStatusSucceed(query->init(mesh, 256))) {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh)->getTile(0);
    const dtMeshHeader& h = *tile->header;
    const float from[3] = {h.bmin[0], h.bmin[1], h.bmin[2]};
    const float to[3] = {h.bmax[0], h.bmax[1], h.bmax[2]};
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    dtQueryFilter filter;
    dtPolyRef start = 0, end = 0;
    float startPt[3], endPt[3];
    query->findNearestPoly(from, extents, &filter, &start, startPt);
    query->findNearestPoly(to, extents, &filter, &end, endPt);
    if (start && end) {
      dtPolyRef path[64];
      int count = 0;
      query->findPath(start, end, startPt, endPt, &filter, path, &count, 64);
      float straight[64 * 3];
      int corners = 0;
      if (count > 0)
        query->findStraightPath(startPt, endPt, path, count, straight, nullptr, nullptr, &corners,
                                64);
      float height = 0;
      query->getPolyHeight(start, startPt, &height);
      float t = 0, normal[3];
      query->raycast(start, startPt, endPt, &filter, &t, normal, path, &count, 64);
    }
  }
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::DebugLog::AddSink([](platform::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string key;
  if (bytes.size() >= kKeyAt + sizeof(uint64_t)) {
    const uint64_t sum = Fnv1a(bytes.data(), bytes.size() - sizeof sum);
    std::memcpy(bytes.data() + bytes.size() - sizeof sum, &sum, sizeof sum);
    uint64_t keySize = 0;
    std::memcpy(&keySize, bytes.data() + 12, sizeof keySize);
    if (keySize <= bytes.size() - kKeyAt) key = bytes.substr(kKeyAt, static_cast<size_t>(keySize));
  }
  platform::NavMeshFileData out;
  std::string why;
  if (!platform::NavMeshFile::Decode(bytes, key, out, why)) {
    if (why.empty()) std::abort();
    return 0;
  }
  Query(out);
  return 0;
}
