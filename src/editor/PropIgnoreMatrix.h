#pragma once
#include "editor/PropType.h"

// Which kinds of object may overlap in a level: a triangular table with one row per smaller kind,
// indexed from the largest kind down. Unset entries are logged and read as "may not".
class PropIgnoreMatrix {
public:
    static IgnoreBool entry(PropType kind1, PropType kind2);
    // True when the pair may overlap.
    static bool IgIgnoreTwoProp(PropType kind1, PropType kind2);
};
