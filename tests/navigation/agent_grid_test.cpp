// The grid that finds an agent's neighbours: a search around a point returns everyone
// within a cell's width of it (and perhaps a few more), each once (in index order from Near,
// in any order from the visitor), and follows agents as they move.

#include "platform/navigation/agent_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/random.h"

using namespace platform;

namespace {

struct Spot {
  float x, z;
};

// Everyone within `reach` of (x, z) must be among what the grid returns.
void ExpectFindsEveryoneNear(const AgentGrid& grid, const std::vector<Spot>& spots, float x,
                             float z, float reach) {
  std::vector<uint32_t> near;
  grid.Near(x, z, near);
  EXPECT_TRUE(std::is_sorted(near.begin(), near.end()));
  EXPECT_EQ(std::adjacent_find(near.begin(), near.end()), near.end()) << "an agent twice";
  // The visitor sees the same agents (in its own order).
  std::vector<uint32_t> visited;
  grid.ForEachNear(x, z, [&visited](uint32_t i) { visited.push_back(i); });
  std::sort(visited.begin(), visited.end());
  EXPECT_EQ(visited, near);
  for (uint32_t i = 0; i < spots.size(); ++i) {
    const float d = std::hypot(spots[i].x - x, spots[i].z - z);
    if (d > reach) continue;
    EXPECT_TRUE(std::binary_search(near.begin(), near.end(), i))
        << "agent " << i << " at " << d << " from (" << x << ", " << z << ") was missed";
  }
}

}  // namespace

TEST(AgentGridTest, FindsEveryAgentWithinACellOfAPoint) {
  struct Case {
    const char* name;
    int agents;
    float cell;
    float spread;  // agents are placed in [-spread, spread] on both axes
  };
  const Case cases[] = {
      {"a few, far apart", 5, 2.0f, 50.0f},
      {"a crowd on a small square", 300, 3.0f, 10.0f},
      {"a crowd on a large field", 400, 6.0f, 200.0f},
      {"around the origin and negative cells", 64, 1.0f, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Random rng(11);
    std::vector<Spot> spots;
    AgentGrid grid;
    grid.Reset(static_cast<size_t>(c.agents), c.cell);
    for (int i = 0; i < c.agents; ++i) {
      spots.push_back({rng.Range(-c.spread, c.spread), rng.Range(-c.spread, c.spread)});
      grid.Place(static_cast<uint32_t>(i), spots.back().x, spots.back().z);
    }
    for (int q = 0; q < 50; ++q)
      ExpectFindsEveryoneNear(grid, spots, rng.Range(-c.spread, c.spread),
                              rng.Range(-c.spread, c.spread), c.cell);
    // Everyone walks a little (some across cells); the grid follows.
    for (int i = 0; i < c.agents; ++i) {
      spots[static_cast<size_t>(i)].x += rng.Range(-c.cell, c.cell);
      spots[static_cast<size_t>(i)].z += rng.Range(-c.cell, c.cell);
      grid.Place(static_cast<uint32_t>(i), spots[static_cast<size_t>(i)].x,
                 spots[static_cast<size_t>(i)].z);
    }
    for (const Spot& s : spots)
      ExpectFindsEveryoneNear(grid, spots, s.x, s.z, c.cell);
  }
}

TEST(AgentGridTest, AResetForgetsEveryoneAndFarOrBrokenPositionsAreSafe) {
  AgentGrid grid;
  int visits = 0;
  grid.ForEachNear(0.0f, 0.0f, [&visits](uint32_t) { ++visits; });
  EXPECT_EQ(visits, 0) << "a grid never reset holds nobody";
  grid.Reset(3, 1.0f);
  grid.Place(0, 0.5f, 0.5f);
  grid.Place(1, 1e30f, -1e30f);
  grid.Place(2, NAN, 0.0f);
  grid.Place(7, 0.0f, 0.0f);  // beyond the count: ignored
  std::vector<uint32_t> near;
  grid.Near(0.0f, 0.0f, near);
  EXPECT_TRUE(std::find(near.begin(), near.end(), 0u) != near.end());
  EXPECT_TRUE(std::find(near.begin(), near.end(), 7u) == near.end());
  grid.Reset(3, 1.0f);
  grid.Near(0.0f, 0.0f, near);
  EXPECT_TRUE(near.empty());
}
