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

// An open-addressed table per target type and thread: a slot holds one concrete class and
// the adjustment from its Component part to its T part, or kNone. A class is looked for
// from its home slot on until it or an empty slot turns up; the table is kept at most
// three quarters full (it starts over when it would pass that), so every class a program
// casts from is remembered whatever addresses the linker gave the type records.
struct CastTable {
  static constexpr size_t kSlots = 128;
  static constexpr size_t kMostKept = kSlots * 3 / 4;
  static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
  const std::type_info* type[kSlots] = {};
  std::ptrdiff_t adjust[kSlots] = {};
  size_t kept = 0;
  // How many casts the runtime made for this table (each class's first, and any after a
  // start-over).
  long runtimeCasts = 0;

  static size_t HomeOf(const std::type_info* t) {
    const auto bits = reinterpret_cast<uintptr_t>(t);
    return static_cast<size_t>((bits >> 3) ^ (bits >> 10)) & (kSlots - 1);
  }
  // The slot holding `t`, or the empty slot where it belongs.
  size_t SlotOf(const std::type_info* t) const {
    size_t slot = HomeOf(t);
    while (type[slot] && type[slot] != t)
      slot = (slot + 1) & (kSlots - 1);
    return slot;
  }
  void Clear() {
    for (auto& t : type)
      t = nullptr;
    kept = 0;
  }
};

template <class T>
CastTable& TableFor() {
  thread_local CastTable table;
  return table;
}

// The slot of a class not found at its home slot: further on, or learnt from the runtime.
template <class Target>
[[gnu::noinline]] size_t FindOrLearn(CastTable& table, const std::type_info* type, Component* c) {
  size_t slot = table.SlotOf(type);
  if (table.type[slot] == type) return slot;
  Target* cast = dynamic_cast<Target*>(c);
  ++table.runtimeCasts;
  if (table.kept == CastTable::kMostKept) {
    table.Clear();
    slot = table.SlotOf(type);
  }
  ++table.kept;
  table.type[slot] = type;
  table.adjust[slot] =
      cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : CastTable::kNone;
  return slot;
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
    size_t slot = CastTable::HomeOf(type);
    if (table.type[slot] != type) slot = component_cast_detail::FindOrLearn<Target>(table, type, c);
    if (table.adjust[slot] == CastTable::kNone) return nullptr;
    return reinterpret_cast<Target*>(reinterpret_cast<char*>(c) + table.adjust[slot]);
  }
}

template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<const T>(const_cast<Component*>(c));
}

}  // namespace platform
