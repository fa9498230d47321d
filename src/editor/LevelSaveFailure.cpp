/*
 * Sorts system error codes from a failed write into a few causes and gives each cause its message
 * for the player.
 */
#include "editor/LevelSaveFailure.h"

#include <cerrno>

LevelSaveFailure levelSaveFailureOf(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
    // EFBIG is a size limit and not a full disk, but it shares the cause because a smaller file is
    // what helps in both cases.
    case EFBIG: return LevelSaveFailure::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return LevelSaveFailure::NotAllowed;
    case ENAMETOOLONG: return LevelSaveFailure::BadName;
    default: return LevelSaveFailure::Other;
    }
}

std::string levelSaveFailureText(LevelSaveFailure failure) {
    switch (failure) {
    case LevelSaveFailure::None: return "";
    case LevelSaveFailure::DiskFull: return "Not enough free space to save the level! Free some space and save again.";
    case LevelSaveFailure::NotAllowed: return "The game may not write to its levels folder, so the level was not saved!";
    case LevelSaveFailure::BadName:
        return "This name cannot be a file name: use fewer letters, and at least one letter or digit.";
    case LevelSaveFailure::Other: return "The level could not be saved! The copy on the device is as it was.";
    }
    // Reached only by a value outside the enum; a new cause needs its own case above.
    return "";
}
