/*
 * Fades a plate's alpha to cover or uncover the view. Awake picks the plate's colour and uncovers
 * at once; FadeIn covers and then runs the caller's action. A flag kept in the run's state, not in
 * the fader, tells the first fader from later ones.
 */
#include "game/ui/screen_fader.h"

#include "game/core/per_run.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"

namespace {
struct FaderState {
  bool _isFirstFade = true;
};
}  // namespace

bool ScreenFader::IsFirstFade() {
  return Vantorel::RunState<FaderState>()._isFirstFade;
}

void ScreenFader::Configure(const Setup& setup) {
  backgroundImage = setup.backgroundImage;
  startFadeColor = setup.startFadeColor;
  defaultColor = setup.defaultColor;
  fadeDuration = setup.fadeDuration;
}

void ScreenFader::Awake() {
  FaderState& state = Vantorel::RunState<FaderState>();
  if (state._isFirstFade) {
    SetPlateColor(startFadeColor);
    state._isFirstFade = false;
  } else {
    SetPlateColor(defaultColor);
  }
  // The colour has to be set before this, because the fade starts from the alpha the plate has
  // now.
  FadeOut();
}

void ScreenFader::SetPlateColor(const platform::Color& color) {
  if (platform::Image* plate = backgroundImage.get()) plate->color = color;
}

void ScreenFader::EnablePlate(bool enabled) {
  if (platform::Image* plate = backgroundImage.get()) plate->gameObject().SetActive(enabled);
}

void ScreenFader::ResetAlpha() {
  if (platform::Image* plate = backgroundImage.get()) plate->color.a = 0.0f;
}

void ScreenFader::FadeOut() {
  transform().SetAsLastSibling();
  EnablePlate(true);
  platform::Image* plate = backgroundImage.get();
  if (!plate) return;
  _fade.Kill();
  _fade = platform::Tweens::Fade(*plate, 0.0f, fadeDuration)
              .OnComplete([ref = platform::Ref<ScreenFader>(this)] {
                if (ScreenFader* self = ref.get()) self->EnablePlate(false);
              });
}

void ScreenFader::FadeIn(std::function<void()> endFade) {
  if (!IsFirstFade()) SetPlateColor(defaultColor);
  // Comes after the colour change, which also writes alpha and would leave the plate opaque from
  // the start.
  ResetAlpha();
  EnablePlate(true);
  transform().SetAsLastSibling();
  platform::Image* plate = backgroundImage.get();
  if (!plate) {
    // Without a plate the action still runs, so leaving a level does not hang on a missing image.
    if (endFade) endFade();
    return;
  }
  // Ends an uncovering still under way, whose completion would switch the plate off.
  _fade.Kill();
  _fade = platform::Tweens::Fade(*plate, 1.0f, fadeDuration).OnComplete(std::move(endFade));
}
