#pragma once
// An animator controller as plain data, so each body's controller is a table written in
// code: parameters, states with their clips, and transitions between states (or from any
// state) on parameter conditions, with an optional exit time and a blend duration.

#include <string>
#include <vector>

#include "platform/math/math.h"

namespace platform {

// A named operation called at a normalised time of a clip (0 = start, 1 = end).
struct AnimationEvent {
  float normalizedTime = 0.0f;
  std::string operation;
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds at speed 1
  bool loop = false;
  std::vector<AnimationEvent> events;
  // Root motion while the clip plays: velocity in the object's local frame (units per
  // second) and turn rate about the up axis (degrees per second).
  Vector3 rootVelocity{0.0f};
  float rootTurnSpeed = 0.0f;
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.0f;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

// If / IfNot test bools and triggers; Greater, Less, Equals and NotEqual compare ints and
// floats with the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  // Source state name; kAnyState leaves from whichever state is current.
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  // Normalised time of the source state at which the transition may leave.
  float exitTime = 1.0f;
  // Blend time in seconds.
  float duration = 0.0f;
  // Any-state transitions only: whether they may re-enter the current state.
  bool canTransitionToSelf = false;
};

struct AnimatorController {
  static constexpr const char* kAnyState = "Any State";

  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  // Empty means the first state.
  std::string defaultState;

  // Builders for compact tables.
  AnimatorController& Trigger(std::string parameter);
  AnimatorController& Bool(std::string parameter, bool initial = false);
  AnimatorController& Int(std::string parameter, int initial = 0);
  AnimatorController& Float(std::string parameter, float initial = 0.0f);
  AnimatorController& State(std::string stateName, AnimationClip clip, float speed = 1.0f);
  AnimatorController& Transition(AnimatorTransition transition);
};

}  // namespace platform
