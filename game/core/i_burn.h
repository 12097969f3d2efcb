#pragma once
// Something that can be set on fire for `time` seconds.

class IBurn {
 public:
  virtual ~IBurn() = default;
  virtual void Burn(float time) = 0;
};
