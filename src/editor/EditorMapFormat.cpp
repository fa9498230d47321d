/*
 * Translates an EditorMap into an object graph and back, with write and read adding the step
 * between graph and bytes. The two member tables tie both directions together: build sets values
 * by index into them, and fromGraph asks for values by the same index, wherever the file itself
 * has put that member. Details that a plain copy would lose, such as a null list, a null image,
 * null entries and objects shared between slots, are carried in the map so that they can be
 * written again.
 */
#include "editor/EditorMapFormat.h"

#include <functional>

#include "editor/CustomVectorFormat.h"
#include "editor/GameLibrary.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

using namespace wd::nrbf;

namespace {

constexpr const char* kMapClass = "EditorMap";
constexpr const char* kObjectClass = "EditorObjectParameter";

// A member's index here is also its place in the type list in build, in the calls to b.set and in
// the calls to member(). Moving or adding a name means changing all of them together.
const std::array<std::string_view, 11> kMapMembers = {"time",   "mapName", "param", "dollPostion", "camPos",   "camOrthor",
                                                      "boundX", "boundY",  "image", "isInvalid",   "canUpload"};
// The same rule holds for the indexes used by make in build and by at() in fromGraph.
const std::array<std::string_view, 8> kObjectMembers = {"id",    "objectName",     "pos",  "angle", "baseScale",
                                                        "scale", "isStaticObject", "speed"};

MemberType vector2() { return gameClassMember(CustomVectorFormat::kVector2); }
MemberType vector3() { return gameClassMember(CustomVectorFormat::kVector3); }

uint32_t build(GraphBuilder& b, const EditorMap& map) {
    // The types are matched to kMapMembers by position, so the third one, the generic list,
    // belongs to "param".
    uint32_t mapClass = b.addClass(gameClass(
        kMapClass, kMapMembers,
        {MemberType::ofPrimitive(PrimitiveType::DateTime), MemberType::ofString(),
         MemberType::ofSystemClass(GenericList::className(kObjectClass, kGameLibrary)), vector2(), vector2(),
         MemberType::ofPrimitive(PrimitiveType::Single), vector2(), vector2(), MemberType::ofPrimitiveArray(PrimitiveType::Byte),
         MemberType::ofPrimitive(PrimitiveType::Boolean), MemberType::ofPrimitive(PrimitiveType::Boolean)}));
    uint32_t objectClass =
        b.addClass(gameClass(kObjectClass, kObjectMembers,
                             {MemberType::ofPrimitive(PrimitiveType::Int32), MemberType::ofString(), vector2(),
                              MemberType::ofPrimitive(PrimitiveType::Single), vector3(), vector3(),
                              MemberType::ofPrimitive(PrimitiveType::Boolean), MemberType::ofPrimitive(PrimitiveType::Int32)}));
    uint32_t listClass = GenericList::addClass(b, kObjectClass, kGameLibrary);
    uint32_t v2 = CustomVectorFormat::addClass2(b);
    uint32_t v3 = CustomVectorFormat::addClass3(b);

    uint32_t root = b.object(mapClass);
    uint32_t count = uint32_t(map.param.size());
    uint32_t items = GenericList::makeItems(b, kObjectClass, kGameLibrary, count);
    // Builds the node for one placed object. The numbers are indexes into kObjectMembers, so 3 is
    // the angle and 7 the speed.
    auto make = [&](const EditorObjectParameter& p) {
        uint32_t o = b.object(objectClass);
        b.set(o, 0, Value::ofInt32(p.id));
        b.set(o, 1, b.sharedText(p.objectName));
        b.set(o, 2, CustomVectorFormat::make(b, v2, p.pos));
        b.set(o, 3, Value::ofSingle(p.angle));
        b.set(o, 4, CustomVectorFormat::make(b, v3, p.baseScale));
        b.set(o, 5, CustomVectorFormat::make(b, v3, p.scale));
        b.set(o, 6, Value::ofBool(p.isStaticObject));
        b.set(o, 7, Value::ofInt32(p.speed));
        return o;
    };
    // Equality is passed in because a slot may be written as the same object as an earlier one
    // only while both still hold equal values. If one of them has been edited since reading, it
    // needs a node of its own.
    fillShared(b, items, map.param, map.sharedParam, make, std::equal_to<>());
    b.set(root, 0, dateTimeValue(map.time, "time"));
    b.set(root, 1, b.sharedText(map.mapName));
    // The flag matters only for an empty list. If a level was read with a null list and one object
    // has been added since, count is 1 and a real list is written although the flag is still set.
    b.set(root, 2, map.paramIsNull && count == 0 ? Value::null() : Value::ofNode(GenericList::make(b, listClass, items, count)));
    b.set(root, 3, CustomVectorFormat::make(b, v2, map.dollPostion));
    b.set(root, 4, CustomVectorFormat::make(b, v2, map.camPos));
    b.set(root, 5, Value::ofSingle(map.camOrthor));
    b.set(root, 6, CustomVectorFormat::make(b, v2, map.boundX));
    b.set(root, 7, CustomVectorFormat::make(b, v2, map.boundY));
    // A null image and an image of no bytes are different values in the file, so the empty
    // optional must not be written as an empty array.
    b.set(root, 8,
          map.image ? Value::ofNode(b.primitiveArray(PrimitiveType::Byte, map.image->data(), uint32_t(map.image->size())))
                    : Value::null());
    b.set(root, 9, Value::ofBool(map.isInvalid));
    b.set(root, 10, Value::ofBool(map.canUpload));
    return root;
}

} // namespace

