/*
 * Splits marked-up text into runs of one colour with a single left-to-right scan and a stack of
 * open colours. OpenTag recognises an opening tag and gets its colour from ColorNamed; Parse
 * pushes that colour, and a closing tag pops it. Strip joins the runs of the same parse, so it
 * agrees with Parse on what counts as markup.
 */
#include "platform/ui/rich_text.h"

#include <array>
#include <cctype>
#include <utility>

namespace platform {
namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

struct Named {
  std::string_view name;
  Vector4 color;
};

// The names the interface strings use, with the values such markup usually means.
constexpr std::array<Named, 12> kNames{{
    {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"green", {0.0f, 0.5f, 0.0f, 1.0f}},
    {"lime", {0.0f, 1.0f, 0.0f, 1.0f}},
    {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
    {"yellow", {1.0f, 0.92f, 0.016f, 1.0f}},
    {"orange", {1.0f, 0.65f, 0.0f, 1.0f}},
    {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
    {"grey", {0.5f, 0.5f, 0.5f, 1.0f}},
    {"gray", {0.5f, 0.5f, 0.5f, 1.0f}},
    {"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},
    {"magenta", {1.0f, 0.0f, 1.0f, 1.0f}},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
  // char can hold in non-ASCII text.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string_view Unquoted(std::string_view v) {
  // The size check keeps a lone quote from counting as both the opening and the closing one.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// A colour tag at the start of `text`: its length and colour.
std::optional<std::pair<size_t, Vector4>> OpenTag(std::string_view text) {
  if (text.substr(0, kOpen.size()) != kOpen) return std::nullopt;
  const size_t end = text.find('>', kOpen.size());
  if (end == std::string_view::npos) return std::nullopt;
  const auto color = RichText::ColorNamed(Unquoted(text.substr(kOpen.size(), end - kOpen.size())));
  if (!color) return std::nullopt;
  // The length includes the closing bracket, so Parse resumes right after it: for the name red, 7
  // + 3 + 1 = 11.
  return std::make_pair(end + 1, *color);
}

}  // namespace

std::optional<Vector4> RichText::ColorNamed(std::string_view name) {
  if (!name.empty() && name.front() == '#') {
    const std::string_view hex = name.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Six digits leave the alpha at this starting 1; ff8800 gives 255, 136 and 0, each divided by
    // 255.
    Vector4 c(1.0f);
    for (size_t i = 0; i < hex.size(); i += 2) {
      const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return c;
  }
  for (const Named& n : kNames) {
    if (n.name.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(name[i])) == n.name[i];
    if (same) return n.color;
  }
  return std::nullopt;
}

bool RichText::HasTags(std::string_view text) {
  // A malformed candidate does not end the search, as a good tag may follow it.
  for (size_t at = text.find(kOpen); at != std::string_view::npos; at = text.find(kOpen, at + 1))
    if (OpenTag(text.substr(at))) return true;
  // A lone closing tag counts too, because Parse takes it out of the text.
  return text.find(kClose) != std::string_view::npos;
}

std::vector<RichText::Run> RichText::Parse(std::string_view text, const Vector4& base) {
  std::vector<Run> runs;
  // The base colour at the bottom is not popped, so stack.back() is valid throughout.
  std::vector<Vector4> stack{base};
  std::string current;
  // Ends the current run in the colour on top of the stack, so it must be called before a push or
  // pop. The clear puts the moved-from string back into a known state.
  auto flush = [&] {
    if (!current.empty()) runs.push_back({std::move(current), stack.back()});
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::string_view rest = text.substr(i);
      if (auto tag = OpenTag(rest)) {
        flush();
        Vector4 c = tag->second;
        // Multiplies by the base's alpha, not the enclosing tag's: a base of 0.5 and a tag of 0.8
        // give 0.4 at any depth.
        c.a *= base.a;
        stack.push_back(c);
        i += tag->first;
        continue;
      }
      // A closing tag with nothing open is dropped as well: it is markup, not words.
      if (rest.substr(0, kClose.size()) == kClose) {
        flush();
        if (stack.size() > 1) stack.pop_back();
        i += kClose.size();
        continue;
      }
    }
    current.push_back(text[i]);
    ++i;
  }
  flush();
  return runs;
}

std::string RichText::Strip(std::string_view text) {
  std::string out;
  for (const Run& run : Parse(text, Vector4(1.0f)))
    out += run.text;
  return out;
}

}  // namespace platform
