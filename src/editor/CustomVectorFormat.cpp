/*
 * Writes and reads vectors of two or three floats as nodes of an object graph. The class has to be
 * added to the builder first, and its id is then passed to make. Writing goes by member index and
 * so depends on the order declared in addClass2 and addClass3, while reading accepts any order
 * because component can search by name.
 */
#include "editor/CustomVectorFormat.h"

#include "editor/GameLibrary.h"
#include "platform/nrbf/NrbfMapping.h"

using namespace wd::nrbf;

namespace {

uint32_t addVectorClass(GraphBuilder& b, const char* name, std::initializer_list<const char*> members) {
    ClassInfo info;
    info.name = name;
    info.library = kGameLibrary;
    for (const char* m : members) {
        info.memberNames.emplace_back(m);
        info.memberTypes.push_back(MemberType::ofPrimitive(PrimitiveType::Single));
    }
    return b.addClass(std::move(info));
}

// Vectors are many and small: look for each component where the game's own files put it first.
float component(const Graph& g, uint32_t node, size_t usual, std::string_view name, std::string_view what) {
    const ClassInfo& cls = g.classOf(node);
    // For a class declared as Y, X, a request for X at index 0 finds Y there and falls back to the
    // search by name. The size check keeps a class with fewer members from being read past its
    // end.
    int at =
        usual < cls.memberNames.size() && std::string_view(cls.memberNames[usual]) == name ? int(usual) : cls.memberIndex(name);
    if (at < 0) throw FormatError(std::string(what) + ": vector without member " + std::string(name));
    // A node's members lie in one run of g.values: with `first` at 10, member 2 is values[12].
    const Value& v = g.values[g.nodes[node].first + uint32_t(at)];
    // No conversion is made: a value of another type, even a Double, raises an error that names
    // the field.
    if (!v.isPrimitive(PrimitiveType::Single))
        throw FormatError(std::string(what) + "." + std::string(name) + ": expected a Single");
    return v.asSingle();
}

} // namespace

uint32_t CustomVectorFormat::addClass2(GraphBuilder& b) { return addVectorClass(b, kVector2, {"X", "Y"}); }
uint32_t CustomVectorFormat::addClass3(GraphBuilder& b) { return addVectorClass(b, kVector3, {"X", "Y", "Z"}); }

Value CustomVectorFormat::make(GraphBuilder& b, uint32_t cls, CustomVector2 v, bool boxed) {
    // The flag passed on is the inverse of `boxed`, as it asks for an inline object.
    uint32_t node = b.object(cls, !boxed);
    b.set(node, 0, Value::ofSingle(v.X));
    b.set(node, 1, Value::ofSingle(v.Y));
    return Value::ofNode(node);
}

Value CustomVectorFormat::make(GraphBuilder& b, uint32_t cls, CustomVector3 v, bool boxed) {
    uint32_t node = b.object(cls, !boxed);
    b.set(node, 0, Value::ofSingle(v.X));
    b.set(node, 1, Value::ofSingle(v.Y));
    b.set(node, 2, Value::ofSingle(v.Z));
    return Value::ofNode(node);
}

CustomVector2 CustomVectorFormat::read2(const Graph& g, const Value& v, std::string_view what) {
    uint32_t node = expectObject(g, v, what);
    return {component(g, node, 0, "X", what), component(g, node, 1, "Y", what)};
}

CustomVector3 CustomVectorFormat::read3(const Graph& g, const Value& v, std::string_view what) {
    uint32_t node = expectObject(g, v, what);
    return {component(g, node, 0, "X", what), component(g, node, 1, "Y", what), component(g, node, 2, "Z", what)};
}
