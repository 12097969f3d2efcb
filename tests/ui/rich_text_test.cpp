// The colour markup of interface strings: split into coloured runs with the tags taken
// out, and anything that is not a colour tag left as written.

#include <gtest/gtest.h>

#include "platform/ui/rich_text.h"

namespace {

using platform::RichText;
using platform::Vector4;

// An alpha other than 1 lets the cases tell an alpha carried over from the base from one fixed at
// opaque.
const Vector4 kBase(0.9f, 0.9f, 0.9f, 0.5f);
const Vector4 kRed(1.0f, 0.0f, 0.0f, 0.5f);  // alpha from the base

struct Case {
  const char* name;
  const char* text;
  std::vector<RichText::Run> runs;
  const char* shown;
};

class RichTextTest : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(RichTextTest, SplitsIntoColouredRuns) {
  const Case& c = GetParam();
  const std::vector<RichText::Run> runs = RichText::Parse(c.text, kBase);
  // Stops the test on a mismatch, since the loop below indexes both lists by the same i.
  ASSERT_EQ(runs.size(), c.runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].text, c.runs[i].text);
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(runs[i].color[k], c.runs[i].color[k], 1e-3f);
  }
  EXPECT_EQ(RichText::Strip(c.text), c.shown);
}

// A tag's own alpha multiplies the base's: 0x80 is 128/255 = 0.502, times 0.5 gives 0.251. In
// Nested the first closing tag returns to the outer red, not to the base, so z is red again. An
// empty tag pair yields no run, while a stray closing tag still ends the current run, which is why
// a and b stay apart although their colours match.
INSTANTIATE_TEST_SUITE_P(
    Texts, RichTextTest,
    testing::Values(
        Case{"Plain", "LEVEL 3", {{"LEVEL 3", kBase}}, "LEVEL 3"},
        Case{"EmptyTagThenNumber", "<color=red></color> 0", {{" 0", kBase}}, " 0"},
        Case{"NamedColour", "<color=red>AXE</color> 1", {{"AXE", kRed}, {" 1", kBase}}, "AXE 1"},
        Case{"HexWithAlpha",
             "a<color=#00ff0080>b</color>c",
             {{"a", kBase}, {"b", Vector4(0, 1, 0, 0.251f)}, {"c", kBase}},
             "abc"},
        Case{"Nested",
             "<color=red>x<color=#0000ff>y</color>z</color>",
             {{"x", kRed}, {"y", Vector4(0, 0, 1, 0.5f)}, {"z", kRed}},
             "xyz"},
        Case{"UnknownColourStaysText",
             "<color=plaid>x",
             {{"<color=plaid>x", kBase}},
             "<color=plaid>x"},
        Case{"UnclosedTagBracketStaysText",
             "<color=red x",
             {{"<color=red x", kBase}},
             "<color=red x"},
        Case{"LessThanSign", "3 < 4", {{"3 < 4", kBase}}, "3 < 4"},
        Case{"StrayCloseIsDropped", "a</color>b", {{"a", kBase}, {"b", kBase}}, "ab"},
        Case{"QuotedName", "<color=\"red\">r</color>", {{"r", kRed}}, "r"}),
    [](const testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// Only a tag the parser would act on counts: an unknown colour name does not, a closing tag on its
// own does.
TEST(RichTextTest, TellsTaggedTextFromPlain) {
  EXPECT_FALSE(RichText::HasTags("HOLD & DRAG TO AIM"));
  EXPECT_FALSE(RichText::HasTags("a <color=nope> b"));
  EXPECT_TRUE(RichText::HasTags("<color=red></color> 2"));
  EXPECT_TRUE(RichText::HasTags("x</color>"));
}
