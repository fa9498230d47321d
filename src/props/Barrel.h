#pragma once
#include "props/PropRegistry.h"

// A barrel lying on its side: a round body that rolls away when struck.
PropTypeInfo barrelType();
