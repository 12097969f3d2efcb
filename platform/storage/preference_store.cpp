#include "platform/storage/preference_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/core/debug_log.h"
#include "platform/storage/file_write.h"
#include "platform/storage/json_text.h"

namespace platform {
namespace {

PreferenceStore::SaveHook g_beforeRename = nullptr;

// Messages name keys as they are, but a file may hold anything in a key.
std::string ShownKey(const std::string& key) {
  std::string shown = key.size() > 60 ? key.substr(0, 60) + "..." : key;
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return "'" + shown + "'";
}

// A damaged store could hold thousands of odd values; the log names the first few.
class LimitedWarnings {
 public:
  explicit LimitedWarnings(std::string prefix) : prefix_(std::move(prefix)) {}
  ~LimitedWarnings() {
    if (count_ > kShown)
      DebugLog::LogWarning(prefix_ + std::to_string(count_ - kShown) + " more like these");
  }
  void Add(const std::string& text) {
    if (++count_ <= kShown) DebugLog::LogWarning(prefix_ + text);
  }

 private:
  static constexpr int kShown = 10;
  std::string prefix_;
  int count_ = 0;
};

// A value as the log shows it: short, on one line.
std::string ShownValue(const nlohmann::json& value) {
  std::string shown = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return shown;
}

const char* TypeName(const PreferenceStore::Value& value) {
  if (std::holds_alternative<int>(value)) return "an int";
  if (std::holds_alternative<float>(value)) return "a float";
  return "a string";
}

// The JSON form a value is saved in.
nlohmann::json ToJson(const PreferenceStore::Value& value) {
  if (const int* i = std::get_if<int>(&value)) return *i;
  if (const float* f = std::get_if<float>(&value)) {
    // Whole-number floats are written as {"float": x} so that they read back as floats.
    if (!std::isfinite(*f)) return nlohmann::json{{"float", 0.0f}};
    if (std::floor(*f) == *f) return nlohmann::json{{"float", *f}};
    return *f;
  }
  return std::get<std::string>(value);
}

// Why a value from the file cannot be used, or empty when `value` receives it.
std::string Classify(const nlohmann::json& entry, PreferenceStore::Value& value) {
  const auto asFloat = [&value](double d) -> std::string {
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
      return "a number out of the float range";
    value = static_cast<float>(d);
    return {};
  };
  if (entry.is_number_unsigned()) {
    const auto v = entry.get<uint64_t>();
    if (v > static_cast<uint64_t>(INT32_MAX)) return "a whole number out of the int range";
    value = static_cast<int>(v);
  } else if (entry.is_number_integer()) {
    const auto v = entry.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return "a whole number out of the int range";
    value = static_cast<int>(v);
  } else if (entry.is_number_float()) {
    return asFloat(entry.get<double>());
  } else if (entry.is_string()) {
    value = entry.get<std::string>();
  } else if (entry.is_object() && entry.size() == 1 && entry.contains("float") &&
             entry["float"].is_number()) {
    // Whole-number floats are written in this form so they read back as floats.
    return asFloat(entry["float"].get<double>());
  } else {
    return "not an int, a float or a string";
  }
  return {};
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path dataDir) : dir_(std::move(dataDir)) {}

void PreferenceStore::SetDataDirectory(std::filesystem::path dataDir) {
  dir_ = std::move(dataDir);
  onDisk_ = false;
}

std::filesystem::path PreferenceStore::filePath() const {
  return dir_.empty() ? std::filesystem::path() : dir_ / "prefs.json";
}

void PreferenceStore::SetReadOnly(std::string reason) {
  readOnlyReason_ = reason.empty() ? "the store is read-only" : std::move(reason);
  readOnlyLogged_ = false;
}

bool PreferenceStore::Load() {
  values_.clear();
  unused_.clear();
  unusedText_.clear();
  loaded_.clear();
  dirty_ = false;
  onDisk_ = false;
  if (dir_.empty()) return true;
  const std::filesystem::path file = filePath();

  JsonText::FileText read = JsonText::ReadFile(file, kMaxFileBytes);
  if (read.problem == JsonText::FileProblem::Missing) {
    std::error_code ec;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec))) {
      // A link into a folder that is not there (a synced drive not mounted, say): the
      // progress is where it points, so the link is neither followed nor replaced.
      const std::filesystem::path target = std::filesystem::read_symlink(file, ec);
      DebugLog::LogError("Saved preferences " + file.string() + " are a link to " +
                         target.string() +
                         ", which is not there; playing on defaults without saving, and "
                         "leaving the link as it is");
      SetReadOnly("the saved preferences are a link to " + target.string() +
                  ", which is not there");
      return false;
    }
    if (!readOnly()) RemoveStaleTemporaryFiles();
    return true;
  }
  if (read.problem != JsonText::FileProblem::None) {
    // Not damaged, only out of reach (another user's file, a folder in its place, ...):
    // overwriting it would lose whatever progress it holds.
    DebugLog::LogError("Saved preferences " + file.string() + " could not be read (" + read.error +
                       "); playing on defaults and leaving the file as it is");
    SetReadOnly("the saved preferences could not be read, so they are left as they are");
    return false;
  }

  JsonText::Members parsed = JsonText::ParseMembers(read.text);
  std::string problem;
  if (!parsed.value) {
    problem = "it is not valid JSON: " + parsed.error;
  } else if (!parsed.value->is_object()) {
    problem = "its top level is not an object";
  }
  if (problem.empty()) {
    for (const std::string& pointer : parsed.duplicateKeys)
      DebugLog::LogWarning("Saved preferences " + file.string() + ": the key at " + pointer +
                           " appears more than once; the last one is used");
    LimitedWarnings warnings("Saved preferences " + file.string() + ": ");
    for (auto& [key, entry] : parsed.value->items()) {
      Value value;
      const std::string why = Classify(entry, value);
      if (why.empty()) {
        values_.emplace(key, std::move(value));
        loaded_.emplace(key, std::move(entry));
      } else {
        warnings.Add(ShownKey(key) + " is " + why + " (" + ShownValue(entry) +
                     "); kept in the file as it is, and not used");
        unused_.emplace(key, std::move(entry));
      }
    }
    for (JsonText::Oversized& member : parsed.oversized) {
      warnings.Add(ShownKey(member.key) + " is " + member.why +
                   "; kept in the file as it is, and not used");
      unusedText_.emplace(std::move(member.key), std::move(member.text));
    }
    if (!readOnly()) RemoveStaleTemporaryFiles();
    onDisk_ = true;
    return true;
  }

  if (readOnly()) {
    DebugLog::LogError("Saved preferences " + file.string() + " are unreadable (" + problem +
                       "); playing on defaults and leaving the file as it is");
    return false;
  }
  // Keep the damaged file for inspection and start from defaults.
  std::error_code ec;
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  std::filesystem::path aside = dir_ / ("prefs.json.damaged-" + std::to_string(stamp));
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
    aside = dir_ / ("prefs.json.damaged-" + std::to_string(stamp) + "-" + std::to_string(n));
  }
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    DebugLog::LogError("Saved preferences " + file.string() + " are unreadable (" + problem +
                       ") and could not be moved aside (" + ec.message() +
                       "); starting from defaults");
  } else {
    DebugLog::LogError("Saved preferences " + file.string() + " are unreadable (" + problem +
                       "); moved aside to " + aside.string() + "; starting from defaults");
  }
  return false;
}

