/*
 * Maps enum values to fixed names, one switch per enum. Stored keys use these spellings, so
 * changing one would cut the link to values already saved under the old name.
 */
#include "core/GameTypes.h"

const char* toString(GAMESTATE state) {
    switch (state) {
    case GAMESTATE::JUST_LOADED: return "JUST_LOADED";
    case GAMESTATE::PREGAME_READY: return "PREGAME_READY";
    case GAMESTATE::PREGAME_PROPS: return "PREGAME_PROPS";
    case GAMESTATE::SIMULATING: return "SIMULATING";
    case GAMESTATE::POSTGAME: return "POSTGAME";
    case GAMESTATE::PAUSE: return "PAUSE";
    }
    // Reached only by a number cast to the enum without a matching enumerator. With no default
    // case above, compilers can warn when a new enumerator is not handled.
    return "";
}

const char* toString(SCORE_TYPE type) {
    switch (type) {
    case SCORE_TYPE::DAMAGE: return "DAMAGE";
    case SCORE_TYPE::AIR: return "AIR";
    case SCORE_TYPE::FLIP: return "FLIP";
    case SCORE_TYPE::BONEBREAK: return "BONEBREAK";
    case SCORE_TYPE::VEHICLE: return "VEHICLE";
    case SCORE_TYPE::DISMEMBER: return "DISMEMBER";
    }
    return "";
}

const char* toString(SHOP_TYPE type) {
    switch (type) {
    case SHOP_TYPE::DOLL: return "DOLL";
    case SHOP_TYPE::VEHICLE: return "VEHICLE";
    case SHOP_TYPE::KIT: return "KIT";
    case SHOP_TYPE::PROP: return "PROP";
    case SHOP_TYPE::COIN: return "COIN";
    case SHOP_TYPE::LEVEL: return "LEVEL";
    }
    return "";
}
