/*
 * Connects the pop-up's buttons to its actions and counts the living pop-ups. SetParts must come
 * before Init, because Init binds the buttons at once and binding happens only once. A press on
 * the accept button then runs Accept, which raises Accepted and so calls the function given to
 * Init; closing the pop-up is left to that function.
 */
#include "game/services/my_policies_pop_up.h"

#include <atomic>

#include "game/ui/my_button.h"
#include "platform/services/browser.h"

namespace Vantorel::Scripts::MyAds {

namespace {
// Relaxed order is enough: the count guards no other data.
std::atomic<int> alive{0};
}

MyPoliciesPopUp::MyPoliciesPopUp() {
  alive.fetch_add(1, std::memory_order_relaxed);
}

MyPoliciesPopUp::~MyPoliciesPopUp() {
  alive.fetch_sub(1, std::memory_order_relaxed);
}

int MyPoliciesPopUp::Alive() {
  return alive.load(std::memory_order_relaxed);
}

void MyPoliciesPopUp::SetParts(const Parts& parts) {
  _content = parts.content;
  _acceptButton = parts.acceptButton;
  _privacyPolicyButton = parts.privacyPolicyButton;
  _termsOfUseButton = parts.termsOfUseButton;
}

void MyPoliciesPopUp::Init(const std::string& privacyPolicyURL,
                           const std::string& termsOfServiceURL, std::function<void()> accepted) {
  _privacyPolicyURL = privacyPolicyURL;
  _termsOfServiceURL = termsOfServiceURL;
  // An empty function is not subscribed, so raising Accepted never calls it.
  if (accepted) Accepted.Subscribe(this, std::move(accepted));
  if (platform::GameObject* content = _content.get()) content->SetActive(true);
  // The buttons are bound here rather than on the first frame, so a press in the frame
  // the pop-up appears already counts.
  Start();
}

void MyPoliciesPopUp::Start() {
  // Start can run both from Init and as the component's own start step; a second subscription
  // would make one press act twice.
  if (bound) return;
  bound = true;
  if (MyButton* b = _acceptButton.get()) b->OnClick.Subscribe(this, &MyPoliciesPopUp::Accept);
  if (MyButton* b = _privacyPolicyButton.get())
    b->OnClick.Subscribe(this, &MyPoliciesPopUp::OpenPrivacyPolicy);
  if (MyButton* b = _termsOfUseButton.get())
    b->OnClick.Subscribe(this, &MyPoliciesPopUp::OpenTermsOfUse);
}

void MyPoliciesPopUp::OpenPrivacyPolicy() {
  world().GetSystem<platform::Browser>().Open(_privacyPolicyURL);
}

void MyPoliciesPopUp::OpenTermsOfUse() {
  world().GetSystem<platform::Browser>().Open(_termsOfServiceURL);
}

void MyPoliciesPopUp::Accept() {
  Accepted.Raise();
}

}  // namespace Vantorel::Scripts::MyAds
