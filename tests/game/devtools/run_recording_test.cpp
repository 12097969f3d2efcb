// The recorded-run file: what is written reads back the same, steps are kept as one value
// while they agree, and a damaged or hand-edited file is refused with the place at fault.

#include "game/devtools/run_recording.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A recording with every optional part set to something other than its default and six kinds of
// event, so that a field lost in writing or reading shows up as a difference.
RunRecording Sample() {
  RunRecording r;
  // Too large for a signed 64-bit number and for the 53 exact bits of a double, so it survives
  // only if the seed is handled as an unsigned integer throughout.
  r.seed = 0xfedcba9876543210ull;
  r.scene = "levels/level_03.json";
  r.screenWidth = 540;
  r.screenHeight = 960;
  r.dev = true;
  r.adNetwork = "test";
  r.adLoadDelay = 0.5f;
  r.adFillRate = 0.25f;
  // One preference of each type, to show that the type comes back as well as the value. The quote
  // inside the name has to be escaped in the JSON text.
  r.prefs = {{"Level", 3}, {"Volume", 0.3f}, {"Name", std::string("a\"b")}};
  for (int i = 0; i < 4; ++i)
    r.AddFrame(1.0f / 60.0f);
  platform::InputEvent touch;
  touch.kind = platform::InputEvent::Kind::Touch;
  touch.touch.fingerId = 2;
  // Neither number has an exact binary form, so the written text needs enough digits to give back
  // the same float.
  touch.touch.position = {270.123f, 1e-3f};
  touch.touch.phase = platform::TouchPhase::Moved;
  platform::InputEvent key;
  key.kind = platform::InputEvent::Kind::Key;
  key.key = "f1";
  key.down = true;
  platform::InputEvent button;
  button.kind = platform::InputEvent::Kind::MouseButton;
  button.button = 2;
  button.down = true;
  platform::InputEvent screen;
  screen.kind = platform::InputEvent::Kind::ScreenSize;
  screen.width = 100;
  screen.height = 200;
  platform::InputEvent mouse;
  mouse.kind = platform::InputEvent::Kind::MousePosition;
  mouse.position = {-3.5f, 7.25f};
  platform::InputEvent clear;
  clear.kind = platform::InputEvent::Kind::Clear;
  // Events carry the number of their frame, counted from 1. They may share a frame but must not go
  // back, and none may lie beyond the four frames added above.
  r.events = {{1, touch}, {1, key}, {2, button}, {3, screen}, {4, mouse}, {4, clear}};
  r.watchFrom = 2;
  r.fingerprint = 0x0123456789abcdefull;
  return r;
}

TEST(RunRecording, ReadsBackWhatItWrote) {
  const RunRecording written = Sample();
  RunRecording read;
  std::string error;
  ASSERT_TRUE(RunRecording::FromJson(written.ToJson(), read, error)) << error;
  EXPECT_EQ(read.seed, written.seed);
  EXPECT_EQ(read.scene, written.scene);
  EXPECT_EQ(read.screenWidth, 540);
  EXPECT_EQ(read.screenHeight, 960);
  EXPECT_TRUE(read.dev);
  EXPECT_EQ(read.adNetwork, "test");
  EXPECT_EQ(read.adFillRate, 0.25f);
  EXPECT_EQ(read.prefs, written.prefs);
  EXPECT_EQ(read.frames, 4);
  // The step is optional and is dereferenced next, so the test must stop here if it is missing.
  ASSERT_TRUE(read.frameTime);
  EXPECT_EQ(*read.frameTime, 1.0f / 60.0f);  // the exact float, not a rounded one
  ASSERT_EQ(read.events.size(), written.events.size());
  for (size_t i = 0; i < read.events.size(); ++i) {
    // All fields are compared whatever the kind, so those an event does not use must come back at
    // their defaults.
    const platform::InputEvent& a = read.events[i].event;
    const platform::InputEvent& b = written.events[i].event;
    EXPECT_EQ(read.events[i].frame, written.events[i].frame);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.touch.fingerId, b.touch.fingerId);
    EXPECT_EQ(a.touch.position, b.touch.position);
    EXPECT_EQ(a.touch.phase, b.touch.phase);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.button, b.button);
    EXPECT_EQ(a.down, b.down);
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
  }
  EXPECT_EQ(read.watchFrom, 2);
  EXPECT_EQ(read.fingerprint, written.fingerprint);
}

