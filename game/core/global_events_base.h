#pragma once
// What every global event channel has in common, so the channels can be listed together.
// (C++ cannot give a class and a class template the same name, hence "Base".)

class GlobalEventsBase {
 public:
  virtual ~GlobalEventsBase() = default;
};
