#pragma once
// Label of an enemy's armour outfit.

enum class ArmorSetType { WithoutArmor = 0, LightArmor = 1, MediumArmor = 2, HeavyArmor = 3 };
