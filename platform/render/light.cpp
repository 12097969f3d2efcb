/*
 * Lists the light in its world's RenderRegistry on enable; disabling removes that unowned pointer
 * again.
 */
#include "platform/render/light.h"

#include "platform/render/render_registry.h"
#include "platform/scene/world.h"

namespace platform {

void Light::OnEnable() {
  world().GetSystem<RenderRegistry>().Add(this);
}
void Light::OnDisable() {
  world().GetSystem<RenderRegistry>().Remove(this);
}

}  // namespace platform
