/*
 * Turns a Replay into an NRBF object graph and back, in memory or as the bytes of a saved file.
 * Writing goes through GraphMaker, which declares the classes in a builder and then fills in the
 * objects from the root down; reading goes through fromGraph, which walks curves, then events.
 * Both directions index members by the same name tables. Things that were one object in the file
 * (texts, type objects, repeated slots, stored arguments) are tracked on both sides so that they
 * come out shared again.
 */
#include "replay/ReplayFormat.h"

#include <map>
#include <unordered_map>
#include <optional>

#include "editor/CustomVectorFormat.h"
#include "editor/GameLibrary.h"
#include "platform/nrbf/GraphImporter.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

using namespace wd::nrbf;

namespace {

constexpr const char* kReplayClass = "ReplaySystem.Models.Replay";
constexpr const char* kCurveClass = "ReplaySystem.Models.ReplayCurve";
constexpr const char* kKeyClass = "ReplaySystem.Models.ReplayKey";
constexpr const char* kEventClass = "ReplaySystem.Models.ReplayEvent";

// The order of names in these tables is the slot order: b_.set(o, 1, ...) on a curve and
// curveLayout.get(g, o, 1) both mean its type. Moving a name means changing the numbers in
// GraphMaker and fromGraph too. The k__BackingField names are those C# gives the hidden field
// behind an automatic property.
const std::array<std::string_view, 3> kReplayMembers = {"<Curves>k__BackingField", "<Events>k__BackingField",
                                                        "<Level>k__BackingField"};
const std::array<std::string_view, 4> kCurveMembers = {"<GameObjectPath>k__BackingField", "<Type>k__BackingField",
                                                       "<PropertyName>k__BackingField", "<Keys>k__BackingField"};
const std::array<std::string_view, 2> kKeyMembers = {"Time", "Value"};
const std::array<std::string_view, 4> kEventMembers = {"<Time>k__BackingField", "<GameObjectPath>k__BackingField",
                                                       "<MethodName>k__BackingField", "<MethodParameter>k__BackingField"};

// The generic list is a system class even when its elements are game classes, so the game library
// goes into the element's part of the class name.
MemberType listOf(const char* element) { return MemberType::ofSystemClass(GenericList::className(element, kGameLibrary)); }

// Builds one replay's nodes in a builder it does not own. The constructor declares the classes and
// keeps their numbers; make() then creates the objects and returns the root's number for the
// builder to finish with. The replay and the builder are held by reference and must outlive it.
class GraphMaker {
public:
    GraphMaker(const Replay& replay, GraphBuilder& b) : replay_(replay), b_(b) {
        // The class record declares the type member as the first curve written presents its value.
        bool firstTyped = false;
        // Null entries are passed over, so the first real curve decides. With no real curve the
        // member is declared as plain System.Type.
        for (const auto& c : replay.Curves)
            if (c) {
                firstTyped = !c->Type.fullName.empty();
                break;
            }
        MemberType typeMember = MemberType::ofSystemClass(firstTyped ? TypeObject::kHolderClass : "System.Type");
        replayClass_ = b_.addClass(
            gameClass(kReplayClass, kReplayMembers, {listOf(kCurveClass), listOf(kEventClass), gameClassMember("Level")}));
        curveClass_ = b_.addClass(gameClass(kCurveClass, kCurveMembers,
                                            {MemberType::ofString(), typeMember, MemberType::ofString(), listOf(kKeyClass)}));
        keyClass_ = b_.addClass(
            gameClass(kKeyClass, kKeyMembers,
                      {MemberType::ofPrimitive(PrimitiveType::Single), MemberType::ofPrimitive(PrimitiveType::Single)}));
        eventClass_ = b_.addClass(gameClass(kEventClass, kEventMembers,
                                            {MemberType::ofPrimitive(PrimitiveType::Single), MemberType::ofString(),
                                             MemberType::ofString(), MemberType::ofObject()}));
        curveList_ = GenericList::addClass(b_, kCurveClass, kGameLibrary);
        eventList_ = GenericList::addClass(b_, kEventClass, kGameLibrary);
        keyList_ = GenericList::addClass(b_, kKeyClass, kGameLibrary);
        holderClass_ = TypeObject::addClass(b_);
        vector2_ = CustomVectorFormat::addClass2(b_);
        vector3_ = CustomVectorFormat::addClass3(b_);
    }

