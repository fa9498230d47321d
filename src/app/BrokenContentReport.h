#pragma once
#include <string>

// Tells the player that the game's own data cannot be used: on the terminal and in the log always,
// and in a message box as well when `mayShowBox` and a display can show one (a player who started
// the game from a menu sees no terminal).
void reportBrokenContent(const std::string& message, bool mayShowBox);
