#pragma once
// Which sound each template makes: the cue tables that the prefab builders put on their
// objects. Game rules name the moment ("release", "struck", "break"); these tables name
// the clip (from content/sounds/) and how loud, how far and how important it is.

namespace platform {
class GameObject;
}

namespace content {

enum class ArrowSound { Common, Fire, Freeze, Explose };
enum class PropSound { Crate, Barrel, Dynamite, ArrowBox, Fire };

// The player's arrows: the bow's draw and release, the flight, and what a hit sounds like
// on flesh, on a head and on the ground (a struck object with its own "struck" cue, wood or
// metal, sounds as itself instead).
void AddArrowSounds(platform::GameObject& arrow, ArrowSound kind);
// An enemy's weapon: the shot (a gun or a bow).
void AddEnemyWeaponSounds(platform::GameObject& enemy, bool bow);
// An enemy's body: a part bursting, the fall into the ragdoll.
void AddEnemyBodySounds(platform::GameObject& enemy);
// Worn armour rings like metal when struck.
void AddArmorSounds(platform::GameObject& piece, bool giant);
// A projectile flying at the archer: its pass by the ear, and the hit.
void AddIncomingSounds(platform::GameObject& projectile, bool arrow);
void AddPropSounds(platform::GameObject& prop, PropSound kind);
// The blasts: fire and explosion, or the freezing burst.
void AddBlastSounds(platform::GameObject& blast, bool freeze);
// The archer: footsteps, jump, landing, wall run, being hit.
void AddArcherSounds(platform::GameObject& archer);
// The interface: button clicks, coins, the win and lose stingers and the music loops.
void AddInterfaceSounds(platform::GameObject& canvas);
// The bosses.
void AddCarSounds(platform::GameObject& car);
void AddHelicopterSounds(platform::GameObject& helicopter);

}  // namespace content
