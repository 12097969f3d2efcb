#include "game/ui/tutorial.h"

#include "game/core/game_loop.h"
#include "game/core/load_system.h"
#include "game/services/my_policies_pop_up.h"
#include "platform/storage/preference_store.h"

void Tutorial::SetParts(const Parts& parts) {
  button = parts.button;
  _tutorial = parts.tutorial;
  _objToHide.clear();
  for (platform::GameObject* go : parts.objToHide)
    _objToHide.emplace_back(go);
  _complete = parts.complete;
}

void Tutorial::Awake() {
  platform::PreferenceStore& prefs = platform::PreferenceStore::Shared();
  if (prefs.HasKey(kCompleteKey)) _complete = prefs.GetInt(kCompleteKey) == 1;
  if (_complete) return;
  // One card at a time: on a first start the policies pop-up is up; the overlay waits for
  // it to go instead of showing through it.
  if (PoliciesPopUpShown()) {
    StartRoutine(ShowAfterPolicies());
  } else {
    Show();
  }
  // Even when the overlay was already shown in this run: a later win still records it.
  if (GameLoop* loop = GameLoop::Instance()) loop->OnWinGame.Subscribe(this, &Tutorial::Success);
}

void Tutorial::Show() {
  // A level opened without the start-up scene (a showcase, a test) has no run-long flag to
  // keep; the overlay then shows every time that level opens.
  LoadSystem* load = world().FindObjectOfType<LoadSystem>();
  if (load && load->TutorialShowed()) return;
  if (load) load->SetTutorialShowed(true);
  if (GameLoop* loop = GameLoop::Instance()) loop->SetIsTutorial(true);
  for (auto& go : _objToHide)
    if (platform::GameObject* obj = go.get()) obj->SetActive(false);
  if (platform::GameObject* overlay = _tutorial.get()) overlay->SetActive(true);
  if (MyButton* b = button.get()) b->OnClick.Subscribe(this, &Tutorial::Accept);
}

void Tutorial::Accept() {
  Hide();
}

void Tutorial::Hide() {
  if (GameLoop* loop = GameLoop::Instance()) loop->SetIsTutorial(false);
  for (auto& go : _objToHide)
    if (platform::GameObject* obj = go.get()) obj->SetActive(true);
  if (platform::GameObject* overlay = _tutorial.get()) overlay->SetActive(false);
}

void Tutorial::Success() {
  platform::PreferenceStore& prefs = platform::PreferenceStore::Shared();
  prefs.SetInt(kCompleteKey, 1);
  prefs.Save();
}

bool Tutorial::PoliciesPopUpShown() const {
  using Vantorel::Scripts::MyAds::MyPoliciesPopUp;
  if (MyPoliciesPopUp::Alive() == 0) return false;
  const auto* popUp = world().FindObjectOfType<MyPoliciesPopUp>();
  return popUp && popUp->gameObject().activeInHierarchy() &&
         !popUp->gameObject().destroyRequested();
}

platform::Routine Tutorial::ShowAfterPolicies() {
  while (PoliciesPopUpShown())
    co_await platform::NextFrame{};
  Show();
}
