#pragma once
// Persistent int, float and string values by key, written as human-readable JSON
// (`prefs.json`) in the data directory. Save replaces the file atomically, so a crash in
// the middle of a save leaves the previous contents intact. A damaged file is moved aside
// (never deleted) and the store starts from defaults.

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace platform {

class PreferenceStore {
 public:
  using Value = std::variant<int, float, std::string>;

  PreferenceStore() = default;
  // In-memory until a directory is set; Load and Save then use `dir/prefs.json`.
  explicit PreferenceStore(std::filesystem::path dataDir);

  void SetDataDirectory(std::filesystem::path dataDir);
  const std::filesystem::path& dataDirectory() const { return dir_; }
  std::filesystem::path filePath() const;

  // Reads the file; a missing file is an empty store. Returns false when the file was
  // damaged or unreadable (it is then moved aside and the store is empty).
  bool Load();
  // Writes the whole store; returns false (logged) when the file could not be written.
  bool Save();
  // Saves only when something changed since the last Load or Save.
  bool SaveIfDirty();
  bool dirty() const { return dirty_; }

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  const std::map<std::string, Value>& values() const { return values_; }

  // The store of the running world (or a process-wide in-memory fallback).
  static PreferenceStore& Shared();

  // Test hook: called after the temporary file is written and synced, before the rename.
  // Throwing from it simulates a crash in the middle of a save.
  using SaveHook = void (*)(const std::filesystem::path& tempFile);
  static void SetBeforeRenameHookForTests(SaveHook hook);

 private:
  std::filesystem::path dir_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
};

}  // namespace platform
