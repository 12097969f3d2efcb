#pragma once
// The namespace-qualified name of a type, worked out by the compiler.

#include <string>
#include <string_view>

namespace Vantorel::Utils {

template <class T>
std::string TypeName() {
  // "... [with T = Foo::Bar; ...]" (GCC) or "... [T = Foo::Bar]" (Clang).
  const std::string_view pretty = __PRETTY_FUNCTION__;
  const std::string_view marker = "T = ";
  const size_t start = pretty.find(marker);
  if (start == std::string_view::npos) return std::string(pretty);
  const size_t from = start + marker.size();
  size_t end = pretty.find_first_of(";]", from);
  if (end == std::string_view::npos) end = pretty.size();
  return std::string(pretty.substr(from, end - from));
}

}  // namespace Vantorel::Utils
