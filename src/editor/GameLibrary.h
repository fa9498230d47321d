#pragma once

// The library that other copies of the game name for every game class in level, replay and
// run-summary files.
inline constexpr const char* kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
