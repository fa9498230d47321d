/*
 * Copies values between graphs and compares them across graphs, using work lists instead of
 * recursion so that depth and cycles do no harm. Copying has two steps: `shell` makes the target
 * node and records it under its source index, then `copy` fills in the members, which may call for
 * more shells. The index maps last as long as the importer, so several `copy` calls on one
 * importer share what they have in common. `sameValue` works alike, pairing nodes first and
 * comparing their contents later.
 */
#include "platform/nrbf/GraphImporter.h"

namespace wd::nrbf {
namespace {

bool sameType(const MemberType& a, const MemberType& b) {
    return a.binaryType == b.binaryType && a.primitive == b.primitive && a.className == b.className && a.library == b.library;
}

bool sameClass(const ClassInfo& a, const ClassInfo& b) {
    if (a.name != b.name || a.library != b.library || a.typed != b.typed || a.memberNames != b.memberNames ||
        a.memberTypes.size() != b.memberTypes.size())
        return false;
    for (size_t i = 0; i < a.memberTypes.size(); ++i)
        if (!sameType(a.memberTypes[i], b.memberTypes[i])) return false;
    return true;
}

bool sameArray(const ArrayInfo& a, const ArrayInfo& b) {
    return a.form == b.form && a.arrayType == b.arrayType && sameType(a.element, b.element) && a.lengths == b.lengths &&
           a.lowerBounds == b.lowerBounds;
}

} // namespace

// Maps a class index of the source to one in the builder. The first request searches the builder's
// classes and adds a copy if none is equal; later requests come from `classes_`.
uint32_t GraphImporter::classIndex(uint32_t sourceClass) {
    auto found = classes_.find(sourceClass);
    if (found != classes_.end()) return found->second;
    const ClassInfo& info = from_.classes[sourceClass];
    const auto& existing = into_.graph().classes;
    // The size stands for "not found", and it is also the index the class gets if it is added.
    uint32_t index = uint32_t(existing.size());
    for (uint32_t i = 0; i < existing.size(); ++i)
        if (sameClass(existing[i], info)) index = i;
    if (index == existing.size()) index = into_.addClass(info);
    classes_.emplace(sourceClass, index);
    return index;
}

uint32_t GraphImporter::shell(uint32_t node) {
    auto found = nodes_.find(node);
    if (found != nodes_.end()) return found->second;
    const Node& n = from_.nodes[node];
    uint32_t copy = 0;
    switch (n.kind) {
    case NodeKind::String: copy = into_.uniqueString(from_.text(node)); break;
    case NodeKind::PrimitiveArray:
        copy = into_.rawPrimitiveArray(PrimitiveType(n.info), from_.primitiveBytes(node), n.count);
        break;
    case NodeKind::Object:
        copy = into_.object(classIndex(n.info), n.valueType);
        todo_.push_back(node);
        break;
    case NodeKind::Array:
        copy = into_.arrayLike(from_.arrays[n.info], n.bytes, n.count);
        todo_.push_back(node);
        break;
    }
    // Recorded before any member is copied, so a member that points back to its owner finds this
    // node instead of making another.
    nodes_.emplace(node, copy);
    return copy;
}

Value GraphImporter::copy(const Value& v) {
    auto one = [&](const Value& value) -> Value {
        if (value.kind == Value::Kind::Node) return Value::ofNode(shell(value.node));
        // A decimal keeps its digits as text in a string node of its own graph, so its `node`
        // means nothing in the builder and has to be replaced.
        if (value.isPrimitive(PrimitiveType::Decimal)) {
            Value d = value;
            d.node = into_.uniqueString(from_.text(value.node));
            return d;
        }
        return value; // null or a plain primitive
    };
    Value result = one(v);
    // Members are filled breadth-first, so a long chain of objects needs no deep recursion.
    while (!todo_.empty()) {
        uint32_t source = todo_.back();
        todo_.pop_back();
        // Present for every queued node, because `shell` records a node before the loop here can
        // take it.
        uint32_t target = nodes_.at(source);
        // Only stored items are copied. An array's unstored rest is carried by its length, which
        // `shell` passed on.
        auto items = from_.items(source).stored();
        for (uint32_t i = 0; i < items.size(); ++i) into_.set(target, i, one(items[i]));
    }
    return result;
}

// `same` settles nulls and primitives on the spot and only pairs nodes, leaving their contents to
// the loop below. Entering the pair before looking inside is what ends a cycle: on the second
// meeting the partner is checked and nothing is queued.
bool sameValue(const Graph& a, const Value& va, const Graph& b, const Value& vb) {
    std::unordered_map<uint32_t, uint32_t> paired;
    std::vector<std::pair<uint32_t, uint32_t>> todo;
    auto same = [&](const Value& x, const Value& y) {
        if (x.kind != y.kind) return false;
        if (x.kind == Value::Kind::Null) return true;
        if (x.kind == Value::Kind::Primitive) {
            if (x.primitive != y.primitive) return false;
            if (x.primitive == PrimitiveType::Decimal) return a.text(x.node) == b.text(y.node);
            // Comparing bits makes a NaN equal to itself and keeps 0.0 apart from -0.0.
            return x.bits == y.bits;
        }
        if (x.kind != Value::Kind::Node) return false;
        auto [at, fresh] = paired.emplace(x.node, y.node);
        if (!fresh) return at->second == y.node; // sharing must match too
        todo.emplace_back(x.node, y.node);
        return true;
    };
    if (!same(va, vb)) return false;
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        const Node& nx = a.nodes[x];
        const Node& ny = b.nodes[y];
        if (nx.kind != ny.kind || nx.valueType != ny.valueType) return false;
        switch (nx.kind) {
        case NodeKind::String:
            if (a.text(x) != b.text(y)) return false;
            continue;
        case NodeKind::PrimitiveArray:
            if (nx.info != ny.info || nx.count != ny.count || a.primitiveBytes(x) != b.primitiveBytes(y)) return false;
            continue;
        case NodeKind::Object:
            if (!sameClass(a.classes[nx.info], b.classes[ny.info])) return false;
            break;
        case NodeKind::Array:
            if (!sameArray(a.arrays[nx.info], b.arrays[ny.info])) return false;
            break;
        }
        ValueList ix = a.items(x), iy = b.items(y);
        if (ix.size() != iy.size()) return false;
        // Runs to the longer of the two stored parts. With 100 items, 3 stored on one side and 5
        // on the other, indices 0 to 4 are compared and the rest, stored in neither, is skipped.
        for (size_t i = 0; i < ix.size() && (i < ix.stored().size() || i < iy.stored().size()); ++i)
            if (!same(ix[i], iy[i])) return false;
    }
    return true;
}

} // namespace wd::nrbf
