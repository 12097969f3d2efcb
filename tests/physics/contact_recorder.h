/*
 * Copies the other object, point and normal of each contact or trigger callback into one of four
 * lists, in order of arrival, for tests to count and inspect.
 */
#pragma once
// A component that writes down every physics callback its object receives.

#include <vector>

#include "platform/scene/component.h"

class ContactRecorder : public platform::Component {
 public:
  struct Entry {
    platform::GameObject* other;
    platform::Vector3 point;
    platform::Vector3 normal;
  };
  // Nothing here clears these, so a size counts callbacks since the component was added.
  std::vector<Entry> begins, ends, enters, exits;

  void OnContactBegin(const platform::Contact& c) override { begins.push_back(Take(c)); }
  void OnContactEnd(const platform::Contact& c) override { ends.push_back(Take(c)); }
  void OnTriggerEnter(const platform::Contact& c) override { enters.push_back(Take(c)); }
  void OnTriggerExit(const platform::Contact& c) override { exits.push_back(Take(c)); }

 private:
  static Entry Take(const platform::Contact& c) { return {c.otherObject, c.point, c.normal}; }
};
