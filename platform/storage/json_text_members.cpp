// JsonText::ParseMembers: a top-level object split into its members by a scan that only
// follows strings and brackets, each member then parsed on its own. A member too deep or
// with a number beyond a double is checked to be valid JSON and kept as its text.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/storage/json_text.h"

namespace platform {
namespace {

bool Space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

size_t SkipSpace(std::string_view text, size_t i) {
  while (i < text.size() && Space(text[i]))
    ++i;
  return i;
}

// From an opening quote to just past its closing one; npos when the string never ends.
size_t SkipString(std::string_view text, size_t i) {
  for (++i; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// From the start of a value to just past it (not checking what lies in between).
size_t SkipValue(std::string_view text, size_t i) {
  size_t depth = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      i = SkipString(text, i);
      if (i == std::string_view::npos || depth == 0) return i;
    } else if (c == '{' || c == '[') {
      ++depth;
      ++i;
    } else if (c == '}' || c == ']') {
      if (depth == 0) return i;
      ++i;
      if (--depth == 0) return i;
    } else if (depth == 0 && (c == ',' || Space(c))) {
      return i;
    } else {
      ++i;
    }
  }
  return depth == 0 ? i : std::string_view::npos;
}

// The text with every number a double cannot hold put as 0, so that the rest can be
// checked as JSON.
std::string WithHugeNumbersAsZero(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      const size_t end = SkipString(text, i);
      const size_t stop = end == std::string_view::npos ? text.size() : end;
      out.append(text.substr(i, stop - i));
      i = stop;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      size_t end = i + 1;
      while (end < text.size() &&
             std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos)
        ++end;
      const std::string number(text.substr(i, end - i));
      errno = 0;
      const double value = std::strtod(number.c_str(), nullptr);
      out += std::isinf(value) ? std::string("0") : number;
      i = end;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace

JsonText::Members JsonText::ParseMembers(std::string_view text) {
  Members out;
  Parsed whole = Parse(text, Duplicates::LastWins);
  if (whole.value || !whole.beyondLimits) {
    out.value = std::move(whole.value);
    out.error = std::move(whole.error);
    out.duplicateKeys = std::move(whole.duplicateKeys);
    return out;
  }
  const auto notJson = [&out, &whole] {
    out.value.reset();
    out.error = whole.error;
    return out;
  };
  size_t i = SkipSpace(text, 0);
  if (i >= text.size() || text[i] != '{') return notJson();
  i = SkipSpace(text, i + 1);
  nlohmann::json object = nlohmann::json::object();
  std::map<std::string, Oversized> oversized;
  bool first = true;
  while (i < text.size() && !(first && text[i] == '}')) {
    first = false;
    if (text[i] != '"') return notJson();
    const size_t keyEnd = SkipString(text, i);
    if (keyEnd == std::string_view::npos) return notJson();
    const nlohmann::json key = nlohmann::json::parse(text.substr(i, keyEnd - i), nullptr, false);
    if (!key.is_string()) return notJson();
    const std::string name = key.get<std::string>();
    i = SkipSpace(text, keyEnd);
    if (i >= text.size() || text[i] != ':') return notJson();
    const size_t begin = SkipSpace(text, i + 1);
    const size_t end = SkipValue(text, begin);
    if (end == std::string_view::npos || end == begin) return notJson();
    const std::string_view valueText = text.substr(begin, end - begin);

    // As for the whole file, the last of a key's values is the one read.
    if (object.contains(name) || oversized.count(name))
      out.duplicateKeys.push_back(ChildPointer("", name));
    object.erase(name);
    oversized.erase(name);
    // The member sits one level inside the file's object.
    Parsed member = Parse(valueText, Duplicates::LastWins, kMaxDepth - 1);
    if (member.value) {
      object[name] = std::move(*member.value);
    } else if (member.beyondLimits &&
               nlohmann::json::accept(WithHugeNumbersAsZero(valueText), false)) {
      const std::string why = member.error.find("nested deeper") != std::string::npos
                                  ? "nested deeper than " + std::to_string(kMaxDepth) + " levels"
                                  : "a number beyond the range of a double";
      oversized[name] = Oversized{name, std::string(valueText), why};
    } else {
      return notJson();
    }

    i = SkipSpace(text, end);
    if (i < text.size() && text[i] == ',') {
      i = SkipSpace(text, i + 1);
      if (i < text.size() && text[i] == '}') return notJson();
    } else if (i >= text.size() || text[i] != '}') {
      return notJson();
    } else {
      break;
    }
  }
  if (i >= text.size() || text[i] != '}' || SkipSpace(text, i + 1) != text.size()) return notJson();
  out.value = std::move(object);
  for (auto& [name, member] : oversized)
    out.oversized.push_back(std::move(member));
  return out;
}

}  // namespace platform
