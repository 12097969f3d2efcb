/*
 * Prepares a world to run the game: physics layers and sounds at once, then builders for the boot
 * and start-up scenes and a loader for level files. The builders and the loader are only stored
 * here and run later, when the world needs a scene. Those that read content therefore capture the
 * folder by value, as the parameter is gone by then.
 */
#include "content/game_scenes.h"

#include <memory>

#include "content/content_directory.h"
#include "content/game_physics.h"
#include "content/level_file.h"
#include "content/level_scene_builder.h"
#include "content/level_source.h"
#include "content/prefabs/policies_pop_up_prefab.h"
#include "game/core/keep_first_instance.h"
#include "game/core/level_container.h"
#include "game/core/load_system.h"
#include "game/core/loader.h"
#include "game/core/settings.h"
#include "game/services/level_length_timer.h"
#include "game/services/my_ads_manager.h"
#include "game/services/my_analytics_manager.h"
#include "game/services/my_policies_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"

namespace content {
void RegisterGameScenes(platform::World& world, std::filesystem::path contentDir) {
  SetUpGamePhysics(world);
  // An explicit folder wins over the search. If both come up empty the error is logged and
  // registration still goes on, with only the sound clips skipped.
  if (contentDir.empty()) contentDir = ContentDirectory();
  if (contentDir.empty())
    platform::DebugLog::LogError(
        "Content: no content folder found (set ARCHERY_CONTENT_DIR to the folder holding "
        "levels/levels.json)");
  // The game's sounds, and the stored sound switch (off mutes the mixer from the start).
  if (!contentDir.empty()) world.GetSystem<platform::Audio>().LoadClipsIn(contentDir / "sounds");
  // With nothing stored the default of 1 leaves sound on; any stored value other than 1 mutes it.
  world.GetSystem<platform::Audio>().SetMuted(world.prefs().GetInt(Settings::SOUND, 1) != 1);

  world.RegisterScene(0, kBootScenePath, [](platform::World& w, platform::Scene&) {
    w.CreateGameObject("Loader")->AddComponent<Loader>();
    platform::GameObject* analytics = w.CreateGameObject("Analytics");
    analytics->AddComponent<Vantorel::Scripts::KeepFirstInstance>();
    analytics->AddComponent<Vantorel::Scripts::MyAnalytics::MyAnalyticsManager>();
    analytics->AddComponent<Vantorel::Scripts::MyAnalytics::LevelLengthTimer>();
    // The ads facade and the policies gate live as long as the run, with the analytics.
    analytics->AddComponent<Vantorel::Scripts::MyAds::MyAdsManager>();
    analytics->AddComponent<Vantorel::Scripts::MyAds::MyPoliciesManager>(
        Vantorel::Scripts::MyAds::MyPoliciesManager::Setup{PoliciesPopUpPrefab(), kPrivacyPolicyUrl,
                                                           kTermsOfUseUrl});
  });

  world.RegisterScene(1, kStartupScenePath, [contentDir](platform::World& w, platform::Scene&) {
    std::string error;
    auto container = LevelSource(contentDir).LoadList(error);
    if (!container) platform::DebugLog::LogError("Level list rejected: " + error);
    auto* loadSystem = w.CreateGameObject("LoadSystem")->AddComponent<LoadSystem>();
    // A rejected list becomes an empty container, so LoadSystem is never handed a null one.
    loadSystem->SetLevelContainer(container ? container : std::make_shared<const LevelContainer>());
  });

  world.SetSceneFileLoader(
      [contentDir](const std::string& path, std::string& error) -> platform::SceneBuilder {
        auto level = LevelSource(contentDir).LoadLevel(path, error);
        // An empty builder signals failure, and `error` is passed to LoadLevel to carry the reason
        // back to the caller.
        if (!level) return {};
        // The builder runs after this function has returned, so it must own the parsed level;
        // copies of the builder share that one read-only level.
        auto shared = std::make_shared<const LevelFile>(std::move(*level));
        return [shared](platform::World& w, platform::Scene&) { BuildLevelScene(w, *shared); };
      });
}

}  // namespace content
