#pragma once
// `dynamic_cast` from a component to any type, remembered per concrete class. The runtime's
// cast walks the class graph and, on this platform, compares type names character by
// character at every step it misses; lookups such as GetComponent and FindObjectsOfType ask
// it for every component they pass. The answer only depends on the component's concrete
// class (the layout of a complete object is fixed by it), so the first cast from a class
// asks the runtime and later ones read the pointer adjustment back from a small table.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/scene/component.h"

namespace platform {

namespace component_cast_detail {

// A direct-mapped table per target type and thread: a slot holds one concrete class and
// the adjustment from its Component part to its T part, or kNone. Two classes that share
// a slot take turns; the runtime decides whenever the slot holds the other one.
struct CastTable {
  static constexpr size_t kSlots = 64;
  static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
  const std::type_info* type[kSlots] = {};
  std::ptrdiff_t adjust[kSlots] = {};

  static size_t SlotOf(const std::type_info* t) {
    const auto bits = reinterpret_cast<uintptr_t>(t);
    return static_cast<size_t>((bits >> 4) ^ (bits >> 10)) & (kSlots - 1);
  }
};

template <class T>
CastTable& TableFor() {
  thread_local CastTable table;
  return table;
}

}  // namespace component_cast_detail

// The same answer as `dynamic_cast<T*>(c)`.
template <class T>
T* ComponentCast(Component* c) {
  using Target = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<Target, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    using component_cast_detail::CastTable;
    const std::type_info* type = &typeid(*c);
    CastTable& table = component_cast_detail::TableFor<Target>();
    const size_t slot = CastTable::SlotOf(type);
    if (table.type[slot] != type) {
      Target* cast = dynamic_cast<Target*>(c);
      table.type[slot] = type;
      table.adjust[slot] =
          cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : CastTable::kNone;
      return cast;
    }
    if (table.adjust[slot] == CastTable::kNone) return nullptr;
    return reinterpret_cast<Target*>(reinterpret_cast<char*>(c) + table.adjust[slot]);
  }
}

template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<const T>(const_cast<Component*>(c));
}

}  // namespace platform
