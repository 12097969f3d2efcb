/*
 * Runs a state machine built from a shared AnimatorController. SetController turns names into
 * hashes and indices and enters the default state; the setters then write parameters that
 * transitions test. Advance moves the current state and the incoming one, dispatches crossed clip
 * events, applies root motion, and then either carries a blend forward or tries transitions.
 * Handlers called on the way may disable or destroy the animator or enter another state, so a step
 * checks for that before it goes on.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/animation/animation_system.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
// Shortest length a state is given. Lengths are divisors for normalized time, so a zero must not
// reach them.
constexpr float kMinLength = 1e-4f;
// Loops a single step may cross; more than this only happens with absurd speeds.
constexpr int kMaxLoopsPerStep = 1000;

// All three parts are +0 (not -0, not anything else).
bool IsPlusZero(const Vector3& v) {
  // Compared as bytes because == takes -0 and +0 as equal, while the shortcut in ApplyRootMotion
  // holds for +0 alone.
  const Vector3 zero(0.0f);
  return std::memcmp(&v, &zero, sizeof v) == 0;
}
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
  return nameHash == Animator::StringToHash(name);
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

void Animator::OnEnable() {
  world().GetSystem<AnimationSystem>().Add(this);
}
void Animator::OnDisable() {
  world().GetSystem<AnimationSystem>().Remove(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // Everything derived from the old controller goes first, so a null controller leaves current_ at
  // -1, which Advance ignores.
  params_.clear();
  states_.clear();
  transitions_.clear();
  anyTransitions_.clear();
  defaultState_ = current_ = next_ = -1;
  paramsChanged_ = true;
  settledState_ = -1;
  if (!controller_) return;
  const AnimatorController& c = *controller_;
  const std::string label = "Animator '" + c.name + "': ";

  for (const AnimatorParameter& p : c.parameters) {
    const int hash = StringToHash(p.name);
    // The first definition wins. Rebind has to allow for the duplicates left out here.
    if (FindParam(hash)) {
      DebugLog::LogWarning(label + "parameter '" + p.name + "' defined twice");
      continue;
    }
    params_.push_back({hash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
  }
  for (const AnimatorState& s : c.states) {
    // The state points into the controller, which controller_ keeps alive; the events are copied
    // so that they can be sorted.
    State st{StringToHash(s.name), &s, std::max(s.clip.length, kMinLength), s.clip.events, {}, {}};
    // AdvanceState dispatches in list order, and a stable sort keeps events at the same time in
    // the order they were given.
    std::stable_sort(st.events.begin(), st.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) {
                       return a.normalizedTime < b.normalizedTime;
                     });
    if (!(s.clip.length > 0.0f)) {
      DebugLog::LogWarning(label + "state '" + s.name + "' has a clip without length");
    }
    states_.push_back(std::move(st));
  }
  if (states_.empty()) {
    DebugLog::LogError(label + "controller has no states");
    return;
  }
  for (const AnimatorTransition& t : c.transitions) {
    Transition tr{
        -1, -1, {}, t.hasExitTime, t.exitTime, std::max(t.duration, 0.0f), t.canTransitionToSelf};
    // An any-state transition keeps from at -1, which TryTransitions tests later, so -1 counts as
    // an error only for a named source.
    const bool any = t.from == AnimatorController::kAnyState;
    tr.from = any ? -1 : FindState(t.from);
    tr.to = FindState(t.to);
    bool ok = (any || tr.from >= 0) && tr.to >= 0;
    if (!ok) {
      DebugLog::LogError(label + "transition '" + t.from + "' -> '" + t.to +
                         "' names an unknown state; left out");
      continue;
    }
    for (const AnimatorCondition& cond : t.conditions) {
      const int hash = StringToHash(cond.parameter);
      int index = -1;
      for (size_t i = 0; i < params_.size(); ++i) {
        if (params_[i].hash == hash) index = static_cast<int>(i);
      }
      if (index < 0) {
        DebugLog::LogError(label + "transition '" + t.from + "' -> '" + t.to +
                           "' tests unknown parameter '" + cond.parameter + "'; left out");
        ok = false;
        break;
      }
      // The rounded threshold serves equality tests on Int parameters: 1.9999 counts as 2. Greater
      // and Less keep the float.
      tr.conditions.push_back(
          {index, cond.mode, cond.threshold, static_cast<int>(std::lround(cond.threshold))});
    }
    // The whole transition goes, not just the bad condition, since without that condition it would
    // fire more readily than written.
    if (!ok) continue;
    // ConditionsHold is true for an empty list, so such a transition would fire the first time it
    // was tried.
    if (tr.conditions.empty() && !tr.hasExitTime) {
      DebugLog::LogWarning(label + "transition '" + t.from + "' -> '" + t.to +
                           "' has neither conditions nor exit time; left out");
      continue;
    }
    const int index = static_cast<int>(transitions_.size());
    transitions_.push_back(std::move(tr));
    if (any) {
      anyTransitions_.push_back(index);
    } else {
      states_[static_cast<size_t>(transitions_.back().from)].transitions.push_back(index);
    }
  }
  // Collects the transitions with an exit time, any-state ones first and then the state's own.
  // That is the order of the full pass in TryTransitions, so the short pass there picks the same
  // winner.
  for (State& st : states_) {
    for (int index : anyTransitions_) {
      if (transitions_[static_cast<size_t>(index)].hasExitTime) st.timed.push_back(index);
    }
    for (int index : st.transitions) {
      if (transitions_[static_cast<size_t>(index)].hasExitTime) st.timed.push_back(index);
    }
  }
  defaultState_ = c.defaultState.empty() ? 0 : FindState(c.defaultState);
  if (defaultState_ < 0) {
    DebugLog::LogError(label + "default state '" + c.defaultState + "' is unknown; using '" +
                       c.states.front().name + "'");
    defaultState_ = 0;
  }
  Enter(defaultState_, 0.0f);
}

void Animator::Rebind() {
  if (!controller_ || states_.empty()) return;
  // params_ keeps the controller's order but lacks duplicates, so i moves on only at a match.
  // Parameters A, A, B are stored as A, B: the second A is compared with B and passed over, then B
  // matches.
  size_t i = 0;
  for (const AnimatorParameter& p : controller_->parameters) {
    if (i < params_.size() && params_[i].hash == StringToHash(p.name)) {
      params_[i].f = p.defaultFloat;
      params_[i].i = p.defaultInt;
      params_[i].b = p.defaultBool;
      ++i;
    }
  }
  // The values were written directly, so the next TryTransitions has to be told to make a full
  // pass.
  paramsChanged_ = true;
  Enter(defaultState_, 0.0f);
}

int Animator::FindState(std::string_view name) const {
  const int hash = StringToHash(name);
  // Compares hashes and takes the first match, so of two states with one name only the first can
  // be found.
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].hash == hash) return static_cast<int>(i);
  }
  return -1;
}

const Animator::Param* Animator::FindParam(int hash) const {
  for (const Param& p : params_) {
    if (p.hash == hash) return &p;
  }
  return nullptr;
}

// Lookup for the setters. A missing parameter or one of another type gives null, and the setter
// then does nothing. Without a controller a missing parameter is not reported.
Animator::Param* Animator::FindParam(int hash, AnimatorParameterType want, const char* op) {
  for (Param& p : params_) {
    if (p.hash != hash) continue;
    if (p.type == want) return &p;
    WarnOnce(hash, std::string("Animator: ") + op + " on a parameter of another type");
    return nullptr;
  }
  if (controller_) {
    // Names are not kept per hash; report the hash so the caller can be found.
    WarnOnce(hash, std::string("Animator '") + controller_->name + "': " + op +
                       " on unknown parameter (hash " + std::to_string(hash) + ")");
  }
  return nullptr;
}

void Animator::WarnOnce(int hash, const std::string& message) {
  // One warning per hash, whichever operation or cause came first, so a setter called each frame
  // does not flood the log.
  if (std::find(warnedParams_.begin(), warnedParams_.end(), hash) != warnedParams_.end()) return;
  warnedParams_.push_back(hash);
  DebugLog::LogWarning(message);
}

void Animator::SetTrigger(int hash) {
  if (Param* p = FindParam(hash, AnimatorParameterType::Trigger, "SetTrigger")) {
    // The change has to be worked out before the assignment overwrites the old value; the other
    // setters keep the same order.
    NoteWrite(!p->b);
    p->b = true;
  }
}
void Animator::ResetTrigger(int hash) {
  if (Param* p = FindParam(hash, AnimatorParameterType::Trigger, "ResetTrigger")) {
    NoteWrite(p->b);
    p->b = false;
  }
}
void Animator::SetBool(int hash, bool value) {
  if (Param* p = FindParam(hash, AnimatorParameterType::Bool, "SetBool")) {
    NoteWrite(p->b != value);
    p->b = value;
  }
}
void Animator::SetInteger(int hash, int value) {
  if (Param* p = FindParam(hash, AnimatorParameterType::Int, "SetInteger")) {
    NoteWrite(p->i != value);
    p->i = value;
  }
}
void Animator::SetFloat(int hash, float value) {
  // Conditions only compare floats, so a value equal to the old one (a zero of the other
  // sign included) decides every condition the same way.
  if (Param* p = FindParam(hash, AnimatorParameterType::Float, "SetFloat")) {
    NoteWrite(!(p->f == value));
    p->f = value;
  }
}
bool Animator::GetBool(int hash) const {
  // Unlike the setters, the getters neither warn nor check the type; an unknown parameter reads as
  // false or zero.
  const Param* p = FindParam(hash);
  return p && p->b;
}
int Animator::GetInteger(int hash) const {
  const Param* p = FindParam(hash);
  return p ? p->i : 0;
}
float Animator::GetFloat(int hash) const {
  const Param* p = FindParam(hash);
  return p ? p->f : 0.0f;
}
bool Animator::HasParameter(std::string_view name) const {
  return FindParam(StringToHash(name)) != nullptr;
}

// Hard cut to a state: a blend under way is dropped. The index must be valid, so callers look it
// up first.
void Animator::Enter(int state, float normalizedTime) {
  // Lets AdvanceState notice that a handler entered a state, even the same one again, which
  // current_ would not show.
  ++entries_;
  current_ = state;
  // Stored in seconds: 0.5 in a state 2 s long starts at 1 s. Negative input starts at 0.
  time_ = std::max(normalizedTime, 0.0f) * states_[static_cast<size_t>(state)].length;
  // Makes the first step include an event lying exactly at the start point; later steps count only
  // events after the previous time.
  fresh_ = true;
  next_ = -1;
  blendElapsed_ = blendDuration_ = 0.0f;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  const int s = FindState(stateName);
  if (s < 0) {
    DebugLog::LogWarning("Animator: Play of unknown state '" + std::string(stateName) + "'");
    return;
  }
  Enter(s, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float seconds) {
  const int s = FindState(stateName);
  if (s < 0) {
    DebugLog::LogWarning("Animator: CrossFade to unknown state '" + std::string(stateName) + "'");
    return;
  }
  // A zero, negative or NaN duration, or no state to blend from, becomes a hard cut.
  if (!(seconds > 0.0f) || current_ < 0) {
    Enter(s, 0.0f);
    return;
  }
  // Replaces the target of a blend already running. The current state plays on and entries_ stays
  // as it is, so a clip event handler may call this without ending the step.
  next_ = s;
  nextTime_ = 0.0f;
  nextFresh_ = true;
  blendElapsed_ = 0.0f;
  blendDuration_ = seconds;
}

const std::string& Animator::currentStateName() const {
  // Static, so the returned reference stays valid after the call.
  static const std::string kNone;
  return current_ >= 0 ? states_[static_cast<size_t>(current_)].data->name : kNone;
}

bool Animator::IsInState(std::string_view stateName) const {
  return current_ >= 0 && states_[static_cast<size_t>(current_)].hash == StringToHash(stateName);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
  AnimatorStateInfo info;
  if (current_ < 0) return info;
  const State& s = states_[static_cast<size_t>(current_)];
  info.nameHash = s.hash;
  info.length = s.length;
  // Not wrapped: a looping state that has played two and a half times reports 2.5.
  info.normalizedTime = time_ / s.length;
  info.speed = s.data->speed;
  info.loop = s.data->clip.loop;
  return info;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const {
  AnimatorStateInfo info;
  if (next_ < 0) return info;
  const State& s = states_[static_cast<size_t>(next_)];
  info.nameHash = s.hash;
  info.length = s.length;
  info.normalizedTime = nextTime_ / s.length;
  info.speed = s.data->speed;
  info.loop = s.data->clip.loop;
  return info;
}

Vector3 Animator::rootPosition() const {
  return transform().position() + deltaPosition_;
}
Quaternion Animator::rootRotation() const {
  return deltaRotation_ * transform().rotation();
}

void Animator::Dispatch(const std::string& operation) {
  GameObject& go = gameObject();
  bool handled = false;
  // Handlers may add components; index the live list each time.
  for (size_t i = 0; i < go.components().size(); ++i) {
    Component* c = go.components()[i].get();
    if (c == this || !c->isActiveAndEnabled()) continue;
    // The call stands first so that it is made even after another component handled the operation;
    // the other way round, || would skip it.
    handled = c->ReceiveMessage(operation) || handled;
  }
  if (!handled && std::find(warned_.begin(), warned_.end(), operation) == warned_.end()) {
    warned_.push_back(operation);
    DebugLog::LogWarning("Animator on '" + go.name() + "': no receiver for clip event '" +
                         operation + "'");
  }
}

// Moves one state's time and dispatches the events it crossed. False means a handler destroyed or
// disabled the animator or entered a state; the caller must then return without touching members.
bool Animator::AdvanceState(int state, float& time, bool& fresh, float dt) {
  const State& s = states_[static_cast<size_t>(state)];
  const float stateSpeed = s.data->speed;
  const float prev = time / s.length;
  time += dt * stateSpeed;
  if (time < 0.0f) time = 0.0f;
  const float now = time / s.length;
  const bool includeStart = fresh;
  fresh = false;
  // Running backwards dispatches nothing, and a step that stands still matters only when the start
  // point is included.
  if (s.events.empty() || now < prev || (now == prev && !includeStart)) return true;

  Ref<Animator> self(this);
  const uint32_t entries = entries_;
  // A state that does not loop stops at loop 0, so once it is past its end the loop below has
  // nothing to do. The cap bounds the work of one huge step.
  const int lastLoop = s.data->clip.loop
                           ? std::min(static_cast<int>(std::floor(now)),
                                      static_cast<int>(std::floor(prev)) + kMaxLoopsPerStep)
                           : 0;
  for (int loop = static_cast<int>(std::floor(prev)); loop <= lastLoop; ++loop) {
    if (!s.data->clip.loop && loop != 0) break;
    for (const AnimationEvent& e : s.events) {
      // Events repeat at loop + normalizedTime. With prev 0.9, now 2.1 and an event at 0.5, the
      // candidates are 0.5, 1.5 and 2.5, and only 1.5 was crossed.
      const float at = static_cast<float>(loop) + e.normalizedTime;
      const bool crossed = (at > prev || (includeStart && at >= prev)) && at <= now;
      if (!crossed) continue;
      Dispatch(e.operation);
      // The handle must be tested first, because reading a member is valid only while the animator
      // exists.
      if (!self || !isActiveAndEnabled() || entries_ != entries) return false;
    }
  }
  return true;
}

bool Animator::ConditionsHold(const Transition& t) const {
  for (const Condition& c : t.conditions) {
    const Param& p = params_[static_cast<size_t>(c.param)];
    const float v = p.type == AnimatorParameterType::Float ? p.f : static_cast<float>(p.i);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = p.b;
        break;
      case AnimatorConditionMode::IfNot:
        ok = !p.b;
        break;
      case AnimatorConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = v < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // Ints are compared as ints, since a float cannot tell 16777217 from 16777216.
        ok = p.type == AnimatorParameterType::Int ? p.i == c.rounded : v == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        ok = p.type == AnimatorParameterType::Int ? p.i != c.rounded : v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Takes at most one transition per call. prevNormalized is where this step began, needed to see
// which exit points it crossed.
void Animator::TryTransitions(float prevNormalized) {
  const State& cur = states_[static_cast<size_t>(current_)];
  const float now = time_ / cur.length;
  auto exitReached = [&](const Transition& t) {
    if (!t.hasExitTime) return true;
    // Without looping the exit point stays reached, so a condition that comes true later can still
    // let the state leave. A looping state passes only in the step that crosses the point.
    if (!cur.data->clip.loop) return now >= t.exitTime;
    // Looping source: leave when this step crossed the exit point of some loop.
    const float frac = t.exitTime - std::floor(t.exitTime);
    const float base = std::floor(prevNormalized);
    for (float k = base; k <= std::floor(now); k += 1.0f) {
      // Only the fraction counts for a looping state, so 1.25 acts as 0.25, and a whole number
      // from 1 up means the end of a loop. Exit time 0.75 with a step from 1.7 to 1.8 gives 1.75,
      // which was crossed.
      const float at = k + (t.exitTime >= 1.0f && frac == 0.0f ? 1.0f : frac);
      if (at > prevNormalized && at <= now) return true;
      if (k - base > static_cast<float>(kMaxLoopsPerStep)) break;
    }
    return false;
  };
  auto tryOne = [&](int index) {
    const Transition& t = transitions_[static_cast<size_t>(index)];
    // Keeps an any-state transition from restarting its own target on each step while its
    // conditions hold.
    if (t.from < 0 && t.to == current_ && !t.canTransitionToSelf) return false;
    if (!exitReached(t) || !ConditionsHold(t)) return false;
    settledState_ = -1;
    // The triggers this transition tested are used up.
    for (const Condition& c : t.conditions) {
      Param& p = params_[static_cast<size_t>(c.param)];
      // Cleared only when a transition is taken, so a trigger set too early waits for one that can
      // use it.
      if (p.type == AnimatorParameterType::Trigger) p.b = false;
    }
    // With a duration the current state plays on beside the new one until Advance swaps them;
    // without one the switch happens at once.
    if (t.duration > 0.0f) {
      next_ = t.to;
      nextTime_ = 0.0f;
      nextFresh_ = true;
      blendElapsed_ = 0.0f;
      blendDuration_ = t.duration;
    } else {
      Enter(t.to, 0.0f);
    }
    return true;
  };
  if (!paramsChanged_ && settledState_ == current_) {
    // Nothing but the exit times can have changed since every transition was last tried.
    for (int index : cur.timed) {
      if (tryOne(index)) return;
    }
    return;
  }
  // Any-state transitions go before the state's own, and the first that fires ends the pass.
  for (int index : anyTransitions_) {
    if (tryOne(index)) return;
  }
  for (int index : cur.transitions) {
    if (tryOne(index)) return;
  }
  // Reached only when nothing fired. After a transition the flag stays as it was, and
  // settledState_ at -1 gives the state that follows a full pass.
  paramsChanged_ = false;
  settledState_ = current_;
}

void Animator::ApplyRootMotion(float dt) {
  auto velocityOf = [this](int state) {
    const AnimationClip& clip = states_[static_cast<size_t>(state)].data->clip;
    return std::pair<Vector3, float>(
        clip.rootVelocity * states_[static_cast<size_t>(state)].data->speed,
        clip.rootTurnSpeed * states_[static_cast<size_t>(state)].data->speed);
  };
  auto [velocity, turn] = velocityOf(current_);
  if (next_ >= 0 && blendDuration_ > 0.0f) {
    // Share of the incoming state: 0.1 s into a 0.4 s blend gives 0.25. Advance adds the step
    // afterwards, so the first blended step still moves entirely by the current state.
    const float w = math::Clamp01(blendElapsed_ / blendDuration_);
    auto [nv, nt] = velocityOf(next_);
    velocity = velocity * (1.0f - w) + nv * w;
    turn = turn * (1.0f - w) + nt * w;
  }
  const Transform& t = transform();
  if (IsPlusZero(velocity) && t.rotationKnownFinite()) {
    // A finite rotation turns a +0 vector into +0 exactly (each cross product term is a
    // zero, and +0 plus either zero is +0): the same value without working out the pose.
    deltaPosition_ = Vector3(0.0f) * dt;
  } else {
    // The clip's velocity is relative to the object, so its rotation turns it into world space.
    deltaPosition_ = t.rotation() * velocity * dt;
  }
  deltaRotation_ = turn != 0.0f ? math::AngleAxis(turn * dt, math::kUp) : math::Identity();

  // Found handlers are kept between steps and searched for again only when componentEdits()
  // differs from the count at the last search.
  if (!moveHandlersFound_ || moveHandlersEdits_ != gameObject().componentEdits()) {
    FindMoveHandlers();
  }
  for (const MoveHandler& h : moveHandlers_) {
    if (!h.component->isActiveAndEnabled()) continue;
    // The first enabled handler takes root motion over, and the animator then moves nothing
    // itself, even with applyRootMotion set. Returning at once matters because the handler may
    // have changed the list or destroyed the animator.
    h.hook->OnAnimatorMove();
    return;
  }
  if (!applyRootMotion) return;
  if (deltaPosition_ != Vector3(0.0f)) transform().SetPosition(t.position() + deltaPosition_);
  if (turn != 0.0f) transform().SetRotation(deltaRotation_ * t.rotation());
}

void Animator::FindMoveHandlers() {
  const GameObject& go = gameObject();
  moveHandlers_.clear();
  for (const auto& owned : go.components()) {
    if (auto* hook = ComponentCast<IAnimatorMoveHandler>(owned.get())) {
      moveHandlers_.push_back({owned.get(), hook});
    }
  }
  moveHandlersEdits_ = go.componentEdits();
  moveHandlersFound_ = true;
}

void Animator::Advance(float deltaTime) {
  // Written as a negation so that a NaN step is refused too.
  if (current_ < 0 || !(deltaTime > 0.0f)) return;
  // The speed also scales blending. A negative one acts as 0: time stands still, but transitions
  // are still tried.
  const float dt = deltaTime * std::max(speed, 0.0f);
  Ref<Animator> self(this);

  // Read before AdvanceState moves time_, because TryTransitions needs the start of the step.
  const float prevNormalized = time_ / states_[static_cast<size_t>(current_)].length;
  if (!AdvanceState(current_, time_, fresh_, dt)) return;
  if (next_ >= 0) {
    // During a blend both states run and dispatch their events, the current one first.
    if (!AdvanceState(next_, nextTime_, nextFresh_, dt)) return;
  }
  ApplyRootMotion(dt);
  // An OnAnimatorMove handler may have destroyed or disabled the animator.
  if (!self || !isActiveAndEnabled()) return;
  if (next_ >= 0) {
    blendElapsed_ += dt;
    if (blendElapsed_ >= blendDuration_) {
      // The incoming state takes over with the time it has already played, so its motion goes on
      // without a jump.
      current_ = next_;
      time_ = nextTime_;
      fresh_ = nextFresh_;
      next_ = -1;
      blendElapsed_ = blendDuration_ = 0.0f;
    }
    // No transition is tried while a blend runs, nor in the step that ends it; the new state gets
    // its first try in the next step.
    return;
  }
  TryTransitions(prevNormalized);
}

}  // namespace platform
