#pragma once
// Persistent int, float and string values by key, written as human-readable JSON
// (`prefs.json`) in the data directory. Save replaces the file atomically through a
// temporary file of its own, so a crash or a second writer never leaves a partial store.
// A value the store cannot use (a newer version's, a damaged one, one nested past the
// reader's depth or a number past a double's range) is logged and kept in the file as it
// was, and so is a value the game reads or sets as another type than the file holds; only
// a file that is not JSON at all is moved aside (never deleted). A file that exists but
// cannot be read, or a link to a place that is not there, is left alone and nothing is
// saved.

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
  // damaged (it is then moved aside and the store is empty) or could not be read, or is a
  // link to nothing (the store is then empty and read-only, so the file is never
  // overwritten).
  bool Load();
  // Writes the whole store, in time linear in its size; returns false (logged) when the
  // file could not be written or the store is read-only. A store file that is a symbolic
  // link is replaced where the link points, so the link stays. Nothing is written when the
  // file holds this store already (read by Load or written by Save, and nothing changed
  // since: setting a key to the value it has is no change).
  bool Save();
  // Writes the whole store even when the file holds it already (the last save before the
  // process ends, which must leave the file in place whatever happened to it meanwhile).
  bool Rewrite();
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

  // A value from the file of another type than asked for is logged (once per key), the
  // default is returned, and the file's value is kept (an int serves as a float).
  const std::map<std::string, Value>& values() const { return values_; }
  // Values read from the file that are not an int, a float or a string in range, or that
  // the game asked for as another type; written back untouched (a set of their key is
  // used in this run only) until the game deletes their key.
  const std::map<std::string, nlohmann::json>& unusedValues() const { return unused_; }
  // Values past the reader's limits, kept as the text the file holds them in.
  const std::map<std::string, std::string>& unusedTexts() const { return unusedText_; }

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
  void Put(const std::string& key, Value value);
  std::string Serialize() const;
  // Keeps the file's value of `key` when it is not of the type `wanted`; true when kept.
  bool KeepMismatched(const std::string& key, const char* wanted) const;
  void Forget(const std::string& key);

  std::filesystem::path dir_;
  std::map<std::string, Value> values_;
  // Kept values: the game's getters add those of a type they do not read.
  mutable std::map<std::string, nlohmann::json> unused_;
  std::map<std::string, std::string> unusedText_;
  // The file's values as it held them, until the game sets or deletes their key.
  std::map<std::string, nlohmann::json> loaded_;
  bool dirty_ = false;
  // The file holds exactly what the store holds (it was read or written, nothing changed).
  bool onDisk_ = false;
  std::string readOnlyReason_;
  bool readOnlyLogged_ = false;
  std::function<void()> onSaved_;
};

}  // namespace platform
