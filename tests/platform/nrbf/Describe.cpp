/*
 * Turns a level, a replay or a dismount summary into text lines whose fields stand in a fixed
 * order, so that two graphs can be compared as strings. Each describe overload fills a Line, which
 * appends fields to a tag; lists of slots go through lines(), which calls back for one line per
 * filled slot. A replay argument held as a graph goes through value(), which walks its nodes
 * recursively. Text fields are written in hex and floats as their bits, so spaces in a name cannot
 * split a field and NaNs and negative zero stay distinct.
 */
#include "Describe.h"

#include <cstring>
#include <sstream>

namespace nrbftest {
namespace {

// The loop variable is unsigned because a byte above 0x7f would otherwise shift to a negative
// index. The bytes C3 A9 give "c3a9".
std::string hex(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        out += "0123456789abcdef"[c >> 4];
        out += "0123456789abcdef"[c & 15];
    }
    return out;
}

// The value sits in the low bytes of `bits`, so signed types are narrowed first to get their sign
// back: 0xff as SByte prints -1, where the default branch would print 255. A Decimal is the one
// type printed from its text; types without a case print as raw unsigned bits.
std::string primitive(wd::nrbf::PrimitiveType type, uint64_t bits, std::string_view decimal) {
    using wd::nrbf::PrimitiveType;
    std::string name = wd::nrbf::primitiveName(type);
    switch (type) {
    case PrimitiveType::SByte: return name + ":" + std::to_string(int8_t(bits));
    case PrimitiveType::Int16: return name + ":" + std::to_string(int16_t(bits));
    case PrimitiveType::Int32: return name + ":" + std::to_string(int32_t(bits));
    case PrimitiveType::Int64:
    case PrimitiveType::TimeSpan: return name + ":" + std::to_string(int64_t(bits));
    case PrimitiveType::Decimal: return name + ":" + std::string(decimal);
    default: return name + ":" + std::to_string(bits);
    }
}

// Any value of a graph, in the same words as the reference tool's describer of objects.
std::string value(const wd::nrbf::Graph& g, const wd::nrbf::Value& v, int depth = 0) {
    using namespace wd::nrbf;
    // Members can refer back to an enclosing object, and this bound ends such a recursion. The
    // outermost value has depth 0, so the cut comes at depth 33.
    if (depth > 32) return "deep";
    if (v.isNull()) return "null";
    // Only a Decimal looks at its node here, for its text. Other primitives are complete in
    // `bits`.
    if (v.kind == Value::Kind::Primitive)
        return primitive(v.primitive, v.bits, v.primitive == PrimitiveType::Decimal ? g.text(v.node) : "");
    const Node& n = g.nodes[v.node];
    switch (n.kind) {
    case NodeKind::String: return "str:" + hex(g.text(v.node));
    case NodeKind::Object: {
        const ClassInfo& cls = g.classOf(v.node);
        std::string out = "obj:" + cls.name + "{";
        auto members = g.items(v.node);
        // Names and values are paired by index, so both must follow the same member order.
        for (size_t i = 0; i < members.size(); ++i)
            out += (i ? ";" : "") + cls.memberNames[i] + "=" + value(g, members[i], depth + 1);
        return out + "}";
    }
    case NodeKind::Array: {
        std::string out = "arr[";
        auto items = g.items(v.node);
        for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + value(g, items[i], depth + 1);
        return out + "]";
    }
    case NodeKind::PrimitiveArray: {
        // For this kind of node `info` holds the element type, and the elements lie packed in one
        // run of bytes rather than as separate values.
        auto type = PrimitiveType(n.info);
        int size = primitiveSize(type);
        std::string_view bytes = g.primitiveBytes(v.node);
        std::string out = "arr[";
        // An element type without a positive size skips the loop and gives "arr[]".
        for (uint32_t i = 0; size > 0 && i < n.count; ++i) {
            uint64_t bits = 0;
            // Joins the bytes lowest first: 2c 01 00 00 becomes 0x12c, or 300. The cast to uint8_t
            // keeps a byte above 0x7f from being sign-extended over the higher bits.
            for (int b = 0; b < size; ++b) bits |= uint64_t(uint8_t(bytes[i * size + b])) << (8 * b);
            out += (i ? "," : "") + primitive(type, bits, "");
        }
        return out + "]";
    }
    }
    return "?";
}

// Builds one line by chaining: each call adds a space and its field, then returns the line itself.
// The order of calls is therefore the order of fields.
class Line {
public:
    explicit Line(const char* tag) { out_ << tag; }
    // The leading "x" keeps an empty string, written as "x", apart from a null one, written as
    // "-".
    Line& s(const std::string& text) {
        out_ << " x";
        for (unsigned char c : text) out_ << "0123456789abcdef"[c >> 4] << "0123456789abcdef"[c & 15];
        return *this;
    }
    Line& s(const wd::SharedString& text) { return text.isNull() ? s(std::optional<std::string>()) : s(text.str()); }
    Line& s(const std::optional<std::string>& text) {
        if (!text) {
            out_ << " -";
            return *this;
        }
        return s(*text);
    }
    // Copies the bits instead of printing a decimal, so nothing is rounded: 1.0f gives 1065353216
    // and -0.0f gives 2147483648.
    Line& f(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        out_ << ' ' << bits;
        return *this;
    }
    Line& v(CustomVector2 v) { return f(v.X).f(v.Y); }
    Line& v(CustomVector3 v) { return f(v.X).f(v.Y).f(v.Z); }
    template <class T>
    Line& n(T value) {
        out_ << ' ' << value;
        return *this;
    }
    Line& b(bool value) { return n(value ? 1 : 0); }
    std::string str() const { return out_.str() + "\n"; }

private:
    std::ostringstream out_;
};

// A list's length, "-" for a file's null list.
std::string count(bool isNull, size_t size) { return isNull && size == 0 ? "-" : std::to_string(size); }

// One line per list slot: "S k" for a slot sharing slot k's object, "N" for null, else `line`'s.
template <class T, class Describe>
void lines(std::string& text, const std::vector<std::optional<T>>& entries, const wd::nrbf::SharedSlots& shared,
           Describe&& line) {
    // Gives one entry per slot; an entry below the list's size names the slot it shares. With four
    // slots and the pair {3, 0}, slot 3 prints "S 0". Sharing is tested before null, so the slot's
    // own entry is then not looked at.
    std::vector<uint32_t> earlier = wd::nrbf::sharedSlotsOf(shared, entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (earlier[i] < entries.size()) text += Line("S").n(earlier[i]).str();
        else if (!entries[i]) text += "N\n";
        else text += line(*entries[i]);
    }
}

} // namespace