    // The root object is created first and its three slots are set last, once the lists they point
    // to exist.
    uint32_t make() {
        uint32_t root = b_.object(replayClass_);
        uint32_t curveCount = uint32_t(replay_.Curves.size());
        uint32_t curves = GenericList::makeItems(b_, kCurveClass, kGameLibrary, curveCount);
        // The second function tells whether two slots are still equal and may be written as one
        // object. Curves are compared by sameContent because their sampler, a std::function, has
        // no equality with another one.
        fillShared(
            b_, curves, replay_.Curves, replay_.SharedCurves, [this](const ReplayCurve& c) { return curve(c); },
            [](const ReplayCurve& a, const ReplayCurve& b) { return a.sameContent(b); });
        uint32_t eventCount = uint32_t(replay_.Events.size());
        uint32_t events = GenericList::makeItems(b_, kEventClass, kGameLibrary, eventCount);
        fillShared(
            b_, events, replay_.Events, replay_.SharedEvents, [this](const ReplayEvent& e) { return event(e); },
            [](const ReplayEvent& a, const ReplayEvent& b) { return a == b; });
        // The null flag counts only while the list is empty: a replay read with a null list and
        // then given one curve is written with a real list of one.
        b_.set(root, 0, list(replay_.CurvesIsNull && curveCount == 0, curveList_, curves, curveCount));
        b_.set(root, 1, list(replay_.EventsIsNull && eventCount == 0, eventList_, events, eventCount));
        b_.set(root, 2, Value::null());
        return root;
    }

private:
    // count is passed beside the array because the array may have more slots than the list has
    // elements.
    Value list(bool null, uint32_t listClass, uint32_t items, uint32_t count) {
        return null ? Value::null() : Value::ofNode(GenericList::make(b_, listClass, items, count));
    }

    uint32_t curve(const ReplayCurve& c) {
        uint32_t o = b_.object(curveClass_);
        b_.set(o, 0, b_.sharedText(c.GameObjectPath));
        // A curve without a type is written as null, and reading a null leaves Type empty, so the
        // case survives a round trip.
        b_.set(o, 1, c.Type.fullName.empty() ? Value::null() : Value::ofNode(typeObject(c.Type)));
        b_.set(o, 2, b_.sharedText(c.PropertyName));
        uint32_t count = uint32_t(c.Keys.size());
        uint32_t items;
        if (count == 0) {
            // Every empty list of one element type shares one empty array.
            if (!emptyKeys_) emptyKeys_ = GenericList::makeItems(b_, kKeyClass, kGameLibrary, 0);
            items = *emptyKeys_;
        } else {
            items = GenericList::makeItems(b_, kKeyClass, kGameLibrary, count);
            // The slots past the keys hold zero keys: the element type is a struct.
            uint32_t capacity = GenericList::capacityFor(count);
            // The loop runs to the capacity, not the count: if 5 keys get an array of 8, slots 5
            // to 7 receive ReplayKey{} instead of staying null, which a struct slot cannot be.
            for (uint32_t i = 0; i < capacity; ++i) b_.set(items, i, key(i < count ? c.Keys[i] : ReplayKey{}));
        }
        b_.set(o, 3, list(c.KeysIsNull && count == 0, keyList_, items, count));
        return o;
    }

