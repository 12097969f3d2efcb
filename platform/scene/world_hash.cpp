#include "platform/scene/world_hash.h"

#include <cstring>

#include "platform/scene/world.h"

namespace platform {
namespace {

struct Fnv1a {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 1099511628211ull;
    }
  }
  void Float(float f) {
    if (f == 0.0f) f = 0.0f;  // -0 and +0 hash alike
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
};

}  // namespace

uint64_t HashWorldState(const World& world) {
  Fnv1a f;
  world.ForEachRoot([&f](const GameObject& root) {
    root.VisitDepthFirst(true, [&f](const GameObject& go) {
      f.Bytes(go.name().data(), go.name().size());
      const unsigned char active = go.activeInHierarchy() ? 1 : 0;
      f.Bytes(&active, 1);
      const Vector3 p = go.transform().position();
      const Quaternion q = go.transform().rotation();
      for (int i = 0; i < 3; ++i)
        f.Float(p[i]);
      f.Float(q.w);
      f.Float(q.x);
      f.Float(q.y);
      f.Float(q.z);
      return true;
    });
  });
  return f.h;
}

}  // namespace platform
