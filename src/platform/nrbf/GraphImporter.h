#pragma once
#include <unordered_map>

#include "platform/nrbf/NrbfGraph.h"

namespace wd::nrbf {

// Copies values out of one graph into a builder. An object met twice (or in a cycle) is copied
// once and stays shared; classes equal to one the builder already has are reused.
class GraphImporter {
public:
    GraphImporter(GraphBuilder& into, const Graph& from) : into_(into), from_(from) {}
    Value copy(const Value& v);

private:
    uint32_t shell(uint32_t node);
    uint32_t classIndex(uint32_t sourceClass);

    GraphBuilder& into_;
    const Graph& from_;
    std::unordered_map<uint32_t, uint32_t> nodes_, classes_;
    std::vector<uint32_t> todo_;
};

// Whether two values hold the same thing: equal primitives (bit for bit), texts, and objects and
// arrays of the same shape whose members are the same in turn, sharing included.
bool sameValue(const Graph& a, const Value& va, const Graph& b, const Value& vb);

} // namespace wd::nrbf
