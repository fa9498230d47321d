#pragma once
#include "props/PropRegistry.h"

// A red barrel standing upright that blows up when something strikes it hard.
PropTypeInfo explosiveBarrelType();
