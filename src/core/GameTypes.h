#pragma once
#include <cstdint>

// Enumerations shared by every subsystem of the game. Their numeric values are stored in files,
// preferences and cloud documents, so they never change.

enum class PlayMode : int32_t { Normal = 0, Editor = 1, OnlineLevel = 2 };

enum class GAMESTATE : int32_t {
    JUST_LOADED = 0,
    PREGAME_READY = 1,
    PREGAME_PROPS = 2,
    SIMULATING = 3,
    POSTGAME = 4,
    PAUSE = 5,
};

enum class SCORE_TYPE : int32_t { DAMAGE = 0, AIR = 1, FLIP = 2, BONEBREAK = 3, VEHICLE = 4, DISMEMBER = 5 };
inline constexpr int SCORE_TYPE_COUNT = 6;

enum class SHOP_TYPE : int32_t { DOLL = 0, VEHICLE = 1, KIT = 2, PROP = 3, COIN = 4, LEVEL = 5 };

// What an achievement counts; its number is the achievement's id in the catalogue's list.
enum class ACHIEVEMENT_ID : int32_t {
    COMPLETEDISMOUNT = 0,  // finished runs on built-in levels
    SCOREPOINTS = 1,       // points scored
    BREAKBONETIMES = 2,    // bones broken
    DISMEMBERPARTS = 3,    // parts torn off
    ONAIRFOR = 4,          // seconds in the air
    DOFLIPS = 5,           // flips
    BREAKVEHICLEPARTS = 6, // vehicle parts broken
    EARNCOINS = 7,         // coins earned by runs
    WATCHVIDEOSTIME = 8,   // rewarded advertisements watched to their reward
};

// The declared names, as stored keys and item identifiers spell them ("LEVEL3", "DAMAGE_Rank_Level_...").
const char* toString(GAMESTATE state);
const char* toString(SCORE_TYPE type);
const char* toString(SHOP_TYPE type);
