#pragma once
// The reward-multiplier gauge: a pointer swings over a row of ranges, the range it enters
// is reported as it changes, and stopping it reports the final multiplier.

#include <memory>
#include <vector>

#include "game/ui/multipier_bonus_data.h"
#include "platform/animation/animation_curve.h"
#include "platform/events/event.h"
#include "platform/routines/routine.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"

class MultiplierBonusPanel : public platform::Component {
 public:
  enum class MoveType { LocalRotate = 0, LocalMove = 1 };

  platform::Event<float> OnChangeMultiplyValue;
  platform::Event<float> OnGetFinalMultiplyValue;

  float moveDuration = 1.0f;
  bool isInverseMove = false;
  std::shared_ptr<const platform::AnimationCurve> moveCurve =
      std::make_shared<const platform::AnimationCurve>(
          platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
  MoveType moveType = MoveType::LocalRotate;

  // Scene references and layout, set by the template before creation.
  void SetParts(platform::GameObject* pointerObject, std::vector<MultipierBonusData> ranges,
                platform::Vector2 moveRange);

  const platform::Vector2& MoveRangePointer() const { return moveRangePointer; }
  void SetMoveRangePointer(platform::Vector2 range) { moveRangePointer = range; }
  std::vector<MultipierBonusData>& Ranges() { return _multiplierBonusDatas; }
  float CurrentMultiplyValue() const { return _currentMultiplyValue; }
  bool Moving() const { return _checkerChangeMultiply.IsRunning(); }

  void StartMovePointer();
  void StopMovePointer();
  void CheckCurrentMultiply();
  // Where the pointer is along its sweep: degrees in (-180, 180], or its local x.
  float PointerValue() const;

  // Authoring aids that keep the row of ranges contiguous over the sweep.
  void RecalculateRanges(MultipierBonusData* data);
  void RecalculateAllRanges();
  void InitRanges();
  void AverageValues();

 protected:
  void Start() override;

 private:
  platform::Routine CheckerChangeMultiply();

  platform::Vector2 moveRangePointer{0.0f};
  platform::Ref<platform::GameObject> pointer;
  std::vector<MultipierBonusData> _multiplierBonusDatas;
  float _currentMultiplyValue = 0.0f;
  platform::Sequence _moveSequance;
  // Index into the ranges; -1 for none.
  int _currentMultipierBonusData = -1;
  platform::RoutineHandle _checkerChangeMultiply;
};
