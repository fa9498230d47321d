#pragma once
#include <string>

// Why a level could not be written, as the player is told it: the editor and the level list show
// the text of the cause instead of one message for all of them.
enum class LevelSaveFailure {
    None,
    DiskFull,   // no space left, or the file would pass a size limit
    NotAllowed, // the levels folder is read-only or not the game's to write
    BadName,    // the name has no letters or digits, or makes a file name too long
    Other,      // any other fault of the file system
};

// The cause behind a system error code from writing a file.
LevelSaveFailure levelSaveFailureOf(int errorNumber);
// The message box text for a failed save.
std::string levelSaveFailureText(LevelSaveFailure failure);
