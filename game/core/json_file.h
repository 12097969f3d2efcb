#pragma once
// Reading the game's JSON data files with errors a content author can act on: the file,
// the JSON pointer of the bad value and what was expected there, or the line and column
// of a syntax error.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Utils {

// Raised by the checks below; caught by the loaders and turned into their error text.
struct JsonContentError {
  std::string pointer;
  std::string expected;
};

class JsonFile {
 public:
  // Parses `path` (a regular file within the size limit, no NUL bytes, no duplicate
  // keys); on failure returns nothing and fills `error` ("<shownName>: ...").
  static std::optional<nlohmann::json> Read(const std::filesystem::path& path,
                                            const std::string& shownName, std::string& error);
  // The same rules for text already in memory.
  static std::optional<nlohmann::json> Parse(std::string_view text, const std::string& shownName,
                                             std::string& error);
  // "<file>: <pointer>: expected <what>"
  static std::string Describe(const std::string& shownName, const JsonContentError& e);

  // Checked access; each throws JsonContentError naming `pointer`.
  static const nlohmann::json& Object(const nlohmann::json& value, const std::string& pointer);
  static const nlohmann::json& Array(const nlohmann::json& value, const std::string& pointer);
  static const nlohmann::json& Member(const nlohmann::json& object, const std::string& pointer,
                                      const char* key);
  static std::string String(const nlohmann::json& value, const std::string& pointer);
  static bool Bool(const nlohmann::json& value, const std::string& pointer);
  static int Int(const nlohmann::json& value, const std::string& pointer);
  static float Number(const nlohmann::json& value, const std::string& pointer);
  // Rejects keys other than `allowed` (a typo must not pass silently).
  static void OnlyKeys(const nlohmann::json& object, const std::string& pointer,
                       std::initializer_list<const char*> allowed);
  static std::string Child(const std::string& pointer, const std::string& key);
  static std::string Child(const std::string& pointer, size_t index);
};

}  // namespace Vantorel::Utils
