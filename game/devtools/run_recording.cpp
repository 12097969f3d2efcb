/*
 * Turns a RunRecording into JSON text and back, and moves that text to and from a file. Writing
 * goes from Write through ToJson and EventJson; reading goes from Read through FromJson to
 * ReadRecording and ReadEvent. A value that fails a check throws ReadError, which FromJson turns
 * into a false return and an error text. While a run is recorded, AddFrame grows the step data
 * that StepOf looks up by frame number. Both directions share the array layouts and the phase
 * names, so a change to one needs the same change in the other.
 */
#include "game/devtools/run_recording.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "platform/storage/file_write.h"
#include "platform/storage/json_text.h"

using nlohmann::json;

namespace {

// Indexed by the numeric value of TouchPhase in EventJson and searched in ReadEvent, where the
// index found is cast back, so the order must match the enum.
constexpr const char* kPhases[] = {"began", "moved", "stationary", "ended", "canceled"};
constexpr int kMaxFingers = 64;
constexpr int kMaxScreen = 16384;
constexpr size_t kMaxKeyLength = 32;

// Thrown with the JSON pointer of the value at fault; caught at the top of the reader.
struct ReadError {
  std::string pointer;
  std::string what;
};

[[noreturn]] void Fail(const std::string& pointer, const std::string& what) {
  throw ReadError{pointer.empty() ? "/" : pointer, what};
}

std::string At(const std::string& pointer, const std::string& key) {
  return platform::JsonText::ChildPointer(pointer, key);
}
std::string At(const std::string& pointer, size_t index) {
  return pointer + "/" + std::to_string(index);
}

int64_t ReadInteger(const json& v, const std::string& pointer, int64_t low, int64_t high) {
  int64_t n = 0;
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    // Compared while still unsigned, because 9223372036854775808 would turn negative in the cast
    // below. high must not be negative, or its own cast would give a huge limit.
    if (u > static_cast<uint64_t>(high)) Fail(pointer, "must be at most " + std::to_string(high));
    n = static_cast<int64_t>(u);
  } else if (v.is_number_integer()) {
    n = v.get<int64_t>();
  } else {
    Fail(pointer, "must be a whole number");
  }
  if (n < low || n > high)
    Fail(pointer, "must be from " + std::to_string(low) + " to " + std::to_string(high));
  return n;
}

float ReadFloat(const json& v, const std::string& pointer, double low, double high) {
  if (!v.is_number()) Fail(pointer, "must be a number");
  const double d = v.get<double>();
  // The range is tested on the double, before the narrowing, so a value such as 1e300 is refused
  // here and never reaches the float cast.
  if (!std::isfinite(d) || d < low || d > high) {
    char range[96];
    std::snprintf(range, sizeof range, "must be a number from %g to %g", low, high);
    Fail(pointer, range);
  }
  return static_cast<float>(d);
}

bool ReadBool(const json& v, const std::string& pointer) {
  if (!v.is_boolean()) Fail(pointer, "must be true or false");
  return v.get<bool>();
}

// Returns a reference into the JSON value, not a copy, so it holds only as long as the document
// does. The limit is compared with the size in bytes.
const std::string& ReadString(const json& v, const std::string& pointer, size_t most) {
  if (!v.is_string()) Fail(pointer, "must be a string");
  const std::string& s = v.get_ref<const std::string&>();
  if (s.size() > most) Fail(pointer, "is longer than " + std::to_string(most) + " characters");
  return s;
}

void CheckKeys(const json& object, const std::string& pointer, const std::set<std::string>& allowed,
               const std::set<std::string>& required) {
  if (!object.is_object()) Fail(pointer, "must be an object");
  for (const auto& [key, value] : object.items())
    if (!allowed.count(key)) Fail(At(pointer, key), "is not a key of a recording");
  // ReadRecording indexes the required keys right after this check. On a const json, operator[]
  // with an absent key is undefined, so a key read without a contains test has to be listed as
  // required.
  for (const std::string& key : required)
    if (!object.contains(key)) Fail(At(pointer, key), "is missing");
}

json EventJson(const RecordedEvent& r) {
  using Kind = platform::InputEvent::Kind;
  const platform::InputEvent& e = r.event;
  switch (e.kind) {
    case Kind::Touch:
      return json::array({r.frame, "touch", e.touch.fingerId, e.touch.position.x,
                          e.touch.position.y, kPhases[static_cast<int>(e.touch.phase)]});
    case Kind::MousePosition:
      return json::array({r.frame, "mouse", e.position.x, e.position.y});
    case Kind::MouseButton:
      return json::array({r.frame, "button", e.button, e.down});
    case Kind::Key:
      return json::array({r.frame, "key", e.key, e.down});
    case Kind::ScreenSize:
      return json::array({r.frame, "screen", e.width, e.height});
    case Kind::Clear:
      return json::array({r.frame, "clear"});
  }
  return json::array();
}