std::string describe(const EditorMap& m) {
    std::optional<std::string> image;
    // An absent image stays "-", while an empty one becomes "x".
    if (m.image) image.emplace(m.image->begin(), m.image->end());
    std::string text = Line("L")
                           .n(m.time.raw)
                           .s(m.mapName)
                           .v(m.dollPostion)
                           .v(m.camPos)
                           .f(m.camOrthor)
                           .v(m.boundX)
                           .v(m.boundY)
                           .s(image)
                           .b(m.isInvalid)
                           .b(m.canUpload)
                           .n(count(m.paramIsNull, m.param.size()))
                           .str();
    lines(text, m.param, m.sharedParam, [](const EditorObjectParameter& p) {
        return Line("O")
            .n(p.id)
            .s(p.objectName)
            .v(p.pos)
            .f(p.angle)
            .v(p.baseScale)
            .v(p.scale)
            .b(p.isStaticObject)
            .n(p.speed)
            .str();
    });
    return text;
}

std::string describe(const Replay& r) {
    // Both counts come first, so a reader knows where the curve lines end and the event lines
    // begin.
    std::string text = Line("R").n(count(r.CurvesIsNull, r.Curves.size())).n(count(r.EventsIsNull, r.Events.size())).str();
    lines(text, r.Curves, r.SharedCurves, [](const ReplayCurve& c) {
        Line line("C");
        line.s(c.GameObjectPath);
        // A curve without a type still writes two fields, which keeps the later ones in place.
        if (c.Type.fullName.empty()) line.s(std::optional<std::string>()).s(std::optional<std::string>());
        else line.s(c.Type.fullName).s(c.Type.library);
        line.s(c.PropertyName).n(count(c.KeysIsNull, c.Keys.size()));
        for (const auto& k : c.Keys) line.f(k.Time).f(k.Value);
        return line.str();
    });
    lines(text, r.Events, r.SharedEvents, [](const ReplayEvent& e) {
        Line line("E");
        line.f(e.Time).s(e.GameObjectPath).s(e.MethodName);
        // Writes a type word before the value, so an int32 2 ("i32 2") differs from an int64 2
        // ("i64 2").
        struct Visitor {
            Line& l;
            void operator()(std::monostate) { l.n("null"); }
            void operator()(bool v) { l.n("bool").b(v); }
            void operator()(int32_t v) { l.n("i32").n(v); }
            void operator()(int64_t v) { l.n("i64").n(v); }
            void operator()(float v) { l.n("f32").f(v); }
            void operator()(double v) {
                uint64_t bits;
                std::memcpy(&bits, &v, 8);
                l.n("f64").n(bits);
            }
            void operator()(const wd::SharedString& v) { l.n("str").s(v); }
            void operator()(CustomVector2 v) { l.n("v2").v(v); }
            void operator()(CustomVector3 v) { l.n("v3").v(v); }
            void operator()(const ReplayStoredValue& v) {
                // Null and most primitive values need no nodes, so an empty graph stands in when
                // the argument has none.
                static const wd::nrbf::Graph none;
                l.n("any").n(value(v.graph ? *v.graph : none, v.value));
            }
        };
        std::visit(Visitor{line}, e.MethodParameter);
        return line.str();
    });
    return text;
}

std::string describe(const DismountData& d) {
    Line line("D");
    line.n(d.Time.raw).s(d.LevelName).s(d.DollName).s(d.VehicleName).s(d.PosePrefix).n(d.PoseIndex).s(d.KitName).f(d.Score);
    // Each array is written inline after its count, since these entries get no lines of their own.
    line.n(count(d.PropNamesIsNull, d.PropNames.size()));
    for (const auto& p : d.PropNames) line.s(p);
    line.n(count(d.SpawnedIdsIsNull, d.SpawnedIds.size()));
    for (int32_t id : d.SpawnedIds) line.n(id);
    return line.str();
}

} // namespace nrbftest
