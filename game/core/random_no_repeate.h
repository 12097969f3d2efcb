#pragma once
// Deals the numbers 0 .. count-1 in random order, each once per cycle, and never the
// same number twice in a row across the boundary between two cycles.

#include <vector>

class RandomNoRepeate {
 public:
  void Init(int value);
  void Reset();
  int GetAvailable();
  // The value at place `availableId` of the pool; -1 (and no change) outside 0 .. count-1.
  int GetAvailableAtId(int availableId);
  void CheckAvailableIds();

  const std::vector<int>& available() const { return _available; }
  int count() const { return _count; }
  int last() const { return _last; }
  int iteration() const { return _iteration; }
  int requestNum() const { return _requestNum; }

 private:
  std::vector<int> _available;
  int _count = 0;
  int _last = 0;
  int _iteration = 0;
  int _requestNum = 0;
};
