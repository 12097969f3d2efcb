#pragma once
// Interface sprites by name: PNG files from the sprite folders become GL textures; a name
// with no file keeps a look drawn from its name (round for "circle"/"dot"/"knob", rounded
// corners for the rest), so an interface without art still looks finished.

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::desktop {

struct SpriteLook {
  unsigned texture = 0;
  bool round = false;
  float cornerRadius = 0.0f;  // reference pixels

  static SpriteLook ForName(const std::string& name);
};

class SpriteLibrary {
 public:
  SpriteLibrary() = default;
  ~SpriteLibrary();
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  // Folders searched for `<name>.png`, in order.
  void AddFolder(std::filesystem::path folder);
  // Needs the GL context; a file that cannot be read is logged once and drawn by name.
  SpriteLook Find(const std::string& name);

 private:
  std::vector<std::filesystem::path> folders_;
  std::unordered_map<std::string, SpriteLook> cache_;
};

}  // namespace platform::desktop
