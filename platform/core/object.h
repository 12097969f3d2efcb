#pragma once
// Base of everything that lives in a scene (objects and components): a run-unique id and
// the liveness record that weak handles (`Ref<T>`, event subscriptions) watch.

#include <cstdint>
#include <string>

#include "platform/core/life_block.h"

namespace platform {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Objects carry the name; a component answers with its object's name.
  virtual const std::string& name() const;

  // Unique for the run; never reused.
  uint64_t instanceId() const { return instanceId_; }

  LifeBlock* life() const { return life_; }

 private:
  LifeBlock* life_;
  uint64_t instanceId_;
};

}  // namespace platform
