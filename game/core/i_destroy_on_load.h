#pragma once
// Marker: a singleton component that implements it keeps the scene object that
// Singleton<T>::Instance() makes for it across scene loads.

class IDestroyOnLoad {
 public:
  virtual ~IDestroyOnLoad() = default;
};
