#pragma once
// Covers and uncovers the whole view with a colour plate: every level scene opens
// uncovering (from the start colour in the first scene of the run, black afterwards),
// and leaving a level covers the view first, then runs the leaving action.

#include <functional>

#include "game/core/singleton.h"
#include "platform/render/color.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"

class ScreenFader : public Singleton<ScreenFader> {
 public:
  struct Setup {
    platform::Image* backgroundImage = nullptr;
    platform::Color startFadeColor = platform::Color(0.0f, 0.0f, 0.0f, 1.0f);
    platform::Color defaultColor = platform::Color(0.0f, 0.0f, 0.0f, 1.0f);
    float fadeDuration = 0.25f;
  };
  void Configure(const Setup& setup);

  void FadeIn(std::function<void()> endFade);
  void FadeOut();
  void ResetAlpha();

  platform::Image* BackgroundImage() const { return backgroundImage.get(); }
  float FadeDuration() const { return fadeDuration; }
  // No fader has been made yet in this run.
  static bool IsFirstFade();

 protected:
  void Awake() override;

 private:
  void SetPlateColor(const platform::Color& color);
  void EnablePlate(bool enabled);

  platform::Ref<platform::Image> backgroundImage;
  platform::Color startFadeColor = platform::Color(0.0f, 0.0f, 0.0f, 1.0f);
  platform::Color defaultColor = platform::Color(0.0f, 0.0f, 0.0f, 1.0f);
  float fadeDuration = 0.25f;
  platform::Tween _fade;
};
