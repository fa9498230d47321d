#pragma once
#include "editor/EditorMap.h"

#include <string>

namespace wdtest {

// A custom level of `saws` saws six units apart, as a player might have built it.
inline EditorMap sawLevel(const std::string& name, int saws) {
    EditorMap m(name);
    for (int i = 0; i < saws; ++i) {
        EditorObjectParameter p;
        p.id = 2;
        p.objectName = "SAW";
        p.pos = {float(i) * 6, 0};
        p.scale = {1, 1, 1};
        m.param.emplace_back(p);
    }
    return m;
}

} // namespace wdtest
