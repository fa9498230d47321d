#pragma once
#include "props/PropRegistry.h"

// A loose wooden crate: a box body that the doll and vehicles knock about.
PropTypeInfo crateType();