RecordedEvent ReadEvent(const json& v, const std::string& pointer, int64_t frames) {
  using Kind = platform::InputEvent::Kind;
  if (!v.is_array() || v.size() < 2) Fail(pointer, "must be [frame, kind, ...]");
  RecordedEvent r;
  r.frame = ReadInteger(v[0], At(pointer, 0), 1, frames);
  const std::string& kind = ReadString(v[1], At(pointer, 1), 16);
  // size counts the frame and the kind too, so a touch with finger, x, y and phase expects 6. Each
  // branch calls this before it reads v[2] or beyond, which could otherwise be out of range.
  auto expect = [&](size_t size, const char* form) {
    if (v.size() != size) Fail(pointer, std::string("a ") + kind + " event is " + form);
  };
  constexpr double kFar = 1e6;  // pixels; far outside any screen
  platform::InputEvent& e = r.event;
  if (kind == "touch") {
    expect(6, "[frame, \"touch\", finger, x, y, phase]");
    e.kind = Kind::Touch;
    e.touch.fingerId = static_cast<int>(ReadInteger(v[2], At(pointer, 2), 0, kMaxFingers));
    e.touch.position.x = ReadFloat(v[3], At(pointer, 3), -kFar, kFar);
    e.touch.position.y = ReadFloat(v[4], At(pointer, 4), -kFar, kFar);
    const std::string& phase = ReadString(v[5], At(pointer, 5), 16);
    int found = -1;
    for (int i = 0; i < 5; ++i)
      if (phase == kPhases[i]) found = i;
    if (found < 0) Fail(At(pointer, 5), "must be began, moved, stationary, ended or canceled");
    e.touch.phase = static_cast<platform::TouchPhase>(found);
  } else if (kind == "mouse") {
    expect(4, "[frame, \"mouse\", x, y]");
    e.kind = Kind::MousePosition;
    e.position.x = ReadFloat(v[2], At(pointer, 2), -kFar, kFar);
    e.position.y = ReadFloat(v[3], At(pointer, 3), -kFar, kFar);
  } else if (kind == "button") {
    expect(4, "[frame, \"button\", button, down]");
    e.kind = Kind::MouseButton;
    e.button =
        static_cast<int>(ReadInteger(v[2], At(pointer, 2), 0, platform::Input::kMouseButtons - 1));
    e.down = ReadBool(v[3], At(pointer, 3));
  } else if (kind == "key") {
    expect(4, "[frame, \"key\", name, down]");
    e.kind = Kind::Key;
    e.key = ReadString(v[2], At(pointer, 2), kMaxKeyLength);
    e.down = ReadBool(v[3], At(pointer, 3));
  } else if (kind == "screen") {
    expect(4, "[frame, \"screen\", width, height]");
    e.kind = Kind::ScreenSize;
    e.width = static_cast<int>(ReadInteger(v[2], At(pointer, 2), 1, kMaxScreen));
    e.height = static_cast<int>(ReadInteger(v[3], At(pointer, 3), 1, kMaxScreen));
  } else if (kind == "clear") {
    expect(2, "[frame, \"clear\"]");
    e.kind = Kind::Clear;
  } else {
    Fail(At(pointer, 1), "must be touch, mouse, button, key, screen or clear");
  }
  return r;
}

