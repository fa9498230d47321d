#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "platform/nrbf/NrbfGraph.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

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

// Which members of the game's classes are primitives, for streams written with types only where
// needed (their class records leave the member types out and store these members raw).
const wd::nrbf::KnownLayouts& gameClassLayouts();

// Reading and writing game streams with this thread's reader and writer, whose buffers are kept
// from one file to the next (buffers grown by an unusually large file are given back afterwards).
inline constexpr size_t kKeptStreamBuffers = size_t(48) << 20;

template <class Map>
auto readGameStream(std::string_view bytes, Map&& map) {
    thread_local wd::nrbf::StreamReader reader;
    struct Trim {
        ~Trim() { reader.trim(kKeptStreamBuffers); }
    } trim;
    return map(reader.read(bytes, {}, &gameClassLayouts()));
}

template <class Build>
std::string writeGameStream(Build&& build) {
    thread_local wd::nrbf::GraphBuilder builder;
    thread_local wd::nrbf::StreamWriter writer;
    struct Reset {
        ~Reset() {
            if (builder.graph().capacityBytes() > kKeptStreamBuffers) builder = {};
            else builder.reset();
        }
    } reset;
    builder.reset();
    uint32_t root = build(builder);
    return writer.write(builder.finishInPlace(root));
}
