#pragma once
// The shortest text that reads back as the same float, as std::to_chars writes it ("3",
// "0.5", "1e+10"): fixed or scientific notation, whichever is shorter, fixed on a tie.
// Standard libraries without floating-point to_chars (libc++ before 14) get the same
// result from a search over printf precisions.

#include <string>

namespace platform {

std::string ShortestFloatText(float value);
// The search itself, kept callable everywhere so it can be checked against to_chars.
std::string ShortestFloatTextBySearch(float value);

}  // namespace platform
