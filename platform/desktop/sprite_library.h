#pragma once
// Interface sprites by name: PNG files from the sprite folders become GL textures; a name
// with no file keeps the look drawn from its name (see SpriteLook).

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/frame/sprite_source.h"

namespace platform::desktop {

class SpriteLibrary final : public SpriteSource {
 public:
  SpriteLibrary() = default;
  ~SpriteLibrary() override;
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  // Folders searched for `<name>.png`, in order.
  void AddFolder(std::filesystem::path folder);
  // Needs the GL context; a file that cannot be read is logged once and drawn by name.
  SpriteLook Find(const std::string& name) override;

 private:
  std::vector<std::filesystem::path> folders_;
  std::unordered_map<std::string, SpriteLook> cache_;
};

}  // namespace platform::desktop
