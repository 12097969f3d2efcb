/*
 * Turns a pair of shader bodies into a linked GL program by putting a platform-specific header in
 * front of each, compiling both and linking them. An optional extra pass compiles the same bodies
 * as GLSL ES 3.00 and counts rejections across all programs, without affecting whether a build
 * succeeds. The switch and the counter are shared by the whole process, so the check has to be
 * enabled before the builds it should cover. Everything here, the destructor included, needs the
 * GL context to be current.
 */
#include "platform/desktop/shader_program.h"

#include <string>
#include <vector>

#include "platform/core/debug_log.h"

namespace platform::desktop {

namespace {

// Never reset once on; esSubsetViolations reports the running total.
bool g_checkEs = false;
int g_esViolations = 0;

// Compiles without logging; true when the source is accepted.
bool CompilesQuietly(GLenum stage, const std::string& source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // Holds up to 511 characters of the driver's message; a longer one is cut off.
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    DebugLog::LogWarning(std::string("renderer: shader outside the GLSL ES 3.00 subset: ") + log);
  }
  glDeleteShader(shader);
  return ok == GL_TRUE;
}

// Returns a shader the caller must delete, or 0 after logging the reason.
GLuint Compile(std::string_view name, GLenum stage, const std::string& source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so log.data() is a valid empty string even when the driver reports
  // no log.
  std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  DebugLog::LogError("renderer: the " +
                     std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                     " shader of '" + std::string(name) + "' does not compile: " + log.data());
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

std::string ShaderProgram::Preamble(bool fragment) {
#if defined(__ANDROID__) || defined(ARCHERY_GLES)
  // Phones: the bodies are GLSL ES 3.00 already.
  std::string text = "#version 300 es\n";
#else
  // Desktop GL 3.3 accepts the ES 3.00 bodies unchanged; precision qualifiers are
  // allowed there and have no effect.
  std::string text = "#version 330 core\n";
#endif
  // GLSL ES has no default float precision in fragment shaders, so a body without one would not
  // compile there; vertex shaders do have a default.
  if (fragment) text += "precision mediump float;\n";
  return text;
}

bool ShaderProgram::EnableEsSubsetCheck() {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  // Core profiles list extensions one by one through glGetStringi; the single combined string is
  // gone there.
  for (GLint i = 0; i < count; ++i) {
    const char* ext =
        reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (ext && std::string_view(ext) == "GL_ARB_ES3_compatibility") g_checkEs = true;
  }
  return g_checkEs;
}

int ShaderProgram::esSubsetViolations() {
  return g_esViolations;
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexBody,
                          std::string_view fragmentBody) {
  if (g_checkEs) {
    const std::string es = "#version 300 es\n";
    // Each stage counts separately, so one build can add 0, 1 or 2.
    if (!CompilesQuietly(GL_VERTEX_SHADER, es + std::string(vertexBody))) ++g_esViolations;
    if (!CompilesQuietly(GL_FRAGMENT_SHADER,
                         es + "precision mediump float;\n" + std::string(fragmentBody))) {
      ++g_esViolations;
    }
  }
  GLuint vs = Compile(name, GL_VERTEX_SHADER, Preamble(false) + std::string(vertexBody));
  // Compiled even when the vertex shader failed, so that one run logs the errors of both.
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, Preamble(true) + std::string(fragmentBody));
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them together with the program,
  // so both exits below need no further cleanup of them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof(log), nullptr, log);
    DebugLog::LogError("renderer: the program '" + std::string(name) + "' does not link: " + log);
    glDeleteProgram(program);
    return false;
  }
  // The old program goes only after the new one has linked, so a failed rebuild leaves the
  // previous one usable. Uniform locations taken from the old program do not carry over.
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

}  // namespace platform::desktop
