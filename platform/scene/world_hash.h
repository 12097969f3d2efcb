#pragma once
// A fingerprint of the world's state: every loaded object's name, active flag and world
// pose (positions to the millimetre, rotations to 1e-4 per quaternion component), in
// scene and hierarchy order. Two runs with the same seed and input give the same
// value; the golden-run test pins it.

#include <cstdint>

namespace platform {

class World;

uint64_t HashWorldState(const World& world);

}  // namespace platform
