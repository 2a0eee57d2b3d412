/*
 * Turns a level index into a weapon name from a fixed list, starting the list again when levels
 * run past its end.
 */
#include "core/MinionNames.hpp"

namespace MinionNames {

// The position in the list is the level index, so inserting or removing a name renames the levels
// after it. Too many names for kBaseCount do not compile; too few leave empty names at the end.
const std::array<std::string_view, kBaseCount> namesArray = {
    "Cold Cobra", "Revolver", "044 Magnum", "Silent Shot", "Machine Gun", "Pump Gun", "M16",
    "Uzzi", "Single Boom", "Storm Gun", "Tactical Shot Gun", "Boom Launcher", "M4",
    "Thermal Sight Gun", "Ak-47", "FAS", "Sniper Rifle", "White Sight Rifle", "Russian Rifle Shot",
    "Minigun", "Heavy Machine Gun", "Rocket Launcher", "Doom Bringer", "Baretta", "AKM 7",
    "Power Gun", "Grenade Gun", "Snake Machine", "Destroyer", "Plasm Gun", "Killergun",
    "Beam Cooler", "Bullet Thucker", "Pumpkin Palooza", "SMG 3000", "String Sniper",
    "Green Grande", "Srurmgewehr", "Grease Gun", "Tomy Gun", "Mosin Nagant", "Shell Breaker",
    "Burst Buster", "M1 Carbine", "Ausf E", "AVS-36", "Double Barrel", "Magnum Basher",
    "Thompson M1", "Triple Action", "Amber Gun", "Aqua Marine", "Beam Driller", "Black Mamba",
    "Bumble Bomber", "Ember Gund", "Frost Cannon", "Green Assault", "Hornet Boomer", "Hulk Buster",
    "Neon Zapper", "Poison Nova", "Red Assault", "Red Flanker", "Slime Bomber", "Arma Gedon",
    "Bamboo Zooka", "Blue Spada", "Boom Lagoon", "Clamp Buster", "Cog Flanker", "Dragon Dogma",
    "Drill Panzer", "Ever Green", "Ex Battalion", "Ex Nova", "Frost Grappler", "Galax Maniac",
    "Glooming Emerald", "Grim Gunner", "Hornet boomer", "Hornet Strella", "Hydro Pump",
    "Kaiju Explosion", "Kraken Bomber", "Lava Explodia", "Mino Buster", "Predator Buster",
    "Raging Horn", "Raoring Tiger", "Seering Manta", "Skelletor X", "Solaire Shard", "Star Conda",
    "Symbiote Gunner", "Tenta Gamera", "Tera Toise", "Terra Forza", "Tri Gun", "Xeno Gunner",
    "Yellow Grande",
};

std::string_view BaseName(int level) {
    // The % operator keeps the sign, so the second step lifts negatives into range: -1 becomes
    // kBaseCount - 1, the last name.
    int i = ((level % kBaseCount) + kBaseCount) % kBaseCount;
    return namesArray[static_cast<std::size_t>(i)];
}

// The number counts from one and does not wrap: level 0 gives "1. Cold Cobra", and level
// kBaseCount gives that name with the number kBaseCount + 1.
std::string Term(int level) { return std::to_string(level + 1) + ". " + std::string(BaseName(level)); }

}  // namespace MinionNames
