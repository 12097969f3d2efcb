#pragma once
// A linked GL program built from shader bodies written in the subset shared by desktop
// GLSL 3.30 and GLSL ES 3.00; the version line and precision are added here.

#include <string>
#include <string_view>

#include "platform/desktop/gl.h"

namespace platform::desktop {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; on failure logs the compiler output and returns false.
  bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody);
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  GLuint id() const { return program_; }
  bool valid() const { return program_ != 0; }

  // The text put in front of every shader body.
  static std::string Preamble(bool fragment);
  // Also compiles every body as GLSL ES 3.00 and logs any that falls outside it (only
  // where the driver can compile ES shaders). Returns whether checking is on.
  static bool EnableEsSubsetCheck();
  // The number of bodies that failed the check so far.
  static int esSubsetViolations();

 private:
  GLuint program_ = 0;
};

}  // namespace platform::desktop
