/*
 * Decides how an ordinary enemy reacts to a hit, a freeze or a burn. Hits come in through
 * LosePart, which chooses between shattering, dying at once, falling as a ragdoll and dropping
 * what a hand holds. The slower deaths run as routines that wait on frames or timers and then
 * reach DeadDemonstration, which bursts the parts and tells the enemy to finish its death. The
 * _freeze and _burn flags live in the base class, steer these choices and go up at the end of a
 * frame.
 */
#include "game/enemies/enemy_body.h"

#include "game/enemies/enemy.h"
#include "game/enemies/enemy_shoot.h"
#include "game/enemies/ragdoll.h"
#include "platform/animation/animator.h"
#include "platform/audio/sound_emitter.h"
#include "platform/core/debug_log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace {

constexpr int kBurningRun = 3;
constexpr int kFiredHash = platform::Animator::StringToHash("Fired");
constexpr int kShootHash = platform::Animator::StringToHash("Shoot");

}  // namespace

void EnemyBody::SetEnemyReferences(const EnemyReferences& refs) {
  checkerFall = refs.checkerFall;
  _fire = refs.fire;
  runToInFire = refs.runToInFire;
  _fireRunSpeed = refs.fireRunSpeed;
}

::Enemy* EnemyBody::Enemy() const {
  return _enemy.get();
}

void EnemyBody::Awake() {
  EnemyBodyBase::Awake();
  _enemy = GetComponent<::Enemy>();
  _enemyShoot = GetComponent<EnemyShoot>();
  // A spot carried under the enemy's template stays where it was put, not where the
  // enemy runs.
  if (platform::GameObject* spot = runToInFire.get()) {
    if (spot->transform().IsChildOf(transform())) spot->transform().SetParent(nullptr, true);
  }
  if (!_enemy) platform::DebugLog::LogError("[EnemyBody] " + name() + " has no Enemy next to it");
}

void EnemyBody::Update() {
  // Developer shortcut.
  if (world().input().GetKeyDown("t")) Freeze(3.0f);
}

void EnemyBody::LosePart(EnemyPartType enemyPartType) {
  ::Enemy* enemy = _enemy.get();
  if (!enemy) return;
  enemy->GetDamage();
  // This test comes before the switch, so the struck part stops mattering: a frozen enemy hit in
  // the left hand shatters whole instead of losing just that hand.
  if (_freeze || _burn) {
    Shatter();
    return;
  }
  switch (enemyPartType) {
    case EnemyPartType::Body:
      enemy->Dead();
      DeadDemonstration();
      break;
    case EnemyPartType::Head:
      LoseHead();
      break;
    case EnemyPartType::LeftLeg:
      LoseLeftLeg();
      break;
    case EnemyPartType::RightLeg:
      LoseRightLeg();
      break;
    case EnemyPartType::LeftHand:
      LoseLeftHand();
      break;
    case EnemyPartType::RightHand:
      LoseRightHand();
      break;
  }
}

void EnemyBody::Shatter() {
  OffBurn();
  if (::Enemy* enemy = _enemy.get()) enemy->Dead();
  DeadDemonstration();
}

void EnemyBody::LoseFallingPart(const BodyPart& part) {
  ::Enemy* enemy = _enemy.get();
  if (!enemy || enemy->IsDead()) return;
  DestroyBodyPart(part);
  if (!_dyingStarted) {
    // Raised before the routine starts, so losing another leg or the head cannot start a second
    // fall.
    _dyingStarted = true;
    _dying = StartRoutine(StartDieWithRagdoll());
  }
}

void EnemyBody::LoseHand(const BodyPart& hand) {
  ::Enemy* enemy = _enemy.get();
  if (!enemy || enemy->IsDead()) return;
  // The weapon has to go first: it is looked up below the hand's first collider, which
  // DestroyBodyPart switches off.
  LoseWeaponInHand(hand);
  DestroyBodyPart(hand);
}

void EnemyBody::LoseHead() {
  LoseFallingPart(_head);
}
void EnemyBody::LoseLeftLeg() {
  LoseFallingPart(_leftLeg);
}
void EnemyBody::LoseRightLeg() {
  LoseFallingPart(_rightLeg);
}
void EnemyBody::LoseLeftHand() {
  LoseHand(_leftHand);
}
void EnemyBody::LoseRightHand() {
  LoseHand(_rightHand);
}

// The base death show calls this for both hands as well, so the turn, the threat and the disabled
// agent apply there too.
void EnemyBody::LoseWeaponInHand(const BodyPart& hand) {
  EnemyBodyBase::LoseWeaponInHand(hand);
  ::Enemy* enemy = _enemy.get();
  if (!enemy) return;
  if (enemy->gameObject().activeInHierarchy()) enemy->StartRoutine(enemy->LookAtPlayer(false));
  if (platform::Animator* a = enemy->Animator()) a->SetTrigger(enemy->ThreatAnimHash);
  if (platform::NavMeshAgent* agent = enemy->Agent()) agent->SetEnabled(false);
}

void EnemyBody::DeadDemonstration() {
  EnemyBodyBase::DeadDemonstration();
  if (::Enemy* enemy = _enemy.get()) enemy->DeadFinish();
}