TEST(RunRecording, StepsThatDifferAreKeptOneAFrame) {
  RunRecording r;
  r.AddFrame(0.02f);
  r.AddFrame(0.02f);
  ASSERT_TRUE(r.frameTime);
  // The first two steps agree and are held as one value. The third differs, so the single value is
  // dropped and the earlier steps are written out too: 0.02, 0.02, 0.0137, 0.02.
  r.AddFrame(0.0137f);
  r.AddFrame(0.02f);
  EXPECT_FALSE(r.frameTime);
  ASSERT_EQ(r.frameTimes.size(), 4u);
  // Frames count from 1 here as well, so StepOf(3) is the third step added, 0.0137.
  EXPECT_EQ(r.StepOf(1), 0.02f);
  EXPECT_EQ(r.StepOf(3), 0.0137f);
  RunRecording read;
  std::string error;
  ASSERT_TRUE(RunRecording::FromJson(r.ToJson(), read, error)) << error;
  EXPECT_EQ(read.frameTimes, r.frameTimes);
}

TEST(RunRecording, RefusesDamagedFilesSayingWhere) {
  // The smallest useful file: three frames of one step and a single event in frame 1. It must be
  // accepted first, or the refusals below would prove nothing.
  const std::string good =
      R"({"format": 2, "seed": 1, "scene": "", "frames": 3, "frameTime": 0.02,)"
      R"( "events": [[1, "touch", 0, 1, 2, "began"]], "fingerprint": "0123456789abcdef"})";
  RunRecording r;
  std::string error;
  ASSERT_TRUE(RunRecording::FromJson(good, r, error)) << error;

  // The text to replace, what replaces it, and what the error must mention: mostly the path of the
  // faulty value, such as /events/0/5 for the sixth entry of the first event.
  struct Case {
    std::string from, to, where;
  };
  // Each row breaks one rule. With three frames, an event in frame 0 or 4 is out of range, and one
  // in frame 1 after one in frame 3 is out of order. One entry in frameTimes is too few for three
  // frames. The last row removes the closing brace, so the text does not parse and the error gives
  // a line instead of a path.
  const Case cases[] = {
      {R"("format": 2)", R"("format": 1)", "/format"},
      {R"("seed": 1)", R"("seed": -1)", "/seed"},
      {R"("seed": 1)", R"("seed": 1, "sede": 2)", "/sede"},
      {R"("frames": 3)", R"("frames": 1.5)", "/frames"},
      {R"("frameTime": 0.02)", R"("frameTime": 2)", "/frameTime"},
      {R"("frameTime": 0.02)", R"("frameTimes": [0.02])", "/frameTimes"},
      {R"([1, "touch")", R"([4, "touch")", "/events/0/0"},
      {R"([1, "touch")", R"([0, "touch")", "/events/0/0"},
      {R"("began")", R"("tapped")", "/events/0/5"},
      {R"("touch", 0, 1)", R"("touch", 0, 1e9)", "/events/0/3"},
      {R"("touch", 0)", R"("touch", 99999)", "/events/0/2"},
      {R"("touch")", R"("swipe")", "/events/0/1"},
      {R"(, "began"])", R"(])", "/events/0"},
      {R"([[1,)", R"([[3, "clear"], [1,)", "/events/1/0"},
      {R"("0123456789abcdef")", R"("0123456789ABCDEF")", "/fingerprint"},
      {R"("0123456789abcdef")", R"("12")", "/fingerprint"},
      {R"(, "fingerprint": "0123456789abcdef")", "", "/fingerprint"},
      {R"("scene": "")", R"("scene": 4)", "/scene"},
      {R"("scene": "")", R"("scene": "", "scene": "x")", "scene"},
      {R"("seed": 1,)", R"("seed": 1, "prefs": {"k": [1]},)", "/prefs/k"},
      {R"("seed": 1,)", R"("seed": 1, "screen": [0, 5],)", "/screen/0"},
      {R"("seed": 1,)", R"("seed": 1, "ads": {"network": "real"},)", "/ads/network"},
      {R"("seed": 1,)", R"("seed": 1, "watchFrom": 9,)", "/watchFrom"},
      {"}", "", "line"},
  };
  for (const Case& c : cases) {
    std::string text = good;
    const size_t at = text.find(c.from);
    // If the text to replace were not found, the good file would go through unchanged and the row
    // would test nothing.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    std::string why;
    EXPECT_FALSE(RunRecording::FromJson(text, r, why)) << text;
    EXPECT_NE(why.find(c.where), std::string::npos) << c.where << " not in: " << why;
  }
}

TEST(RunRecording, FingerprintsAreSixteenHexDigits) {
  EXPECT_EQ(FingerprintText(0), "0000000000000000");
  // Short values are padded with zeros on the left: three digits here, so thirteen zeros before
  // them. The reader insists on this full, lower-case form and refuses "12".
  EXPECT_EQ(FingerprintText(0xabcull), "0000000000000abc");
}

}  // namespace
