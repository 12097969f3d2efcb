#pragma once
// Something that can be frozen for `time` seconds.

class IFreeze {
 public:
  virtual ~IFreeze() = default;
  virtual void Freeze(float time, bool byArrow) = 0;
};
