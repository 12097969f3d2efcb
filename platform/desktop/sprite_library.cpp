/*
 * Turns sprite names into GL textures on first request and answers repeats from a cache. Find
 * walks the folders in the order they were added and stops at the first one that has the file; a
 * name without a usable file keeps the look made from its name. The cache owns the textures, so
 * the GL context must still be current when the library is destroyed.
 */
#include "platform/desktop/sprite_library.h"

#include <stb_image.h>

#include <algorithm>
#include <cctype>

#include "platform/core/debug_log.h"
#include "platform/desktop/gl.h"

namespace platform::desktop {

namespace {

unsigned LoadTexture(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  // The last argument forces four channels, so the pixels match GL_RGBA below whatever the file
  // itself holds.
  unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    DebugLog::LogWarning("interface: cannot read sprite " + file.string() + " (" +
                         (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")");
    return 0;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  stbi_image_free(pixels);
  return texture;
}

}  // namespace

SpriteLibrary::~SpriteLibrary() {
  for (auto& [name, look] : cache_) {
    if (look.texture) glDeleteTextures(1, &look.texture);
  }
}

void SpriteLibrary::AddFolder(std::filesystem::path folder) {
  folders_.push_back(std::move(folder));
}

SpriteLook SpriteLibrary::Find(const std::string& name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  SpriteLook look = SpriteLook::ForName(name);
  // Names are plain words; anything that could leave the folder is not looked up.
  const bool safe = name.find("..") == std::string::npos && name.find('/') == std::string::npos &&
                    name.find('\\') == std::string::npos;
  for (const auto& folder : folders_) {
    if (!safe) break;
    std::error_code ec;
    const std::filesystem::path file = folder / (name + ".png");
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    if (const unsigned texture = LoadTexture(file)) {
      look = SpriteLook{texture, false, 0.0f};
    }
    break;
  }
  // Misses and failed loads are cached too, so a name reaches the disk at most once. A folder
  // added later does not change names already looked up.
  cache_.emplace(name, look);
  return look;
}

}  // namespace platform::desktop