    // Each call makes a fresh node, even for equal keys: a struct is a value and has no identity
    // to share.
    Value key(const ReplayKey& k) {
        uint32_t node = b_.object(keyClass_, true);
        b_.set(node, 0, Value::ofSingle(k.Time));
        b_.set(node, 1, Value::ofSingle(k.Value));
        return Value::ofNode(node);
    }

    // Curves of one component kind point to one type object. The cache key holds the library as
    // well as the name, so two classes of the same name from different libraries stay apart.
    uint32_t typeObject(const TypeName& type) {
        auto found = types_.find({type.fullName.str(), type.library.str()});
        if (found != types_.end()) return found->second;
        uint32_t node = TypeObject::make(b_, holderClass_, type);
        types_.emplace(std::make_pair(type.fullName.str(), type.library.str()), node);
        return node;
    }

    uint32_t event(const ReplayEvent& e) {
        uint32_t o = b_.object(eventClass_);
        b_.set(o, 0, Value::ofSingle(e.Time));
        b_.set(o, 1, b_.sharedText(e.GameObjectPath));
        b_.set(o, 2, b_.sharedText(e.MethodName));
        b_.set(o, 3, parameter(e.MethodParameter));
        return o;
    }

    // The overload follows the kind held in the variant, so the number kind is kept: an int32_t 7
    // is written as Int32 and an int64_t 7 as Int64, and readParameter gives back the same
    // alternative.
    Value parameter(const ReplayParameter& p) {
        struct Visitor {
            GraphMaker& m;
            Value operator()(std::monostate) { return Value::null(); }
            Value operator()(bool v) { return Value::ofBool(v); }
            Value operator()(int32_t v) { return Value::ofInt32(v); }
            Value operator()(int64_t v) { return Value::ofInt64(v); }
            Value operator()(float v) { return Value::ofSingle(v); }
            Value operator()(double v) { return Value::ofDouble(v); }
            Value operator()(const wd::SharedString& v) { return m.b_.sharedText(v); }
            Value operator()(CustomVector2 v) { return CustomVectorFormat::make(m.b_, m.vector2_, v, true); }
            Value operator()(CustomVector3 v) { return CustomVectorFormat::make(m.b_, m.vector3_, v, true); }
            Value operator()(const ReplayStoredValue& v) {
                // A stored value's node number means something only in its own graph, so a value
                // with a graph must be copied through an importer, which brings its nodes into
                // this builder.
                if (!v.graph) return v.value;
                // One importer per stored graph keeps what its values share shared in the file.
                auto& importer = m.importers_[v.graph.get()];
                if (!importer) importer = std::make_unique<GraphImporter>(m.b_, *v.graph);
                return importer->copy(v.value);
            }
        };
        return std::visit(Visitor{*this}, p);
    }

