/*
 * Takes its range from the panel at Init and later passes itself back for recalculation; without a
 * panel, both skip.
 */
#include "game/ui/multipier_bonus_data.h"

#include "game/ui/multiplier_bonus_panel.h"

void MultipierBonusData::Init(MultiplierBonusPanel* panel) {
  multiplierBonusPanel = panel;
  if (panel) globalRange = panel->MoveRangePointer();
}

void MultipierBonusData::Recalculate() {
  if (multiplierBonusPanel) multiplierBonusPanel->RecalculateRanges(this);
}
