#include "content/level_props.h"

#include <string>

#include "platform/core/debug_log.h"
#include "platform/scene/game_object.h"

namespace content {
namespace {

const char* KindName(PropDef::Kind kind) {
  switch (kind) {
    case PropDef::Kind::ArrowBox:
      return "arrowBox";
    case PropDef::Kind::Crate:
      return "crate";
    case PropDef::Kind::Barrel:
      return "barrel";
    case PropDef::Kind::Dynamite:
      return "dynamite";
  }
  return "?";
}

}  // namespace

platform::GameObject* PlaceProp(platform::GameObject& /*wave*/, const PropDef& prop) {
  // The prop templates (arrow boxes, breakables and dynamite) are not part of the game yet;
  // until they are, a level's props are checked but not placed.
  platform::DebugLog::LogWarning(std::string("Level: the prop at ") + prop.pointer + " (" +
                                 KindName(prop.kind) + ") is left out: props of kind \"" +
                                 KindName(prop.kind) + "\" have no template yet");
  return nullptr;
}

}  // namespace content
