#pragma once
#include "props/PropRegistry.h"

// A wooden crate of dynamite that blows up when something strikes it hard.
PropTypeInfo explosiveCrateType();
// The crate's look on `root` (shared with TNT, the same crate fixed in place).
void drawDynamiteCrate(wd::GameObject& root, wd::Vec2 size);
