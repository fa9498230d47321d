#pragma once
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "common/DismountData.h"
#include "editor/EditorMap.h"
#include "replay/Replay.h"

namespace nrbftest {

// Levels, replays and summaries that cover the formats' corners: empty lists, list capacities on
// both sides of a doubling, null runs above 255, shared and unique strings, every parameter kind,
// one type object shared by many curves, null types, null strings, NaN and negative zero.
struct SampleCase {
    std::string name;
    std::variant<EditorMap, Replay, DismountData> graph;
};

std::vector<SampleCase> sampleCases();
// Random levels (0 to 5,000 objects), replays and summaries from a fixed seed: texts shared and
// distinct, null entries in every list, every argument kind the game passes.
std::vector<SampleCase> randomCases(uint64_t seed);
EditorMap randomLevel(uint64_t seed, int objects);

// A replay of one call whose argument `make` builds, as our writer writes it.
std::string replayWithArgument(const std::function<wd::nrbf::Value(wd::nrbf::GraphBuilder&)>& make);
// A Decimal argument of any text.
wd::nrbf::Value decimal(wd::nrbf::GraphBuilder& b, std::string_view text);
// An object of a game class stored without member types whose members are raw Int32s.
wd::nrbf::Value untypedObject(wd::nrbf::GraphBuilder& b, const char* name,
                              std::initializer_list<std::pair<const char*, int32_t>> members);

} // namespace nrbftest
