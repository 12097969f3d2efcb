/*
 * Turns JSON text into checked C++ values. Read fetches a file and hands its text to Parse, so
 * both apply the same syntax and duplicate-key rules and report failure through `error` and an
 * empty optional. The typed accessors instead throw JsonContentError with the pointer they were
 * given. A loader walks the parsed value with them, extends the pointer with Child at each step
 * down, and passes a caught error to Describe for the final text.
 */
#include "game/core/json_file.h"

#include <cmath>
#include <limits>

#include "platform/storage/json_text.h"

namespace Vantorel::Utils {

std::optional<nlohmann::json> JsonFile::Read(const std::filesystem::path& path,
                                             const std::string& shownName, std::string& error) {
  platform::JsonText::FileText file = platform::JsonText::ReadFile(path);
  if (file.problem != platform::JsonText::FileProblem::None) {
    // The file is named as the author wrote it; the resolved path only when it was found
    // to be missing, to show where the game looked.
    error = shownName + ": " +
            (file.problem == platform::JsonText::FileProblem::Missing
                 ? "the file could not be opened (looked for " + path.string() + ")"
                 : file.error);
    return std::nullopt;
  }
  return Parse(file.text, shownName, error);
}

std::optional<nlohmann::json> JsonFile::Parse(std::string_view text, const std::string& shownName,
                                              std::string& error) {
  platform::JsonText::Parsed parsed =
      platform::JsonText::Parse(text, platform::JsonText::Duplicates::Reject);
  if (!parsed.value) {
    error = shownName + ": " + parsed.error;
    return std::nullopt;
  }
  // parsed.value is a member, so without the move the return would copy the whole tree.
  return std::move(parsed.value);
}

std::string JsonFile::Describe(const std::string& shownName, const JsonContentError& e) {
  // The root's pointer is the empty string and is shown as "/", so the message still names a
  // place.
  return shownName + ": " + (e.pointer.empty() ? std::string("/") : e.pointer) + ": expected " +
         e.expected;
}

// Returns the reference it was given, so the result lives only as long as the argument.
const nlohmann::json& JsonFile::Object(const nlohmann::json& value, const std::string& pointer) {
  if (!value.is_object()) throw JsonContentError{pointer, "an object"};
  return value;
}

const nlohmann::json& JsonFile::Array(const nlohmann::json& value, const std::string& pointer) {
  if (!value.is_array()) throw JsonContentError{pointer, "an array"};
  return value;
}

const nlohmann::json& JsonFile::Member(const nlohmann::json& object, const std::string& pointer,
                                       const char* key) {
  // The value must have passed Object() first: find gives end() for other types, which would read
  // as a missing key.
  auto it = object.find(key);
  if (it == object.end()) throw JsonContentError{Child(pointer, key), "a value (it is missing)"};
  return *it;
}

std::string JsonFile::String(const nlohmann::json& value, const std::string& pointer) {
  // The type test comes first because get_ref throws the library's own exception on a non-string,
  // which a handler for JsonContentError would miss.
  if (!value.is_string() || value.get_ref<const std::string&>().empty())
    throw JsonContentError{pointer, "a non-empty string"};
  return value.get<std::string>();
}

bool JsonFile::Bool(const nlohmann::json& value, const std::string& pointer) {
  if (!value.is_boolean()) throw JsonContentError{pointer, "true or false"};
  return value.get<bool>();
}

int JsonFile::Int(const nlohmann::json& value, const std::string& pointer) {
  // 3.0 is parsed as a floating-point number, so it is refused here although its value is whole.
  if (!value.is_number_integer()) throw JsonContentError{pointer, "a whole number"};
  // Read in the type it was parsed as: a large unsigned value must not wrap negative.
  const bool inRange = value.is_number_unsigned()
                           ? value.get<unsigned long long>() <=
                                 static_cast<unsigned long long>(std::numeric_limits<int>::max())
                           : value.get<long long>() >= std::numeric_limits<int>::min() &&
                                 value.get<long long>() <= std::numeric_limits<int>::max();
  // 3000000000 is parsed as unsigned and exceeds 2147483647, so it is refused here instead of
  // wrapping in the cast below.
  if (!inRange) throw JsonContentError{pointer, "a whole number in the range of a 32-bit int"};
  return static_cast<int>(value.get<long long>());
}

float JsonFile::Number(const nlohmann::json& value, const std::string& pointer) {
  if (!value.is_number()) throw JsonContentError{pointer, "a number"};
  const double d = value.get<double>();
  // Checked as a double, before narrowing. The limit itself passes: 1000000 is accepted, 1000000.5
  // is not.
  if (!std::isfinite(d) || std::fabs(d) > 1.0e6)
    throw JsonContentError{pointer, "a number within ±1000000"};
  return static_cast<float>(d);
}

void JsonFile::OnlyKeys(const nlohmann::json& object, const std::string& pointer,
                        std::initializer_list<const char*> allowed) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    std::string list;
    // Runs through all allowed keys even after a match, so the message can offer the full list:
    // "lvels" gives /lvels: expected one of the keys "levels".
    for (const char* key : allowed) {
      known = known || it.key() == key;
      list += list.empty() ? "" : ", ";
      list += std::string("\"") + key + "\"";
    }
    if (!known) throw JsonContentError{Child(pointer, it.key()), "one of the keys " + list};
  }
}

std::string JsonFile::Child(const std::string& pointer, const std::string& key) {
  return platform::JsonText::ChildPointer(pointer, key);
}

std::string JsonFile::Child(const std::string& pointer, size_t index) {
  // Digits hold no character that a JSON pointer escapes, so the zero-based index is appended as
  // is: "/levels" and 2 give "/levels/2".
  return pointer + "/" + std::to_string(index);
}

}  // namespace Vantorel::Utils
