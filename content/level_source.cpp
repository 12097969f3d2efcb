/*
 * Loads a content folder's level list, levels and variants, giving each loader both the real path
 * and the name its errors show. A level needs the variants first, so a rejected variants file
 * fails the level load too; once obtained, they are kept for later loads.
 */
#include "content/level_source.h"

#include "content/game_scenes.h"

namespace content {

std::shared_ptr<const LevelContainer> LevelSource::LoadList(std::string& error) const {
  return LevelContainer::Load(Resolve(kLevelListPath), ShownName(kLevelListPath), error);
}

std::optional<LevelFile> LevelSource::LoadLevel(const std::string& path, std::string& error) const {
  auto variants = LoadVariants(error);
  if (!variants) return std::nullopt;
  return LevelFile::Load(Resolve(path), ShownName(path), *variants, error);
}

std::shared_ptr<const Variants> LevelSource::LoadVariants(std::string& error) const {
  if (variants_) return variants_;
  const std::filesystem::path file = dir_ / Variants::kPath;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    // Shared with the game's own, which outlive every source.
    variants_ = std::shared_ptr<const Variants>(&Variants::Shipped(), [](const Variants*) {});
    return variants_;
  }
  // A rejected file leaves variants_ null, so the next call reads it again.
  variants_ = Variants::LoadShared(file, ShownName(Variants::kPath), error);
  return variants_;
}

std::string LevelSource::ShownName(const std::string& path) {
  std::string shown = std::filesystem::path(path).is_absolute() ? path : "content/" + path;
  // Messages go to a terminal: control characters from a file are shown, not sent.
  for (char& c : shown) {
    // Without the cast, a signed char makes UTF-8 bytes negative: 0xC3 would be -61, below 0x20,
    // and accented letters would turn into question marks.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return shown;
}

std::filesystem::path LevelSource::Resolve(const std::string& path) const {
  const std::filesystem::path p(path);
  return p.is_absolute() ? p : dir_ / p;
}

}  // namespace content
