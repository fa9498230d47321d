/*
 * Builds a graph as flat tables in which nodes refer to each other and to their contents by index.
 * Text and primitive bytes are appended to one shared `data` buffer, members and items to one
 * shared `values` list, and each node keeps where its run starts and how long it is. Indices stay
 * right while the tables grow, which pointers into them would not. Nodes are made first and their
 * slots filled afterwards, and `finish` hands the whole graph over.
 */
#include "platform/nrbf/NrbfGraph.h"

namespace wd::nrbf {

int ClassInfo::memberIndex(std::string_view member) const {
    for (size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == member) return int(i);
    return -1;
}

uint32_t GraphBuilder::addClass(ClassInfo info) {
    graph_.classes.push_back(std::move(info));
    return uint32_t(graph_.classes.size() - 1);
}

// Equal texts asked for here share one node. Those made directly by `uniqueString` are not entered
// in `interned_`, so they are never handed out again by this call.
uint32_t GraphBuilder::string(std::string_view text) {
    auto found = interned_.find(text);
    if (found != interned_.end()) return found->second;
    uint32_t node = uniqueString(text);
    interned_.emplace(std::string(text), node);
    return node;
}

// Makes a new node even for a text already present, for callers to whom it matters which strings
// are shared.
uint32_t GraphBuilder::uniqueString(std::string_view text) {
    Node n;
    n.kind = NodeKind::String;
    n.first = uint32_t(graph_.data.size());
    n.count = uint32_t(text.size());
    graph_.data.append(text);
    graph_.nodes.push_back(n);
    return uint32_t(graph_.nodes.size() - 1);
}

uint32_t GraphBuilder::object(uint32_t classIndex, bool valueType) {
    Node n;
    n.kind = NodeKind::Object;
    n.valueType = valueType;
    n.info = classIndex;
    n.first = uint32_t(graph_.values.size());
    // One slot per member name, so the class must already be in the graph with its names complete;
    // `classIndex` is not checked.
    n.count = uint32_t(graph_.classes[classIndex].memberNames.size());
    graph_.values.resize(graph_.values.size() + n.count);
    graph_.nodes.push_back(n);
    return uint32_t(graph_.nodes.size() - 1);
}

uint32_t GraphBuilder::primitiveArray(PrimitiveType type, const void* bytes, uint32_t count) {
    Node n;
    n.kind = NodeKind::PrimitiveArray;
    n.info = uint32_t(type);
    n.first = uint32_t(graph_.data.size());
    n.count = count;
    n.bytes = count * uint32_t(primitiveSize(type));
    // An empty array never touches `bytes`, so null is fine with a count of 0. Three elements of 4
    // bytes append 12.
    if (n.bytes) graph_.data.append(static_cast<const char*>(bytes), n.bytes);
    graph_.nodes.push_back(n);
    return uint32_t(graph_.nodes.size() - 1);
}

uint32_t GraphBuilder::array(RecordType form, MemberType element, uint32_t count) {
    ArrayInfo info;
    info.form = form;
    info.element = std::move(element);
    info.lengths = {int32_t(count)};
    graph_.arrays.push_back(std::move(info));
    Node n;
    n.kind = NodeKind::Array;
    n.info = uint32_t(graph_.arrays.size() - 1);
    n.first = uint32_t(graph_.values.size());
    n.count = count;
    // For an array of values, `bytes` holds the full length, not a size in bytes; here every item
    // has a slot, so it equals `count`.
    n.bytes = count;
    graph_.values.resize(graph_.values.size() + count);
    graph_.nodes.push_back(n);
    return uint32_t(graph_.nodes.size() - 1);
}

// Makes an array that may be longer than what it stores: a length of 100 with 3 stored adds only 3
// slots. The lengths in `info` are taken as given, so they have to agree with `length`.
uint32_t GraphBuilder::arrayLike(ArrayInfo info, uint32_t length, uint32_t stored) {
    graph_.arrays.push_back(std::move(info));
    Node n;
    n.kind = NodeKind::Array;
    n.info = uint32_t(graph_.arrays.size() - 1);
    n.first = uint32_t(graph_.values.size());
    n.count = stored;
    n.bytes = length;
    graph_.values.resize(graph_.values.size() + stored);
    graph_.nodes.push_back(n);
    return uint32_t(graph_.nodes.size() - 1);
}

// Takes bytes already in stored form. Their size comes from the view and is not checked against
// `count`.
uint32_t GraphBuilder::rawPrimitiveArray(PrimitiveType type, std::string_view bytes, uint32_t count) {
    Node n;
    n.kind = NodeKind::PrimitiveArray;
    n.info = uint32_t(type);
    n.first = uint32_t(graph_.data.size());
    n.count = count;
    n.bytes = uint32_t(bytes.size());
    graph_.data.append(bytes);
    graph_.nodes.push_back(n);
    return uint32_t(graph_.nodes.size() - 1);
}

Graph GraphBuilder::finish(uint32_t root) {
    graph_.root = root;
    // The interned indices belong to the graph being handed over and would point at nothing in the
    // next one.
    interned_.clear();
    shared_.clear();
    keepAlive_.clear();
    // A member is not moved on return by itself; without the explicit move the whole graph would
    // be copied.
    return std::move(graph_);
}

} // namespace wd::nrbf
