/*
 * Each object holds one reference to its own liveness record and clears the target before letting
 * go, so surviving handles read null.
 */
#include "platform/core/object.h"

namespace platform {
namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : life_(new LifeBlock), instanceId_(g_nextInstanceId++) {
  life_->target = this;
  life_->Retain();
}

const std::string& Object::name() const {
  static const std::string kNone;
  return kNone;
}

Object::~Object() {
  life_->target = nullptr;
  life_->Release();
}

}  // namespace platform
