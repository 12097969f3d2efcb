#pragma once
// Places a wave's props (arrow boxes, crates, barrels, dynamite) below the wave, so that
// the wave's fight starts when one is touched.

#include "content/level_file.h"

namespace platform {
class GameObject;
}

namespace content {

// The prop as a child of `wave`, or null (logged) while the kind has no template.
platform::GameObject* PlaceProp(platform::GameObject& wave, const PropDef& prop);

}  // namespace content
