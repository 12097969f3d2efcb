/*
 * Builds a controller's tables by appending: each builder adds one row and returns the same
 * controller, so a whole graph can be written as one chained expression. Names are stored as
 * given, without a check for duplicates or unknown states, and rows keep call order, which matters
 * because an empty defaultState means the first state.
 */
#include "platform/animation/animator_controller.h"

namespace platform {

AnimatorController& AnimatorController::Trigger(std::string parameter) {
  parameters.push_back({std::move(parameter), AnimatorParameterType::Trigger});
  return *this;
}

AnimatorController& AnimatorController::Bool(std::string parameter, bool initial) {
  AnimatorParameter p{std::move(parameter), AnimatorParameterType::Bool};
  p.defaultBool = initial;
  parameters.push_back(std::move(p));
  return *this;
}

AnimatorController& AnimatorController::Int(std::string parameter, int initial) {
  AnimatorParameter p{std::move(parameter), AnimatorParameterType::Int};
  p.defaultInt = initial;
  parameters.push_back(std::move(p));
  return *this;
}

AnimatorController& AnimatorController::Float(std::string parameter, float initial) {
  AnimatorParameter p{std::move(parameter), AnimatorParameterType::Float};
  p.defaultFloat = initial;
  parameters.push_back(std::move(p));
  return *this;
}

AnimatorController& AnimatorController::State(std::string stateName, AnimationClip clip,
                                              float speed) {
  // An unnamed clip takes its state's name. This has to come before the push below, which moves
  // stateName away.
  if (clip.name.empty()) clip.name = stateName;
  states.push_back({std::move(stateName), std::move(clip), speed});
  return *this;
}

AnimatorController& AnimatorController::Transition(AnimatorTransition transition) {
  transitions.push_back(std::move(transition));
  return *this;
}

}  // namespace platform
