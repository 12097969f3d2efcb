#include "game/core/json_file.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace Vantorel::Utils {

std::optional<nlohmann::json> JsonFile::Read(const std::filesystem::path& path,
                                             const std::string& shownName, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = shownName + ": the file could not be opened (looked for " + path.string() + ")";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    // Drop the library's "[json.exception.parse_error.101] " prefix; keep line and column.
    std::string what = e.what();
    if (const size_t close = what.find("] ");
        what.rfind("[json.", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    error = shownName + ": " + what;
    return std::nullopt;
  }
}

std::string JsonFile::Describe(const std::string& shownName, const JsonContentError& e) {
  return shownName + ": " + (e.pointer.empty() ? std::string("/") : e.pointer) + ": expected " +
         e.expected;
}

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
  auto it = object.find(key);
  if (it == object.end()) throw JsonContentError{Child(pointer, key), "a value (it is missing)"};
  return *it;
}

std::string JsonFile::String(const nlohmann::json& value, const std::string& pointer) {
  if (!value.is_string() || value.get_ref<const std::string&>().empty())
    throw JsonContentError{pointer, "a non-empty string"};
  return value.get<std::string>();
}

bool JsonFile::Bool(const nlohmann::json& value, const std::string& pointer) {
  if (!value.is_boolean()) throw JsonContentError{pointer, "true or false"};
  return value.get<bool>();
}

int JsonFile::Int(const nlohmann::json& value, const std::string& pointer) {
  if (!value.is_number_integer()) throw JsonContentError{pointer, "a whole number"};
  const auto n = value.get<long long>();
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
    throw JsonContentError{pointer, "a whole number in the range of a 32-bit int"};
  return static_cast<int>(n);
}

float JsonFile::Number(const nlohmann::json& value, const std::string& pointer) {
  if (!value.is_number()) throw JsonContentError{pointer, "a number"};
  const double d = value.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > 1.0e6)
    throw JsonContentError{pointer, "a number within ±1000000"};
  return static_cast<float>(d);
}

void JsonFile::OnlyKeys(const nlohmann::json& object, const std::string& pointer,
                        std::initializer_list<const char*> allowed) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    std::string list;
    for (const char* key : allowed) {
      known = known || it.key() == key;
      list += list.empty() ? "" : ", ";
      list += std::string("\"") + key + "\"";
    }
    if (!known) throw JsonContentError{Child(pointer, it.key()), "one of the keys " + list};
  }
}

std::string JsonFile::Child(const std::string& pointer, const std::string& key) {
  // Escaped as JSON pointers require: "~" -> "~0", "/" -> "~1".
  std::string escaped;
  for (char c : key) {
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  return pointer + "/" + escaped;
}

std::string JsonFile::Child(const std::string& pointer, size_t index) {
  return pointer + "/" + std::to_string(index);
}

}  // namespace Vantorel::Utils