    const Replay& replay_;
    GraphBuilder& b_;
    uint32_t replayClass_, curveClass_, keyClass_, eventClass_, curveList_, eventList_, keyList_, holderClass_, vector2_,
        vector3_;
    // Made when the first curve without keys is met, then reused for later ones.
    std::optional<uint32_t> emptyKeys_;
    // Keyed by address. This holds because the replay's stored values own their graphs and the
    // replay outlives this object, so an address cannot be reused meanwhile.
    std::unordered_map<const Graph*, std::unique_ptr<GraphImporter>> importers_;
    std::map<std::pair<std::string, std::string>, uint32_t> types_;
};

// Arguments of the kinds the game passes become those; any other is copied into `stored`, the
// graph of the file's stored arguments.
ReplayParameter readParameter(const Graph& g, const Value& v, SharedTexts& texts, GraphImporter& stored,
                              const std::shared_ptr<Graph>& storedGraph) {
    // The tests go from null to primitive to node, and each look into g.nodes is guarded by
    // isNode(), since only then is v.node an index.
    if (v.isNull()) return std::monostate{};
    if (v.kind == Value::Kind::Primitive) {
        switch (v.primitive) {
        case PrimitiveType::Boolean: return v.bits != 0;
        case PrimitiveType::Int32: return v.asInt32();
        case PrimitiveType::Int64: return v.asInt64();
        case PrimitiveType::Single: return v.asSingle();
        case PrimitiveType::Double: return v.asDouble();
        // Other primitives, such as Byte or Char, have no alternative of their own in
        // ReplayParameter. Widening them to Int32 would change their kind when the replay is
        // written again.
        default: return ReplayStoredValue{storedGraph, stored.copy(v)};
        }
    }
    if (v.isNode() && g.nodes[v.node].kind == NodeKind::String) return texts.get(v, "MethodParameter");
    if (v.isNode() && g.nodes[v.node].kind == NodeKind::Object) {
        const ClassInfo& cls = g.classOf(v.node);
        // The library must match too: a class that merely has a vector's name but comes from
        // elsewhere is kept as a stored value.
        bool gameVector =
            cls.library == kGameLibrary && (cls.name == CustomVectorFormat::kVector2 || cls.name == CustomVectorFormat::kVector3);
        if (gameVector && cls.name == CustomVectorFormat::kVector2) return CustomVectorFormat::read2(g, v, "MethodParameter");
        if (gameVector) return CustomVectorFormat::read3(g, v, "MethodParameter");
    }
    // What is left must be a node; a value of another kind has nothing to copy, so the read fails
    // here.
    if (!v.isNode()) throw FormatError("MethodParameter: unresolved value");
    // Arrays, enums and objects of other classes end up here.
    return ReplayStoredValue{storedGraph, stored.copy(v)};
}

} // namespace

Graph ReplayFormat::toGraph(const Replay& replay) {
    // The level is a scene object: the file always carries it as null, so a recording made in any
    // level saves.
    GraphBuilder b;
    return b.finish(GraphMaker(replay, b).make());
}