void PreferenceStore::RemoveStaleTemporaryFiles() const {
  // Left by runs that were killed in the middle of a save; only the copy that holds the
  // data folder gets here, so no other copy is writing one of these now.
  std::error_code ec;
  std::filesystem::directory_iterator it(dir_, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name == "prefs.json.tmp" || name.rfind("prefs.json.tmp-", 0) == 0) {
      std::error_code removeError;
      std::filesystem::remove(it->path(), removeError);  // removes a link, not its target
    }
  }
}

std::string PreferenceStore::Serialize() const {
  // Each value's text in key order, each insertion logarithmic: a save is linear in the
  // store's size. Kept values go over the game's ones; those kept as text, as they were.
  // Text that is not UTF-8 (a file or scene name from the system) is written with
  // replacement characters rather than failing the save.
  const auto text = [](const nlohmann::json& value) {
    const std::string flat = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string indented;
    indented.reserve(flat.size());
    for (char c : flat) {
      indented += c;
      if (c == '\n') indented += "  ";
    }
    return indented;
  };
  std::map<std::string, std::string> texts;
  for (const auto& [key, value] : values_)
    texts[key] = text(ToJson(value));
  for (const auto& [key, raw] : unused_)
    texts[key] = text(raw);
  for (const auto& [key, raw] : unusedText_)
    texts[key] = raw;
  if (texts.empty()) return "{}\n";
  std::string out = "{\n";
  for (const auto& [key, value] : texts) {
    if (out.size() > 2) out += ",\n";
    out += "  ";
    out += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out += ": ";
    out += value;
  }
  out += "\n}\n";
  return out;
}

