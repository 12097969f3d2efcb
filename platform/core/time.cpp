/*
 * Each accessor here looks up the current world on every call and reads that world's clock, so a
 * change of world shows at once. With no world, reads return what a fresh clock holds: zero times,
 * a 0.02 s fixed step and a scale of 1.
 */
#include "platform/core/time.h"

#include "platform/scene/world.h"

namespace platform {
namespace {
const Clock* CurrentClock() {
  World* w = World::TryCurrent();
  return w ? &w->clock() : nullptr;
}
}  // namespace

float Time::deltaTime() {
  const Clock* c = CurrentClock();
  return c ? c->deltaTime : 0.0f;
}
float Time::unscaledDeltaTime() {
  const Clock* c = CurrentClock();
  return c ? c->unscaledDeltaTime : 0.0f;
}
float Time::fixedDeltaTime() {
  const Clock* c = CurrentClock();
  return c ? c->fixedDeltaTime : 0.02f;
}
float Time::time() {
  const Clock* c = CurrentClock();
  return c ? static_cast<float>(c->time) : 0.0f;
}
float Time::unscaledTime() {
  const Clock* c = CurrentClock();
  return c ? static_cast<float>(c->unscaledTime) : 0.0f;
}
float Time::timeScale() {
  const Clock* c = CurrentClock();
  return c ? c->timeScale : 1.0f;
}
void Time::SetTimeScale(float scale) {
  // A negative scale is stored as 0; with no world the call does nothing.
  if (World* w = World::TryCurrent()) w->clock().timeScale = scale < 0.0f ? 0.0f : scale;
}
int64_t Time::frameCount() {
  const Clock* c = CurrentClock();
  return c ? c->frameCount : 0;
}

}  // namespace platform
