// The sounds on the templates: every cue of every template names a clip the game ships,
// every shipped clip is played by some template, and the moments a player acts or is acted
// on each have their cue.

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/prefabs/archer_prefab.h"
#include "content/prefabs/arrow_prefabs.h"
#include "content/prefabs/boss_prefabs.h"
#include "content/prefabs/enemy_prefabs.h"
#include "content/prefabs/explosion_prefabs.h"
#include "content/prefabs/level_interface_prefab.h"
#include "content/prefabs/projectile_prefabs.h"
#include "content/prefabs/prop_prefabs.h"
#include "content/prefabs/sound_cues.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_emitter.h"
#include "platform/scene/world.h"
#include "tests/game/game_run.h"

namespace {

// Instantiates every template listed in Templates() in a World and gathers the cue names and clips
// of the sound emitters in its tree through CuesOf. The clips in the sounds folder are loaded
// first, because HasClip is asked about them for each template. The check then runs both ways:
// from cue to clip inside the template loop, and from .wav file to cue after it, using the set of
// clips that the loop filled. A clip played solely by a template left out of the table is
// therefore reported as unplayed.
struct Template {
  const char* name;
  // A function rather than a finished prefab, so building the table creates no prefabs; each is
  // made when the test loop reaches its row.
  std::function<platform::Prefab()> prefab;
  std::vector<std::string> cues;  // cues it must have (somewhere in its tree)
};

content::EnemySetup Enemy(content::EnemyKind kind,
                          ArmorSetType outfit = ArmorSetType::WithoutArmor) {
  content::EnemySetup s;
  s.kind = kind;
  s.outfit = outfit;
  return s;
}

content::BossSetup Boss(content::BossKind kind) {
  content::BossSetup s;
  s.kind = kind;
  return s;
}

// The table is built once, on the first call. Cue lists are a minimum: a template may have further
// cues without failing, and the clips of those are still checked.
const std::vector<Template>& Templates() {
  static const std::vector<Template> t = {
      {"common arrow",
       [] { return content::CommonArrowPrefab(); },
       {"draw", "release", "flight", "hit_flesh", "head_shot", "hit_ground"}},
      {"fire arrow", [] { return content::FireArrowPrefab(); }, {"release", "hit_flesh"}},
      {"freeze arrow", [] { return content::FreezeArrowPrefab(); }, {"release", "hit_ground"}},
      {"explose arrow", [] { return content::ExploseArrowPrefab(); }, {"release", "hit_ground"}},
      {"gunman",
       [] { return content::EnemyPrefab(Enemy(content::EnemyKind::Gunman)); },
       {"shot", "burst", "fall", "burn", "freeze"}},
      {"armoured gunman",
       [] {
         return content::EnemyPrefab(Enemy(content::EnemyKind::Gunman, ArmorSetType::HeavyArmor));
       },
       {"shot", "struck"}},
      {"enemy archer",
       [] { return content::EnemyPrefab(Enemy(content::EnemyKind::Archer)); },
       {"shot", "burst", "fall"}},
      {"bullet", [] { return content::EnemyBulletPrefab(); }, {"pass", "hit"}},
      {"enemy arrow", [] { return content::EnemyArrowPrefab(); }, {"pass", "hit"}},
      {"crate", [] { return content::CratePrefab(); }, {"struck", "break"}},
      {"barrel", [] { return content::BarrelPrefab(); }, {"struck", "break"}},
      {"dynamite", [] { return content::DynamitePrefab(); }, {"struck", "fuse"}},
      {"fire", [] { return content::FirePrefab(); }, {"burn"}},
      {"arrow box", [] { return content::ArrowBoxPrefab(ArrowType::Fire); }, {"pickup"}},
      {"explosion", [] { return content::ExplosePrefab(); }, {"blast"}},
      {"freeze burst", [] { return content::FreezeExplosePrefab(); }, {"blast"}},
      {"archer", [] { return content::ArcherPrefab(); }, {"step", "jump", "land", "wall_run"}},
      {"giant", [] { return content::BossPrefab(Boss(content::BossKind::Giant)); }, {"struck"}},
      {"car", [] { return content::BossPrefab(Boss(content::BossKind::Car)); }, {"engine", "shot"}},
      {"helicopter",
       [] { return content::BossPrefab(Boss(content::BossKind::Helicopter)); },
       {"rotor", "shot"}},
      {"interface",
       [] { return content::LevelInterfacePrefab(); },
       {"click", "coin", "win", "lose", "music_play", "music_result"}},
  };
  return t;
}

// Sets, so a cue or clip used by several emitters in one tree counts once. Which emitter had it is
// not kept.
struct Cues {
  std::set<std::string> names;
  std::set<std::string> clips;
};

Cues CuesOf(platform::GameObject& root) {
  Cues c;
  for (auto* e : root.GetComponentsInChildren<platform::SoundEmitter>(true))
    for (const std::string& name : e->CueNames()) {
      // The names come from this same emitter, which is why the result of Cue(name) is used
      // without a null check.
      c.names.insert(name);
      c.clips.insert(e->Cue(name)->clip);
    }
  return c;
}

TEST(SoundCues, EveryTemplateHasItsMomentsAndEveryCueAShippedClip) {
  platform::World world;
  platform::Audio& audio = world.GetSystem<platform::Audio>();
  const std::filesystem::path sounds = game_test::ContentDir() / "sounds";
  const int shipped = audio.LoadClipsIn(sounds);
  // With no clips loaded, each HasClip check below would fail for the same reason, so the test
  // stops here.
  ASSERT_GT(shipped, 0);
  std::set<std::string> used;
  for (const Template& t : Templates()) {
    platform::GameObject* go = world.Instantiate(t.prefab());
    ASSERT_NE(go, nullptr) << t.name;
    const Cues c = CuesOf(*go);
    for (const std::string& cue : t.cues)
      EXPECT_TRUE(c.names.count(cue)) << t.name << " has no '" << cue << "' sound";
    for (const std::string& clip : c.clips) {
      EXPECT_TRUE(audio.HasClip(clip)) << t.name << " plays '" << clip << "', not shipped";
      // Recorded even when the check above failed, since EXPECT lets the loop go on.
      used.insert(clip);
    }
    // Removed before the next template is built, so the world holds one at a time; CuesOf has
    // already copied the strings.
    world.DestroyImmediate(go);
  }
  for (const auto& file : std::filesystem::directory_iterator(sounds)) {
    if (file.path().extension() != ".wav") continue;
    // A clip's name is its file name without the extension: "blast.wav" counts as played when some
    // cue's clip is "blast".
    EXPECT_TRUE(used.count(file.path().stem().string()))
        << file.path().filename() << " is shipped but no template plays it";
  }
}

}  // namespace
