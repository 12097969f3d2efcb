#pragma once
// Strict reading of the JSON files the game depends on (saved state, level list, levels):
// only regular files up to a size limit, no NUL bytes, bounded nesting, numbers that fit,
// duplicate keys found, and syntax errors that give the line and column without echoing
// the file's bytes. One reader, so every file is held to the same rules.

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class JsonText {
 public:
  // Far above any level or saved store the game writes; below what would hurt to load.
  static constexpr std::size_t kMaxFileBytes = 8u << 20;
  static constexpr int kMaxDepth = 64;

  enum class FileProblem {
    None,
    Missing,     // nothing at the path
    Unreadable,  // it exists but cannot be opened or read (permissions, I/O error, bad path)
    NotAFile,    // a folder, a device, a FIFO, ...
    TooLarge,
  };
  struct FileText {
    FileProblem problem = FileProblem::None;
    std::string text;
    std::string error;  // says what is wrong, without the path
  };
  // Reads a whole regular file without blocking on FIFOs or devices.
  static FileText ReadFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxFileBytes);

  enum class Duplicates { Reject, LastWins };
  struct Parsed {
    std::optional<nlohmann::json> value;
    std::string error;  // "parse error at line L, column C: ..." or "/pointer: ..."
    // The text may be valid JSON, but it nests too deep or holds a number beyond a double.
    bool beyondLimits = false;
    // With LastWins, the JSON pointer of every key that appeared more than once.
    std::vector<std::string> duplicateKeys;
  };
  static Parsed Parse(std::string_view text, Duplicates duplicates, int maxDepth = kMaxDepth);

  // A top-level object read member by member, for a file whose values are each used or
  // kept on their own (the saved store): a member past the limits above is kept as its
  // text, as it was written. `value` is empty when the text is not a JSON object at all.
  struct Oversized {
    std::string key;
    std::string text;
    std::string why;
  };
  struct Members {
    std::optional<nlohmann::json> value;  // the members within the limits
    std::vector<Oversized> oversized;     // by key
    std::string error;
    std::vector<std::string> duplicateKeys;
  };
  static Members ParseMembers(std::string_view text);

  // "/a/b" + "c~d" -> "/a/b/c~0d" (JSON pointer escaping).
  static std::string ChildPointer(const std::string& pointer, const std::string& key);
};

}  // namespace platform
