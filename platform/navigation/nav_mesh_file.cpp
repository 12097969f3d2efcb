/*
 * Packs one built tile into a byte string and takes it apart again, checking it on the way in. The
 * layout is magic, format, key size, key, three counts, tile size, tile and checksum, in the
 * machine's own byte order; Encode and Decode must agree on the order and the widths. Read loads a
 * file and passes it to Decode, and Write stores what Encode makes. A change of layout needs a new
 * kFormat, so that older files are refused and not misread.
 */
#include "platform/navigation/nav_mesh_file.h"

#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/navigation/nav_mesh_tile_check.h"
#include "platform/storage/file_write.h"
#include "platform/storage/json_text.h"

namespace platform {

namespace {

constexpr char kMagic[8] = {'A', 'R', 'C', 'H', 'N', 'A', 'V', '\n'};
constexpr uint32_t kFormat = 1;

// Serves both file names and checksums, so files baked before a change to it are no longer found.
uint64_t Fnv1a(const char* data, std::size_t size) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < size; ++i) {
    // Goes through unsigned char because a negative char would be sign-extended and change the
    // upper bits of the hash.
    h ^= static_cast<unsigned char>(data[i]);
    h *= 0x100000001b3ull;
  }
  return h;
}

template <class T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads forward through a buffer; any read past its end fails from then on.
struct Reader {
  const std::string& bytes;
  std::size_t at = 0;
  bool ok = true;

  template <class T>
  T Get() {
    T value{};
    if (!ok || bytes.size() - at < sizeof value) {
      ok = false;
      return value;
    }
    std::memcpy(&value, bytes.data() + at, sizeof value);
    at += sizeof value;
    return value;
  }
  const char* Take(uint64_t size) {
    // `at` never passes the buffer's size, so the subtraction cannot wrap, while at + size could
    // overflow for a huge size read from a file.
    if (!ok || bytes.size() - at < size) {
      ok = false;
      return nullptr;
    }
    const char* p = bytes.data() + at;
    at += static_cast<std::size_t>(size);
    return p;
  }
};

}  // namespace

std::string NavMeshFile::NameFor(const std::string& key) {
  char name[32];
  // 16 hex digits and the extension make 24 characters plus the terminator. Two keys with the same
  // hash share a name: the later bake replaces the earlier one, and Decode tells them apart by the
  // whole key.
  std::snprintf(name, sizeof name, "%016llx.navmesh",
                static_cast<unsigned long long>(Fnv1a(key.data(), key.size())));
  return name;
}

std::string NavMeshFile::Encode(const std::string& key, const NavMeshFileData& data) {
  std::string out;
  // The fixed fields take 48 bytes, so 64 is enough: a 100-byte key and a 1000-byte tile encode to
  // 1148 bytes.
  out.reserve(sizeof kMagic + key.size() + data.tile.size() + 64);
  out.append(kMagic, sizeof kMagic);
  Put(out, kFormat);
  Put(out, static_cast<uint64_t>(key.size()));
  out.append(key);
  Put(out, static_cast<int32_t>(data.polygonCount));
  Put(out, static_cast<int32_t>(data.gridWidth));
  Put(out, static_cast<int32_t>(data.gridHeight));
  Put(out, static_cast<uint64_t>(data.tile.size()));
  out.append(reinterpret_cast<const char*>(data.tile.data()), data.tile.size());
  // Must come last, as it covers all the bytes before it.
  Put(out, Fnv1a(out.data(), out.size()));
  return out;
}

bool NavMeshFile::Read(const std::filesystem::path& path, const std::string& key,
                       NavMeshFileData& out, std::string& why) {
  why.clear();
  JsonText::FileText file = JsonText::ReadFile(path, kMaxFileBytes);
  if (file.problem == JsonText::FileProblem::Missing) return false;
  if (file.problem != JsonText::FileProblem::None) {
    why = file.error;
    return false;
  }
  return Decode(file.text, key, out, why);
}

bool NavMeshFile::Decode(const std::string& bytes, const std::string& key, NavMeshFileData& out,
                         std::string& why) {
  why.clear();
  if (bytes.size() < sizeof kMagic + sizeof(uint64_t) ||
      std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    why = "not a baked navigation mesh";
    return false;
  }
  uint64_t stored = 0;
  std::memcpy(&stored, bytes.data() + bytes.size() - sizeof stored, sizeof stored);
  if (Fnv1a(bytes.data(), bytes.size() - sizeof stored) != stored) {
    why = "the file is damaged (its checksum does not match)";
    return false;
  }
  Reader r{bytes, sizeof kMagic};
  if (r.Get<uint32_t>() != kFormat) {
    why = "a mesh of another format";
    return false;
  }
  const uint64_t keySize = r.Get<uint64_t>();
  const char* storedKey = r.Take(keySize);
  // r.ok is tested first because storedKey is null after a failed Take, and the sizes are compared
  // before memcmp so that it stays inside both keys.
  if (!r.ok || keySize != key.size() || std::memcmp(storedKey, key.data(), key.size()) != 0) {
    why = "baked from other input";
    return false;
  }
  NavMeshFileData data;
  data.polygonCount = r.Get<int32_t>();
  data.gridWidth = r.Get<int32_t>();
  data.gridHeight = r.Get<int32_t>();
  const uint64_t tileSize = r.Get<uint64_t>();
  const char* tile = r.Take(tileSize);
  // Reading must end exactly where the checksum starts: with a 100-byte key and a 1000-byte tile,
  // r.at is 1140 and 1140 + 8 = 1148. A tile size that runs into the checksum or leaves spare
  // bytes fails here.
  if (!r.ok || tileSize == 0 || tileSize > kMaxFileBytes || r.at + sizeof stored != bytes.size() ||
      data.polygonCount < 0) {
    why = "the file's parts do not add up";
    return false;
  }
  // Detour trusts every index inside a tile: one wrong count would crash or hang it.
  const std::string problem =
      NavMeshTileCheck::Problem(reinterpret_cast<const unsigned char*>(tile),
                                static_cast<std::size_t>(tileSize), data.polygonCount);
  if (!problem.empty()) {
    why = "the mesh is not one this game's navigation reads: " + problem;
    return false;
  }
  data.tile.assign(reinterpret_cast<const unsigned char*>(tile),
                   reinterpret_cast<const unsigned char*>(tile) + tileSize);
  // Assigned after the last check, so refused bytes leave `out` as it was.
  out = std::move(data);
  return true;
}

bool NavMeshFile::Write(const std::filesystem::path& path, const std::string& key,
                        const NavMeshFileData& data, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    error = "the folder could not be made (" + ec.message() + ")";
    return false;
  }
  std::filesystem::path temp;
  const int fd = CreateTemporaryFile(path, temp, error);
  if (fd < 0) return false;
  // A cache: losing the file to a crash costs a rebuild, so it is not flushed to disk.
  if (!WriteAllAndClose(fd, Encode(key, data), false, error)) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // The message is made before remove, which overwrites ec.
    error = "the file could not be put in place (" + ec.message() + ")";
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace platform
