/*
 * Reads a whole file under a size limit and parses JSON text into a document, with failures
 * returned as messages. ReadFile and Parse do not call each other. Parse feeds its text to the
 * library's event parser, whose callbacks on Builder grow the tree under root_, with open_ as the
 * stack of containers not yet closed. A callback that returns false stops the parse, and its
 * message ends up in the result's error.
 */
#include "platform/storage/json_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

using nlohmann::json;

// "parse error at line L, column C" for a byte offset, counted as the library counts.
std::string PositionAt(std::string_view text, size_t offset) {
  // The offset counts bytes up to and including the one at fault. With a newline at index 1 and an
  // offset of 3, line and lineStart both become 2, so the column is 1.
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "parse error at line " + std::to_string(line) + ", column " +
         std::to_string(offset - lineStart);
}

// Builds the document from the parser's events, so that duplicate keys, depth and number
// overflow are seen where the library's own reader would pass or throw.
class Builder {
 public:
  Builder(std::string_view text, JsonText::Duplicates duplicates, int maxDepth)
      : text_(text), duplicates_(duplicates), maxDepth_(maxDepth) {}

  bool null() { return Put(json(nullptr)); }
  bool boolean(bool v) { return Put(json(v)); }
  bool number_integer(json::number_integer_t v) { return Put(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return Put(json(v)); }
  bool number_float(json::number_float_t v, const std::string&) { return Put(json(v)); }
  bool string(std::string& v) { return Put(json(std::move(v))); }
  bool binary(json::binary_t&) { return Fail("binary values are not JSON"); }

  bool start_object(size_t) { return Open(json::object()); }
  bool start_array(size_t) { return Open(json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(std::string& k) {
    json& object = *open_.back().value;
    // A key enters the object together with its value, so a hit means an earlier member had it.
    // Unless duplicates are rejected, the last value wins: {"a":1,"a":2} gives 2 and records "/a".
    if (object.contains(k)) {
      const std::string at = JsonText::ChildPointer(open_.back().pointer, k);
      if (duplicates_ == JsonText::Duplicates::Reject)
        return Fail(at + ": the key appears more than once");
      duplicateKeys_.push_back(at);
    }
    // Held until the value's event, where Place uses it; a container is placed when it opens,
    // before its own keys overwrite this.
    key_ = std::move(k);
    return true;
  }

  bool parse_error(size_t offset, const std::string& lastToken,
                   const nlohmann::detail::exception& e) {
    std::string what = e.what();
    // Drops the library's "[json.exception...] " tag from the front of the message.
    if (const size_t close = what.find("] "); what.rfind("[json.", 0) == 0 && close != what.npos)
      what = what.substr(close + 2);
    if (e.id == 406) {
      what = "a number too large to represent";
      beyondLimits_ = true;
    } else if (!lastToken.empty()) {
      // Never echo the bytes read: the path may name a file that is not ours.
      const std::string echo = "; last read: '" + lastToken + "'";
      if (const size_t at = what.find(echo); at != what.npos) what.erase(at, echo.size());
    }
    // Overflow carries no position in its text; count it from the offset.
    error_ = e.id == 406 ? PositionAt(text_, offset) + ": " + what : what;
    return false;
  }

  json TakeRoot() { return std::move(root_); }
  const std::string& error() const { return error_; }
  bool beyondLimits() const { return beyondLimits_; }
  std::vector<std::string> TakeDuplicates() { return std::move(duplicateKeys_); }

 private:
  // `value` points into the tree under root_. It stays valid because only the innermost open
  // container gains elements, so an outer array does not reallocate while a child of it is open.
  struct Open_ {
    json* value;
    std::string pointer;
  };

  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  // Places a value in the open container (or as the root) and returns where it went.
  json* Place(json&& v, std::string* pointer) {
    if (open_.empty()) {
      root_ = std::move(v);
      if (pointer) *pointer = "";
      return &root_;
    }
    Open_& top = open_.back();
    if (top.value->is_array()) {
      // The size before the append is the index the new element gets.
      if (pointer) *pointer = top.pointer + "/" + std::to_string(top.value->size());
      top.value->push_back(std::move(v));
      return &top.value->back();
    }
    if (pointer) *pointer = JsonText::ChildPointer(top.pointer, key_);
    json& slot = (*top.value)[key_];
    slot = std::move(v);
    return &slot;
  }

  bool Put(json&& v) {
    Place(std::move(v), nullptr);
    return true;
  }

  bool Open(json&& container) {
    std::string pointer;
    json* placed = Place(std::move(container), &pointer);
    // With maxDepth_ at 2, "[[[" fails at the third bracket, as open_ already holds two, and the
    // pointer is "/0/0". The container has been placed by then, but Parse does not take the root
    // of a failed run.
    if (static_cast<int>(open_.size()) >= maxDepth_) {
      beyondLimits_ = true;
      return Fail((pointer.empty() ? "/" : pointer) + ": nested deeper than " +
                  std::to_string(maxDepth_) + " levels");
    }
    open_.push_back({placed, std::move(pointer)});
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  std::string_view text_;
  JsonText::Duplicates duplicates_;
  int maxDepth_;
  bool beyondLimits_ = false;
  json root_;
  std::vector<Open_> open_;
  std::string key_;
  std::string error_;
  std::vector<std::string> duplicateKeys_;
};

}  // namespace

// Opens first and examines the descriptor afterwards, so that the checks and the reads concern the
// same file. On failure `problem` and `error` are set and the text is empty.
JsonText::FileText JsonText::ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
  FileText out;
  const std::string& name = path.native();
  // c_str() would end at an embedded NUL and name another path.
  if (name.empty() || name.find('\0') != std::string::npos) {
    out.problem = FileProblem::Unreadable;
    out.error = "the path is empty or holds a NUL character";
    return out;
  }
  // Non-blocking, so a FIFO or a device in the place of a file cannot hang the game.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    out.problem = errno == ENOENT ? FileProblem::Missing : FileProblem::Unreadable;
    out.error = errno == ENOENT
                    ? "the file does not exist"
                    : std::string("the file could not be opened (") + std::strerror(errno) + ")";
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    out.problem = FileProblem::Unreadable;
    out.error = std::string("the file could not be examined (") + std::strerror(errno) + ")";
    ::close(fd);
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.problem = FileProblem::NotAFile;
    out.error = S_ISDIR(st.st_mode) ? "it is a folder, not a file"
                                    : "it is not a regular file (a device, FIFO or socket)";
    ::close(fd);
    return out;
  }
  const auto tooLarge = [&] {
    out.problem = FileProblem::TooLarge;
    out.error = "the file is larger than the limit of " + std::to_string(maxBytes) + " bytes";
    out.text.clear();
  };
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    tooLarge();
    ::close(fd);
    return out;
  }
  // The reported size is only a first guess; the loop reads on until end of file or past the
  // limit.
  out.text.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  for (;;) {
    // The file may grow while it is read; one byte past the limit is enough to tell.
    if (got == out.text.size()) {
      if (got > maxBytes) break;
      // With a limit of 100 and 100 bytes read this grows to 101: a read of 0 then accepts the
      // file, while one more byte makes it too large.
      out.text.resize(std::min(maxBytes + 1, got + 4096));
    }
    const ssize_t n = ::read(fd, out.text.data() + got, out.text.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      out.problem = FileProblem::Unreadable;
      out.error = std::string("the file could not be read (") + std::strerror(errno) + ")";
      out.text.clear();
      ::close(fd);
      return out;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  // Cuts off the part of the buffer that was grown but not filled.
  out.text.resize(got);
  if (got > maxBytes) tooLarge();
  return out;
}

JsonText::Parsed JsonText::Parse(std::string_view text, Duplicates duplicates, int maxDepth) {
  Parsed out;
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    // PositionAt takes a count of bytes, hence one more than the index.
    out.error = PositionAt(text, nul + 1) + ": a NUL byte (never part of a JSON text)";
    return out;
  }
  Builder builder(text, duplicates, maxDepth);
  // Strict mode makes anything but whitespace after the document an error.
  const bool ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json,
                                  /*strict=*/true, /*ignore_comments=*/false);
  if (!ok) {
    out.error = builder.error();
    out.beyondLimits = builder.beyondLimits();
    if (out.error.empty()) out.error = "parse error: the text is not valid JSON";
    return out;
  }
  out.value = builder.TakeRoot();
  out.duplicateKeys = builder.TakeDuplicates();
  return out;
}

std::string JsonText::ChildPointer(const std::string& pointer, const std::string& key) {
  std::string escaped;
  escaped.reserve(key.size());
  // One pass, so the '~' of an escape is not escaped again: key "a/b~c" under "/x" gives
  // "/x/a~1b~0c".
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

}  // namespace platform
