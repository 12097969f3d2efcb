/*
 * Each hook adds "id.Hook" to the journal, so recorders sharing one show the order of calls across
 * components; Update, LateUpdate and FixedUpdate write just their first call and count the rest.
 */
#pragma once
// Test helpers: a component that records its life cycle into a shared journal.

#include <string>
#include <vector>

#include "platform/scene/world.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class Recorder : public platform::Component {
 public:
  Recorder(Journal* journal, std::string id) : journal_(journal), id_(std::move(id)) {}
  int updates = 0;
  int lateUpdates = 0;
  int fixedUpdates = 0;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (updates++ == 0) Note("Update");
  }
  void LateUpdate() override {
    if (lateUpdates++ == 0) Note("LateUpdate");
  }
  void FixedUpdate() override {
    if (fixedUpdates++ == 0) Note("FixedUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { journal_->push_back(id_ + "." + what); }
  // Not owned: the journal must outlive the component, because OnDisable and OnDestroy write to it
  // too.
  Journal* journal_;
  std::string id_;
};

}  // namespace testing_support
