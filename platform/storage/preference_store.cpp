#include "platform/storage/preference_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/debug_log.h"

namespace platform {
namespace {

PreferenceStore::SaveHook g_beforeRename = nullptr;

bool WriteAllAndSync(const std::filesystem::path& path, const std::string& data,
                     std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path dataDir) : dir_(std::move(dataDir)) {}

void PreferenceStore::SetDataDirectory(std::filesystem::path dataDir) {
  dir_ = std::move(dataDir);
}

std::filesystem::path PreferenceStore::filePath() const {
  return dir_.empty() ? std::filesystem::path() : dir_ / "prefs.json";
}

bool PreferenceStore::Load() {
  values_.clear();
  dirty_ = false;
  if (dir_.empty()) return true;
  const std::filesystem::path file = filePath();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;

  std::string problem;
  std::map<std::string, Value> loaded;
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      problem = "it could not be opened";
    } else {
      std::stringstream buffer;
      buffer << in.rdbuf();
      const nlohmann::json doc = nlohmann::json::parse(buffer.str(), nullptr, false);
      if (doc.is_discarded()) {
        problem = "it is not valid JSON";
      } else if (!doc.is_object()) {
        problem = "its top level is not an object";
      } else {
        for (const auto& [key, entry] : doc.items()) {
          if (entry.is_number_integer()) {
            const auto v = entry.get<int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) {
              problem = "the value of '" + key + "' is out of the int range";
              break;
            }
            loaded[key] = static_cast<int>(v);
          } else if (entry.is_number_float()) {
            loaded[key] = entry.get<float>();
          } else if (entry.is_string()) {
            loaded[key] = entry.get<std::string>();
          } else if (entry.is_object() && entry.contains("float") && entry["float"].is_number()) {
            // Whole-number floats are written in this form so they read back as floats.
            loaded[key] = entry["float"].get<float>();
          } else {
            problem = "the value of '" + key + "' is not an int, a float or a string";
            break;
          }
        }
      }
    }
  }
  if (problem.empty()) {
    values_ = std::move(loaded);
    return true;
  }

  // Keep the damaged file for inspection and start from defaults.
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  std::filesystem::path aside = dir_ / ("prefs.json.damaged-" + std::to_string(stamp));
  for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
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

bool PreferenceStore::Save() {
  if (dir_.empty()) {
    dirty_ = false;
    return true;
  }
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) {
      doc[key] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      if (!std::isfinite(*f)) {
        doc[key] = nlohmann::ordered_json{{"float", 0.0f}};
      } else if (std::floor(*f) == *f) {
        doc[key] = nlohmann::ordered_json{{"float", *f}};
      } else {
        doc[key] = *f;
      }
    } else {
      doc[key] = std::get<std::string>(value);
    }
  }
  const std::string text = doc.dump(2) + "\n";

  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  const std::filesystem::path file = filePath();
  const std::filesystem::path temp = dir_ / "prefs.json.tmp";
  std::string error;
  if (!WriteAllAndSync(temp, text, error)) {
    DebugLog::LogError("Couldn't save preferences to " + temp.string() + ": " + error);
    std::filesystem::remove(temp, ec);
    return false;
  }
  if (g_beforeRename) g_beforeRename(temp);
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    DebugLog::LogError("Couldn't replace " + file.string() + ": " + std::strerror(errno));
    std::filesystem::remove(temp, ec);
    return false;
  }
  SyncDirectory(dir_);
  dirty_ = false;
  return true;
}

bool PreferenceStore::SaveIfDirty() {
  return dirty_ ? Save() : true;
}

bool PreferenceStore::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

void PreferenceStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) != 0) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const int* i = std::get_if<int>(&it->second)) return *i;
  return defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const float* f = std::get_if<float>(&it->second)) return *f;
  return defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
  return defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_ = true;
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  dirty_ = true;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_ = true;
}

void PreferenceStore::SetBeforeRenameHookForTests(SaveHook hook) {
  g_beforeRename = hook;
}

}  // namespace platform