// Rebuilds a replay from a graph whose root must be a replay object. The result holds no reference
// to g: texts, keys and types become its own, and arguments of unfamiliar kinds are copied into a
// separate graph.
Replay ReplayFormat::fromGraph(const Graph& g) {
    uint32_t root = expectClass(g, Value::ofNode(g.root), kReplayClass, "replay");
    Layout<3> replayLayout(kReplayMembers);
    Layout<4> curveLayout(kCurveMembers);
    Layout<2> keyLayout(kKeyMembers);
    Layout<4> eventLayout(kEventMembers);
    Replay replay;
    SharedTexts texts(g);
    // Curves, keys and events draw on one budget, so it is their sum that is limited and not each
    // list by itself. It is charged before each reserve, so that a huge count is weighed before
    // memory is taken for it.
    CopyBudget budget(g);
    std::unordered_map<uint32_t, TypeName> types; // one type object is shared by many curves
    // Arguments of other kinds are copied into one graph of their own; the replay shares it.
    auto storedGraph = std::make_shared<Graph>();
    // Events receive storedGraph while it is still empty. The finished graph is assigned into that
    // same object at the end, after the last copy, so the pointers already handed out see the
    // filled graph; pointing storedGraph at a new object instead would leave them with the empty
    // one.
    GraphBuilder storedBuilder;
    GraphImporter stored(storedBuilder, g);
    auto curves = GenericList::items(g, replayLayout.get(g, root, 0), "Curves");
    // A null list and an empty one both give no curves; the flag is what tells them apart when
    // writing.
    replay.CurvesIsNull = !curves;
    if (curves) {
        // A curve object has four members: a real file never has more curves than a quarter of its slots.
        budget.takeList(*curves, 4, "Curves");
        replay.Curves.reserve(curves->size());
        SlotSharing sharing(replay.SharedCurves);
        for (const Value& item : *curves) {
            if (item.isNull()) {
                // The empty entry keeps later curves at their file positions, which the shared
                // slot numbers rely on.
                replay.Curves.emplace_back();
                continue;
            }
            uint32_t o = expectObject(g, item, "curve");
            // The current size is the slot about to be filled. If one object stands in slots 0 and
            // 2, then at slot 2 the size is 2 and first is 0, and slot 0 is copied. That slot
            // cannot be empty, because null items never reach this point.
            if (auto first = sharing.earlier(o, uint32_t(replay.Curves.size()))) {
                ReplayCurve copy = *replay.Curves[*first];
                budget.take(copy.Keys.size(), "Keys"); // a copy costs what reading it again would
                replay.Curves.push_back(std::move(copy));
                continue;
            }
            ReplayCurve c;
            c.GameObjectPath = texts.get(curveLayout.get(g, o, 0), "curve path");
            const Value& type = curveLayout.get(g, o, 1);
            if (!type.isNull()) {
                // Looked up by node number, so a type object used by many curves is read once.
                // Null was ruled out above, which is why the result of read is unwrapped with
                // value().
                auto known = types.find(type.node);
                if (known == types.end())
                    known = types.emplace(type.node, TypeObject::read(g, type, "curve type", texts).value()).first;
                c.Type = known->second;
            }
            c.PropertyName = texts.get(curveLayout.get(g, o, 2), "curve property");
            auto keys = GenericList::items(g, curveLayout.get(g, o, 3), "Keys");
            c.KeysIsNull = !keys;
            if (keys) {
                budget.takeList(*keys, 1, "Keys");
                c.Keys.reserve(keys->size());
                // Unlike curves and events, keys have no null case: the element is a struct, so
                // each item is expected to be an object.
                for (const Value& k : *keys) {
                    uint32_t kn = expectObject(g, k, "key");
                    c.Keys.push_back(
                        {asSingle(keyLayout.get(g, kn, 0), "key Time"), asSingle(keyLayout.get(g, kn, 1), "key Value")});
                }
            }
            replay.Curves.push_back(std::move(c));
        }
    }
    auto events = GenericList::items(g, replayLayout.get(g, root, 1), "Events");
    replay.EventsIsNull = !events;
    if (events) {
        // An event has four members as a curve does, hence the same weight of 4.
        budget.takeList(*events, 4, "Events");
        replay.Events.reserve(events->size());
        // Events get their own sharing record, since slot numbers count from 0 again in this list.
        SlotSharing sharing(replay.SharedEvents);
        for (const Value& item : *events) {
            if (item.isNull()) {
                replay.Events.emplace_back();
                continue;
            }
            uint32_t o = expectObject(g, item, "event");
            if (auto first = sharing.earlier(o, uint32_t(replay.Events.size()))) {
                // Copying the event copies its pointer to the stored graph, not the graph, so a
                // stored argument remains one object for both calls.
                replay.Events.push_back(replay.Events[*first]);
                continue;
            }
            ReplayEvent e;
            e.Time = asSingle(eventLayout.get(g, o, 0), "event time");
            e.GameObjectPath = texts.get(eventLayout.get(g, o, 1), "event path");
            e.MethodName = texts.get(eventLayout.get(g, o, 2), "event method");
            // The same importer and text table serve all events, so an object or text that two
            // calls share in the file is still shared in the replay.
            e.MethodParameter = readParameter(g, eventLayout.get(g, o, 3), texts, stored, storedGraph);
            replay.Events.push_back(std::move(e));
        }
    }
    replayLayout.get(g, root, 2); // the level member must be present; a stored level is a scene object and is not kept
    *storedGraph = storedBuilder.finish(0);
    return replay;
}

// Runs GraphMaker on the builder that writeGameStream supplies, so the file holds the same objects
// toGraph would build.
std::string ReplayFormat::write(const Replay& replay) {
    return writeGameStream([&](GraphBuilder& b) { return GraphMaker(replay, b).make(); });
}

// The graph is only lent to the callback, so fromGraph must return a replay that stands on its
// own.
Replay ReplayFormat::read(std::string_view bytes) {
    return readGameStream(bytes, [](const Graph& g) { return fromGraph(g); });
}