platform::Routine EnemyBody::StartDieWithRagdoll() {
  ::Enemy* enemy = _enemy.get();
  if (!enemy) co_return;
  // The enemy is told it is dead as the fall begins, while DeadFinish waits for DeadDemonstration
  // at the end.
  enemy->Dead();
  if (platform::NavMeshAgent* agent = enemy->Agent()) {
    agent->SetEnabled(true);
    if (platform::GameObject* body = enemy->EnemyBody()) {
      const platform::Transform& t = body->transform();
      agent->SetDestination(t.position() + t.forward());
    }
  }
  while (_freeze)
    co_await platform::NextFrame();
  if (::Ragdoll* ragdoll = _ragdoll.get()) ragdoll->TurnOnRagdoll();
  // A body that has barely begun to fall can still be slower than 0.7, so testing its speed at
  // once could end the fall before it happened.
  co_await platform::WaitForSeconds(0.5f);
  const float giveUpAt = platform::Time::time() + kLongestFall;
  for (;;) {
    platform::RigidBody* checker = checkerFall.get();
    if (!checker || platform::math::Magnitude(checker->velocity()) <= 0.7f) break;
    // Added to the half second above, a body that keeps moving gets its death show about 8.5
    // seconds after the ragdoll starts. A missing checker ends the wait at once.
    if (platform::Time::time() >= giveUpAt) {
      platform::DebugLog::LogWarning("[EnemyBody] " + name() + " did not come to rest");
      break;
    }
    co_await platform::NextFrame();
  }
  OnFallEnd.Raise();
  DeadDemonstration();
}

void EnemyBody::Freeze(float time) {
  ::Enemy* enemy = _enemy.get();
  if (!enemy || enemy->IsDead()) return;
  platform::SoundEmitter::PlayOn(&gameObject(), "freeze");
  enemy->GetDamage();
  if (_freeze) {
    enemy->Dead();
    DeadDemonstration();
    return;
  }
  StartRoutine(FreezeStart(time));
}

platform::Routine EnemyBody::FreezeStart(float /*time*/) {
  // A blast can reach several parts in one frame, and each part forwards its own freeze. Raising
  // the flag at the end of the frame keeps the later calls from finding the enemy already frozen
  // and killing it.
  co_await platform::WaitForEndOfFrame();
  _freeze = true;
  // DestroyBodyPart gives this material to its particles, so a frozen enemy also bursts as ice.
  _material = _freezeMaterial;
  ShowMaterial(_renderers, _freezeMaterial);
  if (::Enemy* enemy = _enemy.get()) {
    // Shots are fired by events in the animation clips, so stopping the animator also silences the
    // shooter.
    if (platform::Animator* a = enemy->Animator()) a->SetEnabled(false);
    if (platform::NavMeshAgent* agent = enemy->Agent()) agent->SetEnabled(false);
  }
}

void EnemyBody::Burn(float time) {
  ::Enemy* enemy = _enemy.get();
  if (!enemy || enemy->IsDead()) return;
  platform::SoundEmitter::PlayOn(&gameObject(), "burn");
  enemy->GetDamage();
  if (_burn || _freeze) {
    Shatter();
    return;
  }
  // The burn flag is not up until the end of the frame, so a second burn in the same frame gets
  // here. It replaces the waiting routine, and its time is the one that counts.
  if (_burning) StopRoutine(_burning);
  _burning = StartRoutine(BurnStart(time));
}

platform::Routine EnemyBody::BurnStart(float time) {
  co_await platform::WaitForEndOfFrame();
  _burn = true;
  // Calls the base version by name, because the override would turn the enemy to the archer, play
  // the threat and disable the agent it needs for running.
  EnemyBodyBase::LoseWeaponInHand(_rightHand);
  EnemyBodyBase::LoseWeaponInHand(_leftHand);
  ::Enemy* enemy = _enemy.get();
  if (!enemy) co_return;
  if (platform::Animator* a = enemy->Animator()) {
    a->SetInteger(Enemy::kMovementHash, kBurningRun);
    a->SetTrigger(kFiredHash);
    a->ResetTrigger(kShootHash);
  }
  // The run to the fight position must end before the agent gets a new goal, or both routines
  // would steer it.
  enemy->StopRunToFightPosition();
  if (EnemyShoot* shoot = _enemyShoot.get()) shoot->StopShoot();
  if (platform::GameObject* fire = _fire.get()) fire->SetActive(true);
  // Started before the checks for an agent and a spot, so an enemy that cannot run still dies when
  // the time is up.
  _burnCor = StartRoutine(BurnOff(time));
  platform::NavMeshAgent* agent = enemy->Agent();
  if (!agent) co_return;
  platform::GameObject* spot = runToInFire.get();
  if (!spot) {
    platform::DebugLog::LogWarning("[EnemyBody] " + name() + " burns with nowhere to run");
    co_return;
  }
  if (agent->isOnNavMesh() && !agent->pathPending())
    agent->SetDestination(spot->transform().position());
  agent->SetEnabled(true);
  agent->SetSpeed(_fireRunSpeed);
  for (;;) {
    co_await platform::NextFrame();
    // Both are fetched again after each wait, since either may be gone by the next frame. Within
    // 0.5 of its goal the enemy is sent to where the spot is now, so it follows a spot that moves.
    agent = enemy->Agent();
    spot = runToInFire.get();
    if (!agent || !spot) co_return;
    if (agent->isOnNavMesh() && !agent->pathPending() && agent->remainingDistance() < 0.5f)
      agent->SetDestination(spot->transform().position());
  }
}

platform::Routine EnemyBody::BurnOff(float time) {
  co_await platform::WaitForSeconds(time);
  OffBurn();
  if (::Enemy* enemy = _enemy.get()) enemy->Dead();
  DeadDemonstration();
}

void EnemyBody::OffBurn() {
  if (platform::GameObject* fire = _fire.get()) fire->SetActive(false);
  // Ends the endless run loop in BurnStart, which has no exit of its own while the agent and the
  // spot exist.
  if (_burning) StopRoutine(_burning);
  _burn = false;
}
