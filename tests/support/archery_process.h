#pragma once
// Runs the `archery` executable as a user would, for the tests that check the program
// itself: no display (unless under Xvfb), no content override unless asked for, output
// and exit code collected.

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ArcheryRun {
  int code = -1;       // exit code; -1 when it did not exit normally
  std::string output;  // standard output and error together
};

struct ArcheryLaunch {
  std::string args;
  // Started here when set (otherwise in the test's working folder).
  std::filesystem::path workingDir;
  // NAME=value settings for the run (ARCHERY_CONTENT_DIR=..., ...).
  std::vector<std::string> environment;
  // Under `xvfb-run` with a display of its own; the GL driver's and the X libraries' leaks
  // are not ours, so the leak checker is off there.
  bool underXvfb = false;
  // The program itself: the one this build made, unless a test installed a copy.
  std::filesystem::path program = ARCHERY_BINARY;
};

inline std::string ShellQuoted(const std::string& text) {
  std::string out(1, '\'');
  for (char c : text) {
    if (c == '\'') {
      out.append("'\\''");
    } else {
      out.push_back(c);
    }
  }
  out.push_back('\'');
  return out;
}

inline ArcheryRun RunArcheryOnce(const ArcheryLaunch& launch) {
  // Built by appending only (GCC 12 misreads chains of string + in some of these).
  std::string cmd;
  if (!launch.workingDir.empty()) {
    cmd.append("cd ").append(ShellQuoted(launch.workingDir.string())).append(" && ");
  }
  cmd.append("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u ARCHERY_CONTENT_DIR");
  // Baked meshes go to a folder of the build's own, never the user's cache.
  cmd.append(" XDG_CACHE_HOME=")
      .append(ShellQuoted(
          (std::filesystem::path(ARCHERY_BINARY).parent_path() / "test-cache").string()));
  for (const std::string& setting : launch.environment)
    cmd.append(" ").append(ShellQuoted(setting));
  if (launch.underXvfb) {
    // Tests run in parallel: each starts its search for a free display somewhere else.
    cmd.append(" ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n ")
        .append(std::to_string(100 + getpid() % 800));
  }
  cmd.append(" ").append(ShellQuoted(launch.program.string())).append(" ");
  cmd.append(launch.args).append(" 2>&1");
  ArcheryRun r;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
    r.output.append(buf.data(), n);
  const int status = ::pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline ArcheryRun RunArchery(const ArcheryLaunch& launch) {
  ArcheryRun r = RunArcheryOnce(launch);
  // Under heavy parallel load xvfb-run now and then fails to remove its own temporary
  // folder after the program ended and answers 5 in place of the program's exit code; that
  // says nothing about the program, so such a run is made again.
  for (int retry = 0;
       retry < 2 && launch.underXvfb && r.code == 5 &&
       r.output.find("problem while cleaning up temporary directory") != std::string::npos;
       ++retry) {
    r = RunArcheryOnce(launch);
  }
  return r;
}

inline ArcheryRun RunArchery(const std::string& args) {
  ArcheryLaunch launch;
  launch.args = args;
  return RunArchery(launch);
}

}  // namespace testing_support
