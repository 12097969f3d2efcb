#pragma once
// Something that can be killed outright.

class IDeadable {
 public:
  virtual ~IDeadable() = default;
  virtual void Dead() = 0;
};