bool PreferenceStore::Save() {
  if (dir_.empty()) {
    dirty_ = false;
    return true;
  }
  if (readOnly()) {
    if (!readOnlyLogged_) {
      readOnlyLogged_ = true;
      DebugLog::LogWarning("Preferences are not saved: " + readOnlyReason_);
    }
    return false;
  }
  // The file already holds exactly this store: nothing to write.
  if (!dirty_ && onDisk_) return true;
  const std::string text = Serialize();

  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  const std::filesystem::path file = filePath();
  // A store that is a link (into a synced folder, say) is replaced where it points.
  std::filesystem::path target = file;
  if (std::filesystem::is_symlink(file, ec)) {
    if (!std::filesystem::exists(file, ec)) {
      DebugLog::LogError("Couldn't save preferences: " + file.string() +
                         " is a link to a place that is not there; the link is left alone");
      return false;
    }
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, ec);
    if (!ec) target = resolved;
  }
  std::filesystem::path temp;
  std::string error;
  const int fd = CreateTemporaryFile(target, temp, error);
  if (fd < 0) {
    DebugLog::LogError("Couldn't save preferences to " + temp.string() + ": " + error);
    return false;
  }
  if (!WriteAllAndClose(fd, text, true, error)) {
    DebugLog::LogError("Couldn't save preferences to " + temp.string() + ": " + error);
    std::filesystem::remove(temp, ec);
    return false;
  }
  if (g_beforeRename) g_beforeRename(temp);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    DebugLog::LogError("Couldn't replace " + target.string() + ": " + std::strerror(errno));
    std::filesystem::remove(temp, ec);
    return false;
  }
  SyncDirectory(target.parent_path());
  dirty_ = false;
  onDisk_ = true;
  if (onSaved_) onSaved_();
  return true;
}

bool PreferenceStore::Rewrite() {
  onDisk_ = false;
  return Save();
}

bool PreferenceStore::SaveIfDirty() {
  return dirty_ ? Save() : true;
}

bool PreferenceStore::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

void PreferenceStore::Forget(const std::string& key) {
  if (values_.erase(key) + unused_.erase(key) + unusedText_.erase(key) != 0) dirty_ = true;
  loaded_.erase(key);
}

void PreferenceStore::DeleteKey(const std::string& key) {
  Forget(key);
}

void PreferenceStore::DeleteAll() {
  if (!values_.empty() || !unused_.empty() || !unusedText_.empty()) dirty_ = true;
  values_.clear();
  unused_.clear();
  unusedText_.clear();
  loaded_.clear();
}

bool PreferenceStore::KeepMismatched(const std::string& key, const char* wanted) const {
  // Only the file's own values: one the game set in this run is its to change.
  const auto file = loaded_.find(key);
  const auto value = values_.find(key);
  if (file == loaded_.end() || value == values_.end() || unused_.count(key)) return false;
  DebugLog::LogWarning("Saved preferences " + filePath().string() + ": " + ShownKey(key) +
                       " holds " + TypeName(value->second) + " (" + ShownValue(file->second) +
                       "), not " + wanted +
                       "; kept in the file as it is, and the game uses its default");
  unused_.emplace(key, file->second);
  return true;
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const int* i = std::get_if<int>(&it->second)) return *i;
  KeepMismatched(key, "an int");
  return defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const float* f = std::get_if<float>(&it->second)) return *f;
  if (const int* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
  KeepMismatched(key, "a float");
  return defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
  KeepMismatched(key, "a string");
  return defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  if (auto it = values_.find(key); it != values_.end() && !std::holds_alternative<int>(it->second))
    KeepMismatched(key, "an int");
  Put(key, Value(value));
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
  if (auto it = values_.find(key);
      it != values_.end() && std::holds_alternative<std::string>(it->second))
    KeepMismatched(key, "a float");
  Put(key, Value(value));
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  if (auto it = values_.find(key);
      it != values_.end() && !std::holds_alternative<std::string>(it->second))
    KeepMismatched(key, "a string");
  Put(key, Value(value));
}

void PreferenceStore::Put(const std::string& key, Value value) {
  // The same value again changes nothing and needs no write.
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = std::move(value);
  loaded_.erase(key);
  dirty_ = true;
}

void PreferenceStore::SetBeforeRenameHookForTests(SaveHook hook) {
  g_beforeRename = hook;
}

}  // namespace platform
