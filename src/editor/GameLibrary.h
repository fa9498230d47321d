#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "platform/nrbf/NrbfGraph.h"

// The library that other copies of the game name for every game class in level, replay and
// run-summary files.
inline constexpr const char* kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// A class of the game library with these members, in file order.
template <size_t N>
wd::nrbf::ClassInfo gameClass(const char* name, const std::array<std::string_view, N>& members,
                              std::vector<wd::nrbf::MemberType> types) {
    wd::nrbf::ClassInfo info;
    info.name = name;
    info.library = kGameLibrary;
    for (auto m : members) info.memberNames.emplace_back(m);
    info.memberTypes = std::move(types);
    return info;
}

inline wd::nrbf::MemberType gameClassMember(const char* name) { return wd::nrbf::MemberType::ofClass(name, kGameLibrary); }
