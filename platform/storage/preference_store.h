#pragma once
// Persistent int, float and string values by key, written as human-readable JSON
// (`prefs.json`) in the data directory. Save replaces the file atomically through a
// temporary file of its own, so a crash or a second writer never leaves a partial store.
// A value the store cannot use (a newer version's, or a damaged one) is logged and kept
// in the file as it was; only a file that is not JSON at all is moved aside (never
// deleted). A file that exists but cannot be read is left alone and nothing is saved.

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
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
  // damaged (it is then moved aside and the store is empty) or could not be read (the
  // store is then empty and read-only, so the file is never overwritten).
  bool Load();
  // Writes the whole store, in time linear in its size; returns false (logged) when the
  // file could not be written or the store is read-only. A store file that is a symbolic
  // link is replaced where the link points, so the link stays.
  bool Save();
  // Saves only when something changed since the last Load or Save.
  bool SaveIfDirty();
  bool dirty() const { return dirty_; }

  // Called after every save that reached the file (a front end whose files live in memory
  // writes them through to lasting storage from here).
  void SetOnSaved(std::function<void()> callback) { onSaved_ = std::move(callback); }

  // A read-only store loads but never writes (another copy of the game holds the data
  // folder, or the file could not be read); `reason` is logged on the first save.
  void SetReadOnly(std::string reason);
  bool readOnly() const { return !readOnlyReason_.empty(); }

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
  // Values read from the file that are not an int, a float or a string in range; written
  // back untouched until the game sets or deletes their key.
  const std::map<std::string, nlohmann::json>& unusedValues() const { return unused_; }

  // Larger than any store the game writes; a larger file is not read.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  // The store of the running world (or a process-wide in-memory fallback).
  static PreferenceStore& Shared();

  // Test hook: called after the temporary file is written and synced, before the rename.
  // Throwing from it simulates a crash in the middle of a save.
  using SaveHook = void (*)(const std::filesystem::path& tempFile);
  static void SetBeforeRenameHookForTests(SaveHook hook);

 private:
  void RemoveStaleTemporaryFiles() const;
  std::string Serialize() const;

  std::filesystem::path dir_;
  std::map<std::string, Value> values_;
  std::map<std::string, nlohmann::json> unused_;
  bool dirty_ = false;
  std::string readOnlyReason_;
  bool readOnlyLogged_ = false;
  std::function<void()> onSaved_;
};

}  // namespace platform
