#pragma once
// Owns and advances every tween of a world, once per frame after Update (and the frame's
// routines). Tween records live in fixed chunks that are reused, so starting and updating
// tweens allocates nothing once the pool has grown to the game's needs. Completion and
// other callbacks are queued while tweens advance and called right after, in order.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/world_system.h"
#include "platform/tween/tween.h"

namespace platform {

class World;

enum class TweenKind : uint8_t {
  FloatPointer,
  FloatSetter,
  Position,
  LocalPosition,
  Scale,
  Rotation,
  LocalRotation,
  GraphicColor,
  GraphicAlpha,
  GroupAlpha,
  AnchorPosition,
  Sequence,
  Callback,
};

class TweenManager : public WorldSystem {
 public:
  SystemPriority priority() const override { return SystemPriority::kTweens; }
  explicit TweenManager(World& world);
  ~TweenManager() override;

  void OnAfterUpdate(float deltaTime) override;

  // A tween of `kind` on `target` (whose liveness `owner` tracks; may be null) towards `end`.
  Tween Create(TweenKind kind, void* target, const Object* owner, const Vector4& end,
               float duration);
  // A float tween calling `setter` with values from `from` to `to`.
  Tween CreateSetter(float from, float to, float duration, std::function<void(float)> setter);
  Sequence CreateSequence();
  // Rotation tweens: Euler target in degrees.
  Tween CreateRotation(bool local, void* transform, const Object* owner, const Vector3& euler,
                       float duration, RotateMode mode);

  // Kills the running tweens whose target is `target`; returns how many.
  int KillTarget(const Object* target, bool complete = false);
  int KillAll(bool complete = false);

  // Running top-level tweens (sequences count once).
  int activeCount() const;
  // Slots made so far (the pool only grows).
  int capacity() const { return static_cast<int>(slots_); }

 private:
  friend class Tween;
  friend class Sequence;

  enum Flags : uint16_t {
    kUsed = 1 << 0,
    kStarted = 1 << 1,
    kComplete = 1 << 2,
    kKilled = 1 << 3,
    kPaused = 1 << 4,
    kRelative = 1 << 5,
    kUnscaled = 1 << 6,
    kSlow = 1 << 7,  // needs the general path: sequences, callbacks per update, curves
    kInSequence = 1 << 8,
    kBeyond360 = 1 << 9,
    kInLane = 1 << 10,  // advanced by the float lane
    kListed = 1 << 11,  // present in active_
  };
  // Hot part of a tween, read every frame; small so ten thousand of them stay in cache.
  struct Core {
    void* target = nullptr;
    LifeBlock* life = nullptr;
    float position = 0.0f;  // seconds since the delay ended (negative while it waits)
    float duration = 0.0f;
    float invDuration = 0.0f;
    float from = 0.0f;  // float tweens keep their ends here, the others in Extra
    float to = 0.0f;
    int32_t lane = -1;  // index in the float lane, or -1
    uint16_t flags = 0;
    TweenKind kind = TweenKind::FloatPointer;
    Ease ease = Ease::OutQuad;
  };
  struct Child {
    uint32_t slot;
    float at;
  };
  // Cold part: identity, timing details, callbacks, curve, sequence children.
  struct Extra {
    uint32_t generation = 1;
    int32_t loops = 1;
    int32_t lastLoop = -1;
    float delay = 0.0f;
    LoopType loopType = LoopType::Restart;
    Vector4 start{0.0f};
    Vector4 end{0.0f};
    std::function<void()> onComplete;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void(float)> setter;
    std::shared_ptr<const AnimationCurve> curve;
    std::vector<Child> children;
    float lastInsertAt = 0.0f;
    Vector4 goal{0.0f};  // end value as given (relative offset or Euler angles)
    const Object* targetObject = nullptr;
  };
  enum class Call : uint8_t { Start, Update, Complete };
  struct Pending {
    uint32_t slot;
    uint32_t generation;
    Call call;
  };

  static constexpr uint32_t kChunkBits = 8;
  static constexpr uint32_t kChunk = 1u << kChunkBits;

  Core& core(uint32_t slot) { return coreChunks_[slot >> kChunkBits][slot & (kChunk - 1)]; }
  const Core& core(uint32_t slot) const {
    return coreChunks_[slot >> kChunkBits][slot & (kChunk - 1)];
  }
  Extra& extra(uint32_t slot) { return extraChunks_[slot >> kChunkBits][slot & (kChunk - 1)]; }
  const Extra& extra(uint32_t slot) const {
    return extraChunks_[slot >> kChunkBits][slot & (kChunk - 1)];
  }

  uint32_t Allocate();
  void Release(uint32_t slot);
  // The live core of a handle, or null when the handle is stale.
  Core* Resolve(uint32_t slot, uint32_t generation);
  const Core* Resolve(uint32_t slot, uint32_t generation) const;
  // Total length with delay and loops (-1 for infinite loops).
  float TotalLength(uint32_t slot) const;

  void Begin(uint32_t slot);
  void GoTo(uint32_t slot, float position);
  void SequenceGoTo(uint32_t slot, float time, bool restarted, bool backwards);
  void Apply(Core& c, uint32_t slot, float eased);
  // Puts a started child back at its start value without callbacks.
  void Rewind(uint32_t slot);
  void Queue(uint32_t slot, Call call);
  void DrainCallbacks();
  // Drops ended and nested tweens from the active list and frees the ended ones.
  void Compact();
  // Plain float tweens (no owner, no per-update callback, scaled time, first loop) are
  // moved to a dense lane updated by a tight loop; anything else about them takes them out.
  void TryEnterLane(uint32_t slot);
  void LeaveLane(uint32_t slot);
  void List(uint32_t slot);
  void KillSlot(uint32_t slot, bool complete);

  // Handle plumbing.
  bool AddToSequence(uint32_t sequence, uint32_t child, float at);

  World& world_;
  std::vector<std::unique_ptr<Core[]>> coreChunks_;
  std::vector<std::unique_ptr<Extra[]>> extraChunks_;
  uint32_t slots_ = 0;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;
  std::vector<Pending> pending_;
  bool updating_ = false;
  bool draining_ = false;
  // Some listed tween ended or moved into a sequence since the list was last compacted.
  bool compact_ = false;

  struct FloatLane {
    std::vector<float*> target;
    std::vector<float> from, to, position, end, invDuration;
    std::vector<Ease> ease;
    std::vector<uint32_t> slot;
    size_t size() const { return slot.size(); }
  };
  FloatLane lane_;
  std::vector<uint32_t> finished_;  // lane entries that reached their end this frame
};

}  // namespace platform