// Optional keys that are absent leave the defaults of out in place, so out should come in fresh.
// frames is read before the steps, the events and watchFrom because each of these is checked
// against it.
void ReadRecording(const json& doc, RunRecording& out) {
  CheckKeys(doc, "",
            {"format", "seed", "scene", "screen", "dev", "ads", "prefs", "frames", "frameTime",
             "frameTimes", "events", "watchFrom", "fingerprint"},
            {"format", "seed", "scene", "frames", "events", "fingerprint"});
  if (ReadInteger(doc["format"], "/format", 0, 1000) != RunRecording::kFormat)
    Fail("/format", "must be " + std::to_string(RunRecording::kFormat) +
                        " (this recording was made by another version of the game)");
  // A seed may use all 64 bits. ReadInteger stops at INT64_MAX, so a larger seed, such as
  // 18446744073709551615, has to be read directly here.
  if (doc["seed"].is_number_unsigned()) {
    out.seed = doc["seed"].get<uint64_t>();
  } else {
    out.seed = static_cast<uint64_t>(ReadInteger(doc["seed"], "/seed", 0, INT64_MAX));
  }
  out.scene = ReadString(doc["scene"], "/scene", 4096);
  if (doc.contains("screen")) {
    const json& s = doc["screen"];
    if (!s.is_array() || s.size() != 2) Fail("/screen", "must be [width, height]");
    out.screenWidth = static_cast<int>(ReadInteger(s[0], "/screen/0", 1, kMaxScreen));
    out.screenHeight = static_cast<int>(ReadInteger(s[1], "/screen/1", 1, kMaxScreen));
  }
  if (doc.contains("dev")) out.dev = ReadBool(doc["dev"], "/dev");
  if (doc.contains("ads")) {
    const json& a = doc["ads"];
    CheckKeys(a, "/ads", {"network", "loadDelay", "fillRate"}, {"network"});
    out.adNetwork = ReadString(a["network"], "/ads/network", 16);
    if (out.adNetwork != "none" && out.adNetwork != "test")
      Fail("/ads/network", "must be none or test");
    if (a.contains("loadDelay"))
      out.adLoadDelay = ReadFloat(a["loadDelay"], "/ads/loadDelay", 0.0, 600.0);
    if (a.contains("fillRate")) out.adFillRate = ReadFloat(a["fillRate"], "/ads/fillRate", 0, 1);
  }
  if (doc.contains("prefs")) {
    const json& p = doc["prefs"];
    if (!p.is_object()) Fail("/prefs", "must be an object");
    for (const auto& [key, value] : p.items()) {
      const std::string at = At("/prefs", key);
      // The form of the number picks the stored type: 3 becomes an int and 3.0 a float. ToJson
      // keeps the difference, as nlohmann writes a whole float with its ".0".
      if (value.is_number_integer()) {
        out.prefs[key] = static_cast<int>(ReadInteger(value, at, INT32_MIN, INT32_MAX));
      } else if (value.is_number_float()) {
        // The limits lie just inside the range of float, so the narrowing cannot overflow to
        // infinity.
        out.prefs[key] = ReadFloat(value, at, -3.4e38, 3.4e38);
      } else if (value.is_string()) {
        out.prefs[key] = value.get<std::string>();
      } else {
        Fail(at, "must be a whole number, a number or a string");
      }
    }
  }
  out.frames = ReadInteger(doc["frames"], "/frames", 0, RunRecording::kMaxFrames);
  // Equal answers mean that both keys are present or both absent, and either case is refused:
  // exactly one of them must give the steps.
  if (doc.contains("frameTime") == doc.contains("frameTimes"))
    Fail("/frameTime", "give either frameTime (one step for every frame) or frameTimes");
  if (doc.contains("frameTime")) {
    out.frameTime = ReadFloat(doc["frameTime"], "/frameTime", 0.0, 1.0);
  } else {
    const json& t = doc["frameTimes"];
    if (!t.is_array()) Fail("/frameTimes", "must be an array");
    // StepOf maps frame n to entry n - 1, so a list of another length would leave frames without a
    // step or steps without a frame.
    if (static_cast<int64_t>(t.size()) != out.frames)
      Fail("/frameTimes",
           "must hold one step for each of the " + std::to_string(out.frames) + " frames");
    out.frameTimes.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i)
      out.frameTimes.push_back(ReadFloat(t[i], At("/frameTimes", i), 0.0, 1.0));
  }
  const json& events = doc["events"];
  if (!events.is_array()) Fail("/events", "must be an array");
  out.events.reserve(events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    RecordedEvent r = ReadEvent(events[i], At("/events", i), out.frames);
    // Equal frames pass, so several events of one frame keep their file order: 12, 12, 13 is
    // accepted, while 12, 11 fails at the second event.
    if (!out.events.empty() && r.frame < out.events.back().frame)
      Fail(At(At("/events", i), 0), "goes back in time (events are in frame order)");
    out.events.push_back(std::move(r));
  }
  if (doc.contains("watchFrom"))
    out.watchFrom = ReadInteger(doc["watchFrom"], "/watchFrom", 0, out.frames);
  const std::string& print = ReadString(doc["fingerprint"], "/fingerprint", 16);
  // Both tests come before stoull, which would throw its own exception on text without digits.
  // Sixteen hex digits just fill a uint64_t, so the value cannot overflow.
  if (print.size() != 16 || print.find_first_not_of("0123456789abcdef") != std::string::npos)
    Fail("/fingerprint", "must be 16 lower-case hex digits");
  out.fingerprint = std::stoull(print, nullptr, 16);
}

}  // namespace

