/*
 * Gives each object an increasing process-wide id and a counted life block whose target is nulled
 * on destruction.
 */
#include "platform/scene/object.h"

namespace platform {
namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : name_(std::move(name)), life_(new LifeBlock), instanceId_(g_nextInstanceId++) {
  life_->target = this;
  life_->Retain();
}

Object::~Object() {
  life_->target = nullptr;
  life_->Release();
}

}  // namespace platform
