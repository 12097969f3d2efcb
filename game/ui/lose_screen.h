#pragma once
// The screen of a lost level: its button fades out and reloads the same level, once.

#include "game/ui/screen.h"

namespace Orvane::View {

class LoseScreen : public Screen {
 public:
  void OpenWindow() override;
  void TryAgain();
};

}  // namespace Orvane::View