std::string FingerprintText(uint64_t fingerprint) {
  // Sixteen digits and the terminating zero. The padding keeps the length fixed, as ReadRecording
  // demands: 255 gives 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fingerprint));
  return text;
}

float RunRecording::StepOf(int64_t frame) const {
  if (frameTime) return *frameTime;
  // Reached only without a common step. A frame outside the list gets 1/60 second instead of an
  // out-of-range read.
  if (frame < 1 || frame > static_cast<int64_t>(frameTimes.size())) return 1.0f / 60.0f;
  return frameTimes[static_cast<size_t>(frame - 1)];
}

// Steps 0.02, 0.02, 0.03 show the switch. The first sets frameTime; the second agrees, so only
// frames grows, to 2. The third differs, so frameTimes becomes 0.02, 0.02, frameTime is cleared
// and 0.03 is appended. From then on each step is appended, even one equal to the step before it.
void RunRecording::AddFrame(float step) {
  if (frames == 0) {
    frameTime = step;
  } else if (frameTime && *frameTime != step) {
    // Must run before the reset, since it copies the old step, and before frames is incremented,
    // since the new step is pushed separately below.
    frameTimes.assign(static_cast<size_t>(frames), *frameTime);
    frameTime.reset();
  }
  if (!frameTime) frameTimes.push_back(step);
  ++frames;
}

std::string RunRecording::ToJson() const {
  json doc;
  doc["format"] = kFormat;
  doc["seed"] = seed;
  doc["scene"] = scene;
  doc["screen"] = json::array({screenWidth, screenHeight});
  doc["dev"] = dev;
  doc["ads"] = {{"network", adNetwork}, {"loadDelay", adLoadDelay}, {"fillRate", adFillRate}};
  json p = json::object();
  // Not a structured binding: clang before 16 cannot capture one in the lambda.
  for (const auto& entry : prefs)
    std::visit([&](const auto& v) { p[entry.first] = v; }, entry.second);
  doc["prefs"] = std::move(p);
  doc["frames"] = frames;
  // With no frames frameTime may be unset, yet the reader demands one of the two keys, so 1/60 is
  // written then.
  if (frameTime || frames == 0) {
    doc["frameTime"] = frameTime.value_or(1.0f / 60.0f);
  } else {
    doc["frameTimes"] = frameTimes;
  }
  json list = json::array();
  for (const RecordedEvent& e : events)
    list.push_back(EventJson(e));
  doc["events"] = std::move(list);
  doc["watchFrom"] = watchFrom;
  doc["fingerprint"] = FingerprintText(fingerprint);
  // One event a line keeps a long recording readable and its diffs short.
  std::string text = "{\n";
  bool first = true;
  for (const auto& [key, value] : doc.items()) {
    if (!first) text += ",\n";
    first = false;
    text += "  " + json(key).dump() + ": ";
    if (key == "events" && !value.empty()) {
      text += "[\n";
      for (size_t i = 0; i < value.size(); ++i)
        text += "    " + value[i].dump() + (i + 1 < value.size() ? ",\n" : "\n");
      text += "  ]";
    } else {
      text += value.dump();
    }
  }
  text += "\n}\n";
  return text;
}

bool RunRecording::FromJson(const std::string& text, RunRecording& out, std::string& error) {
  const platform::JsonText::Parsed parsed =
      platform::JsonText::Parse(text, platform::JsonText::Duplicates::Reject);
  if (!parsed.value) {
    error = parsed.error;
    return false;
  }
  // Reading into a fresh object means that a failure leaves out untouched, and that absent keys
  // get the struct's defaults and not values left over in out.
  RunRecording read;
  try {
    ReadRecording(*parsed.value, read);
  } catch (const ReadError& e) {
    error = e.pointer + ": " + e.what;
    return false;
  }
  out = std::move(read);
  return true;
}

bool RunRecording::Write(const std::filesystem::path& file, std::string& error) const {
  std::filesystem::path temp;
  const int fd = platform::CreateTemporaryFile(file, temp, error);
  if (fd < 0) return false;
  if (!platform::WriteAllAndClose(fd, ToJson(), true, error)) {
    // The cleanup reports into its own ec, so error still tells why the write failed.
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // The message is taken before the remove, which overwrites ec with its own result.
    error = ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool RunRecording::Read(const std::filesystem::path& file, RunRecording& out, std::string& error) {
  const platform::JsonText::FileText text = platform::JsonText::ReadFile(file, kMaxFileBytes);
  if (text.problem != platform::JsonText::FileProblem::None) {
    error = text.error;
    return false;
  }
  return FromJson(text.text, out, error);
}
