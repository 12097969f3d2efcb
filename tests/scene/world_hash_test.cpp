// The world's fingerprint rounds positions to millimetres, halves away from zero (as
// std::llround does), so that two worlds hash alike exactly when their rounded poses match.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/world.h"
#include "platform/scene/world_hash.h"

using namespace platform;

namespace {

uint64_t HashOfOneAt(float x) {
  World world;
  world.CreateGameObject("probe")->transform().SetPosition({x, 0.0f, 0.0f});
  return HashWorldState(world);
}

}  // namespace

TEST(WorldHash, PositionsRoundToTheNearestMillimetreHalvesAwayFromZero) {
  struct Case {
    float a, b;
    bool same;
  };
  // 1/16 m is exactly 62.5 mm; 1024 + 1/16 is exact in a float too.
  const Case cases[] = {
      {0.0625f, 0.063f, true},
      {0.0625f, 0.0624f, false},
      {-0.0625f, -0.063f, true},
      {-0.0625f, -0.0624f, false},
      {0.0f, 0.0004f, true},
      {0.0f, -0.0004f, true},
      {0.0f, 0.0006f, false},
      {1024.0625f, 1024.063f, true},
      {1024.0625f, 1024.062f, false},
      {3.0f / 16.0f, 0.188f, true},
      {-3.0f / 16.0f, -0.1874f, false},
      {2.0e12f, 2.0e12f, true},
      {2.0e12f, -2.0e12f, false},
      {1.0e17f, 1.0e17f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " against " << c.b);
    EXPECT_EQ(HashOfOneAt(c.a) == HashOfOneAt(c.b), c.same);
  }
}

TEST(WorldHash, AnObjectFarAwayOrLostStillHashesTheSameEveryTime) {
  const float far[] = {5.0e15f, -5.0e15f, 1.0e30f, std::numeric_limits<float>::infinity()};
  for (float x : far)
    EXPECT_EQ(HashOfOneAt(x), HashOfOneAt(x)) << x;
  EXPECT_NE(HashOfOneAt(5.0e15f), HashOfOneAt(-5.0e15f));
}

namespace {

// The fingerprint's layout as recordings hold it, worked out byte by byte: FNV-1a over each
// object's name, its active flag and its pose in millimetres and ten-thousandths.
uint64_t ByteByByte(const std::vector<std::pair<std::string, Vector3>>& objects) {
  uint64_t h = 1469598103934665603ull;
  auto bytes = [&h](const void* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      h ^= static_cast<const unsigned char*>(data)[i];
      h *= 1099511628211ull;
    }
  };
  for (const auto& [name, at] : objects) {
    bytes(name.data(), name.size());
    const unsigned char active = 1;
    bytes(&active, 1);
    const double values[] = {at.x * 1000.0, at.y * 1000.0, at.z * 1000.0, 10000.0, 0, 0, 0};
    for (double v : values) {
      const int64_t q = std::llround(v);
      bytes(&q, sizeof q);
    }
  }
  return h;
}

}  // namespace

TEST(WorldHash, IsTheByteByByteHashOfEveryObjectsNameFlagAndPose) {
  const std::vector<std::pair<std::string, Vector3>> objects = {
      {"origin", {0.0f, 0.0f, 0.0f}},
      {"near", {0.001f, -0.001f, 0.0625f}},
      {"bytes", {0.255f, 0.256f, -0.256f}},
      {"far", {65.536f, -16777.216f, 1.0e9f}},
      {"very far", {-4.0e12f, 8.0e12f, -1.0e13f}},
  };
  World world;
  for (const auto& [name, at] : objects)
    world.CreateGameObject(name)->transform().SetPosition(at);
  EXPECT_EQ(HashWorldState(world), ByteByByte(objects));
}
