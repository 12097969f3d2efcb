#pragma once
// Plays an AnimatorController on its object: keeps the parameters, advances the current
// state (and the one being blended in), fires clip events as named operations on the
// object's components, takes transitions when their conditions hold, and produces root
// motion. Advanced by the AnimationSystem after tweens; a disabled animator is not advanced
// at all, so it freezes where it was and fires nothing until enabled again.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/scene/component.h"

namespace platform {

// Implemented by a component that takes the root motion itself; called once per animator
// step with the motion in Animator::deltaPosition / deltaRotation.
class IAnimatorMoveHandler {
 public:
  virtual ~IAnimatorMoveHandler() = default;
  virtual void OnAnimatorMove() = 0;
};

struct AnimatorStateInfo {
  int nameHash = 0;
  float normalizedTime = 0.0f;  // whole loops plus the fraction of the current one
  float length = 0.0f;          // seconds
  float speed = 1.0f;
  bool loop = false;
  bool IsName(std::string_view name) const;
};

class Animator : public Component {
 public:
  // A stable hash of a parameter or state name; compute it once and pass it around.
  static constexpr int StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
      h ^= static_cast<uint8_t>(c);
      h *= 16777619u;
    }
    return static_cast<int>(h);
  }

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  // Resolves names once, resets parameters to their defaults and enters the default state.
  // Unknown state or parameter names in transitions are logged and those transitions left out.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }
  // Back to the default state with default parameters.
  void Rebind();

  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int hash);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int hash, bool value);
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int hash, int value);
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int hash, float value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int hash) const;
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int hash) const;
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int hash) const;
  // Triggers report whether they are set and not yet consumed.
  bool IsTriggerSet(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool HasParameter(std::string_view name) const;

  // Jumps to a state now (no blend), at a normalised time.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  // Blends into a state over `seconds`.
  void CrossFade(std::string_view stateName, float seconds);

  const std::string& currentStateName() const;
  bool IsInState(std::string_view stateName) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
  // The state being blended in (default info when none).
  AnimatorStateInfo GetNextAnimatorStateInfo() const;
  bool IsInTransition() const { return next_ >= 0; }

  float speed = 1.0f;
  // Without an IAnimatorMoveHandler on the object, root motion moves the object only when set.
  bool applyRootMotion = true;
  // Root motion of the last step, in world space.
  const Vector3& deltaPosition() const { return deltaPosition_; }
  const Quaternion& deltaRotation() const { return deltaRotation_; }
  // Where the root motion of the last step takes the object.
  Vector3 rootPosition() const;
  Quaternion rootRotation() const;

  // One step of `deltaTime` seconds (the AnimationSystem calls it; tests may too).
  void Advance(float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Param {
    int hash;
    AnimatorParameterType type;
    float f;
    int i;
    bool b;
  };
  struct Condition {
    int param;
    AnimatorConditionMode mode;
    float threshold;
    int rounded;  // the threshold as an integer, for Int parameters
  };
  struct Transition {
    int from;  // -1 = any state
    int to;
    std::vector<Condition> conditions;
    bool hasExitTime;
    float exitTime;
    float duration;
    bool canTransitionToSelf;
  };
  struct State {
    int hash;
    const AnimatorState* data;
    float length;
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<int> transitions;
    // The any-state transitions, then this state's, that wait on an exit time.
    std::vector<int> timed;
  };

  Param* FindParam(int hash, AnimatorParameterType want, const char* op);
  const Param* FindParam(int hash) const;
  // Wrong parameter calls are usually made every frame; say so once per parameter.
  void WarnOnce(int hash, const std::string& message);
  int FindState(std::string_view name) const;
  void Enter(int state, float normalizedTime);
  // Advances one state's time, firing the events crossed; false if the animator stopped
  // (disabled or destroyed by an event handler).
  bool AdvanceState(int state, float& time, bool& fresh, float dt);
  bool ConditionsHold(const Transition& t) const;
  void TryTransitions(float prevNormalized);
  // A parameter write; `changed` when the value is not what it was.
  void NoteWrite(bool changed) { paramsChanged_ = paramsChanged_ || changed; }
  void Dispatch(const std::string& operation);
  void ApplyRootMotion(float dt);
  // The object's components that take the root motion, in component order; rebuilt when
  // the object's component list changes.
  void FindMoveHandlers();

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Param> params_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<int> anyTransitions_;
  int defaultState_ = -1;
  int current_ = -1;
  float time_ = 0.0f;   // seconds in the current state
  bool fresh_ = false;  // nothing has played of the current state yet
  int next_ = -1;
  float nextTime_ = 0.0f;
  bool nextFresh_ = false;
  float blendElapsed_ = 0.0f;
  float blendDuration_ = 0.0f;
  Vector3 deltaPosition_{0.0f};
  Quaternion deltaRotation_{1, 0, 0, 0};
  std::vector<std::string> warned_;
  std::vector<int> warnedParams_;
  // Counts state entries, so a step notices an event handler that jumped to another state.
  uint32_t entries_ = 0;
  // A transition without an exit time depends only on the parameters and the current state.
  // Once a step tried all of `settledState_`'s transitions and took none, the same
  // parameters in the same state cannot take any of those either, so later steps try only
  // the ones waiting on an exit time until a parameter changes or the state does.
  bool paramsChanged_ = true;
  int settledState_ = -1;
  struct MoveHandler {
    Component* component;
    IAnimatorMoveHandler* hook;
  };
  std::vector<MoveHandler> moveHandlers_;
  uint32_t moveHandlersEdits_ = 0;
  bool moveHandlersFound_ = false;
};

}  // namespace platform
