#pragma once
// The four arrow kinds. Each kind is its own arrow class with its own template; nothing
// reads the value itself, it names the kind where a template is chosen.

enum class ArrowType {
  Default = 0,  // Arrow
  Fire = 1,     // FireArrow
  Freeze = 2,   // FreezeArrow
  Explose = 3,  // ExploseArrow
};
