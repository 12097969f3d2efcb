#include "game/core/random_no_repeate.h"

#include <algorithm>

#include "platform/core/random.h"

void RandomNoRepeate::Init(int value) {
  _iteration = 0;
  _count = std::max(0, value);
  Reset();
}

void RandomNoRepeate::Reset() {
  _available.clear();
  _requestNum = 0;
  for (int i = 0; i < _count; ++i)
    _available.push_back(i);
  ++_iteration;
  // Hold back the value dealt last so a new cycle cannot start with it.
  if (_count > 1 && _iteration >= 2) {
    auto it = std::find(_available.begin(), _available.end(), _last);
    if (it != _available.end()) _available.erase(it);
  }
}

int RandomNoRepeate::GetAvailable() {
  CheckAvailableIds();
  if (_available.empty()) return -1;  // a pool of zero values has nothing to deal
  const int place = platform::Random::Shared().Range(0, static_cast<int>(_available.size()));
  return GetAvailableAtId(place);
}

int RandomNoRepeate::GetAvailableAtId(int availableId) {
  if (availableId < 0 || availableId >= _count) return -1;
  CheckAvailableIds();
  if (static_cast<int>(_available.size()) <= availableId) Reset();
  if (availableId >= static_cast<int>(_available.size())) return -1;
  const int value = _available[static_cast<size_t>(availableId)];
  _available.erase(_available.begin() + availableId);
  // The held-back value rejoins the pool once the new cycle's first value is out.
  if (_requestNum == 0 && _iteration >= 2 && _count >= 2) _available.push_back(_last);
  ++_requestNum;
  _last = value;
  return value;
}

void RandomNoRepeate::CheckAvailableIds() {
  if (_available.empty()) Reset();
}