Graph EditorMapFormat::toGraph(const EditorMap& map) {
    GraphBuilder b;
    return b.finish(build(b, map));
}

// The root's class is checked before any member is looked up, so a stream holding something else
// fails at once. Values are then read by name through the layouts, which makes the order of
// members in the file irrelevant.
EditorMap EditorMapFormat::fromGraph(const Graph& g) {
    uint32_t root = expectClass(g, Value::ofNode(g.root), kMapClass, "level");
    Layout<11> mapLayout(kMapMembers);
    auto member = [&](size_t i) -> const Value& { return mapLayout.get(g, root, i); };

    EditorMap map;
    map.time = asDateTime(member(0), "time");
    SharedTexts texts(g);
    map.mapName = texts.get(member(1), "mapName");
    auto items = GenericList::items(g, member(2), "param");
    // A null list and an empty list both leave param empty; this flag is the only thing that tells
    // them apart when the level is written.
    map.paramIsNull = !items;
    if (items) {
        CopyBudget budget(g);
        // The list is charged to the budget before reserve allocates room for it.
        budget.takeList(*items, 1, "param");
        Layout<8> objectLayout(kObjectMembers);
        map.param.reserve(items->size());
        SlotSharing sharing(map.sharedParam);
        for (size_t i = 0; i < items->size(); ++i) {
            const Value& item = (*items)[i];
            // The null entry keeps its place, so that param[i] matches item i. Skipping it would
            // shift the later entries and make the slot numbers used for sharing wrong.
            if (item.isNull()) {
                map.param.emplace_back();
                continue;
            }
            uint32_t o = expectObject(g, item, "param item");
            // If items 0 and 2 refer to the same node, slot 2 receives a copy of param[0] instead
            // of being decoded again. In memory the two are separate values; that they were one
            // object is kept in map.sharedParam, which sharing was given.
            if (auto first = sharing.earlier(o, uint32_t(i))) {
                map.param.push_back(map.param[*first]);
                continue;
            }
            // Positions are asked for per object, since two objects may come from class records
            // that list their members differently. They are offsets from the node's first value.
            const auto& positions = objectLayout.of(g, o);
            const Value* members = g.values.data() + g.nodes[o].first;
            auto at = [&](size_t m) -> const Value& { return members[positions[m]]; };
            EditorObjectParameter p;
            p.id = asInt32(at(0), "id");
            p.objectName = texts.get(at(1), "objectName");
            p.pos = CustomVectorFormat::read2(g, at(2), "pos");
            p.angle = asSingle(at(3), "angle");
            p.baseScale = CustomVectorFormat::read3(g, at(4), "baseScale");
            p.scale = CustomVectorFormat::read3(g, at(5), "scale");
            p.isStaticObject = asBool(at(6), "isStaticObject");
            p.speed = asInt32(at(7), "speed");
            map.param.push_back(std::move(p));
        }
    }
    map.dollPostion = CustomVectorFormat::read2(g, member(3), "dollPostion");
    map.camPos = CustomVectorFormat::read2(g, member(4), "camPos");
    map.camOrthor = asSingle(member(5), "camOrthor");
    map.boundX = CustomVectorFormat::read2(g, member(6), "boundX");
    map.boundY = CustomVectorFormat::read2(g, member(7), "boundY");
    // A new EditorMap starts with an empty image, not a null one, so null has to be set explicitly
    // in the else branch to survive a round trip.
    if (auto image = asPrimitiveArray(g, member(8), PrimitiveType::Byte, "image"))
        map.image.emplace(image->begin(), image->end());
    else map.image.reset();
    map.isInvalid = asBool(member(9), "isInvalid");
    map.canUpload = asBool(member(10), "canUpload");
    return map;
}

// Both this and toGraph go through build, so the graph and the bytes cannot drift apart in
// content.
std::string EditorMapFormat::write(const EditorMap& map) {
    return writeGameStream([&](GraphBuilder& b) { return build(b, map); });
}

EditorMap EditorMapFormat::read(std::string_view bytes) {
    return readGameStream(bytes, [](const Graph& g) { return fromGraph(g); });
}
