/*
 * Parses a level's JSON into a `LevelTemplate` with the facts about the level, and a `LevelSpec`
 * with what has to be built. The template's prefab holds both and calls `buildLevel`, which adds
 * the `Level` component and then creates decor, ground, coins, spawn points, objects and placers
 * as children of the root. Props are resolved through the registry while parsing, so an unknown
 * setting fails at load and not when the level is spawned. Positions in the spec are local to the
 * level's root.
 */
#include "content/LevelBuilder.h"

#include "content/Economy.h"
#include "content/JsonFile.h"
#include "content/LevelDecor.h"
#include "content/LevelGround.h"
#include "core/CoinIngame.h"
#include "core/GameLayers.h"
#include "core/Ground.h"
#include "core/Level.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/core/Prefab.h"
#include "platform/render/SpriteRenderer.h"
#include "props/LooseBody.h"
#include "props/PropRegistry.h"

namespace content {
namespace {

// A prop or hazard the level places, built through the type registry.
struct LevelObject {
    // Already carries the checked settings; the build step just runs it.
    wd::Prefab prefab;
    wd::Vec2 position;
    float angle = 0; // degrees about the view axis
};

// Filled once by `makeLevelTemplate` and then read by each build of the level.
struct LevelSpec {
    std::vector<GroundPiece> ground;
    std::vector<LevelObject> objects;
    std::vector<Decor> decor;
    std::vector<wd::Vec2> coins;
    wd::Vec2 noVehicleSpawn, vehicleSpawn;
    std::vector<wd::Vec2> placers;
};

// Compares with the `toString` names, so the data must spell a kind exactly as the enum prints it.
SHOP_TYPE shopType(const std::string& name, const std::string& what) {
    for (SHOP_TYPE t : {SHOP_TYPE::DOLL, SHOP_TYPE::VEHICLE, SHOP_TYPE::KIT, SHOP_TYPE::PROP, SHOP_TYPE::COIN, SHOP_TYPE::LEVEL})
        if (name == toString(t)) return t;
    throw ContentError(what + ": unknown item kind " + name);
}

// A missing list gives no points, whereas `vec2` throws for a missing member. One bad entry
// refuses the whole list.
std::vector<wd::Vec2> points(const nlohmann::json& j, const char* key, const std::string& what) {
    std::vector<wd::Vec2> out;
    for (const auto& p : j.value(key, nlohmann::json::array())) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            throw ContentError(what + ": each of \"" + key + "\" is a pair of numbers");
        out.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    return out;
}

// Builds a coin as a trigger with its picture on a separate child. The trigger's radius of 0.9 is
// half the disc's 1.8, so the touch area matches what is drawn.
void buildCoin(wd::GameObject& root, int index, wd::Vec2 at) {
    wd::GameObject* coin = wd::GameObject::create("Coin" + std::to_string(index), &root.transform());
    coin->transform().setLocalPosition(wd::Vec3(at, 0));
    coin->addComponent<wd::CircleCollider>(0.9f)->setTrigger(true);
    wd::GameObject* face = wd::GameObject::create("RenderCoin", &coin->transform());
    auto* disc = face->addComponent<wd::SpriteRenderer>();
    disc->setShape(wd::ShapeStyle::ellipse().withOutline(0.14f, wd::Color::bytes(150, 96, 16)));
    disc->setSize({1.8f, 1.8f});
    disc->color = wd::Color::bytes(245, 198, 35);
    disc->sortingOrder = 30;
    // The rim is a child of the face, so whatever moves or hides `renderCoin` takes both along;
    // order 31 puts it over the disc.
    wd::GameObject* inner = wd::GameObject::create("Rim", &face->transform());
    auto* rim = inner->addComponent<wd::SpriteRenderer>();
    rim->setShape(wd::ShapeStyle::ellipse().withOutline(0.1f, wd::Color::bytes(196, 140, 24)));
    rim->setSize({1.15f, 1.15f});
    rim->color = wd::Color::bytes(255, 222, 90);
    rim->sortingOrder = 31;
    coin->addComponent<CoinIngame>()->renderCoin.reset(face);
}

void buildLevel(wd::GameObject& root, const LevelTemplate& data, const LevelSpec& spec) {
    auto* level = root.addComponent<Level>();
    // Copies the `LevelData` part of the template into the component.
    static_cast<LevelData&>(*level) = data;
    // Each built level gets its own mission object, so a change made to it does not reach the
    // template or another build.
    if (data.specialUnlock) level->specialUnlock = std::make_shared<UnlockMission>(*data.specialUnlock);
    int n = 0;
    // Decor is given the map view's size enlarged by the overview factor, which ties it to the
    // zoomed-out view and not to the playing camera.
    for (const Decor& decor : spec.decor) buildDecor(root, decor, n++, data.mapViewCamSize * Level::kOverviewZoomOut);
    // Numbering restarts for each sort of child, giving Ground0, Ground1 and then Coin0, Coin1.
    n = 0;
    for (const GroundPiece& piece : spec.ground) buildGroundPiece(root, "Ground" + std::to_string(n++), piece);
    n = 0;
    for (const wd::Vec2& at : spec.coins) buildCoin(root, n++, at);
    // The two spawn points are empty objects that serve as positions; `level` refers to them
    // below.
    wd::GameObject* noVehicle = wd::GameObject::create("NoVehicleSpawn", &root.transform());
    noVehicle->transform().setLocalPosition(wd::Vec3(spec.noVehicleSpawn, 0));
    wd::GameObject* vehicle = wd::GameObject::create("VehicleSpawn", &root.transform());
    vehicle->transform().setLocalPosition(wd::Vec3(spec.vehicleSpawn, 0));
    level->noVehicleSpawn.reset(noVehicle);
    level->vehicleSpawn.reset(vehicle);
    for (const LevelObject& object : spec.objects) {
        // Built inside the level's own build, so its components wake with the rest of the level.
        wd::GameObject* placed = wd::GameObject::create(object.prefab.id, &root.transform());
        // Position and angle are set before the prefab builds, so the prop's components are
        // created already in place.
        placed->transform().setLocalPosition(wd::Vec3(object.position, 0));
        placed->transform().setLocalRotation(wd::rotationZ(object.angle));
        object.prefab.build(*placed);
        // Follows the build because it has to see the finished prop.
        LooseBody::attachIfLoose(*placed);
    }
    int k = 0;
    for (const wd::Vec2& at : spec.placers) {
        wd::GameObject* placer = wd::GameObject::create("PropPlacer" + std::to_string(k++), &root.transform());
        // On this layer the slot collides with neither dolls nor props, as the scene's physics
        // rules set it.
        placer->setLayer(GameLayers::PropPlacer);
        placer->transform().setLocalPosition(wd::Vec3(at, 0));
        // The trigger is 2 units wide and the frame 2.4, so the drawn edge reaches 0.2 past the
        // touch area on each side.
        placer->addComponent<wd::BoxCollider>(wd::Vec3(2, 2, 1))->setTrigger(true);
        // An empty slot: a bright frame with a plus, above everything else of the level.
        auto* sprite = placer->addComponent<wd::SpriteRenderer>();
        sprite->setShape(wd::ShapeStyle::roundedRect(0.35f).withOutline(0.16f, wd::Color::bytes(245, 166, 35)));
        sprite->color = wd::Color(1, 1, 1, 0.55f);
        sprite->setSize({2.4f, 2.4f});
        sprite->sortingOrder = 40;
        // Two bars crossing at the slot's centre, one 1.2 by 0.3 and one turned upright, make the
        // plus. Order 41 keeps them over the frame at 40.
        for (wd::Vec2 bar : {wd::Vec2(1.2f, 0.3f), wd::Vec2(0.3f, 1.2f)}) {
            wd::GameObject* plus = wd::GameObject::create("Plus", &placer->transform());
            auto* p = plus->addComponent<wd::SpriteRenderer>();
            p->setShape(wd::ShapeStyle::roundedRect(0.1f));
            p->setSize(bar);
            p->color = wd::Color::bytes(245, 166, 35);
            p->sortingOrder = 41;
        }
        placer->addComponent<PropPlacer>();
    }
}

} // namespace

std::shared_ptr<LevelTemplate> makeLevelTemplate(const nlohmann::json& j, const std::string& what) {
    auto level = std::make_shared<LevelTemplate>();
    level->levelID = int32_t(number(j, "levelID", what));
    level->levelName = text(j, "levelName", what);
    level->price = int32_t(number(j, "price", what, 0));
    level->meanScore = number(j, "meanScore", what, 100000);
    level->xBound = vec2(j, "xBound", what);
    level->yBound = vec2(j, "yBound", what);
    // The data gives x and y; z = -10 sets the camera back from the plane of the level.
    level->mapViewCamPos = wd::Vec3(vec2(j, "mapViewCamPos", what), -10);
    level->mapViewCamSize = number(j, "mapViewCamSize", what, 10);
    level->levelOrder = int32_t(number(j, "levelOrder", what, 0));
    level->picture = text(j, "picture", what, "");
    for (const auto& id : entries(j, "allowedProps")) {
        // Stricter than `number`: 3 is accepted, but 3.0 is a floating-point value in JSON and is
        // refused.
        if (!id.is_number_integer()) throw ContentError(what + ": \"allowedProps\" lists prop ids");
        level->allowedProps.push_back(id.get<int32_t>());
    }
    for (const auto& u : entries(j, "unlockItem")) {
        UnlockableByPlayShopItem item;
        const std::string type = text(u, "type", what);
        if (type != "DOLL" && type != "VEHICLE") throw ContentError(what + ": levels unlock only dolls and vehicles by play");
        // The check above leaves two possible names, so whatever is not "DOLL" here is "VEHICLE".
        item.type = type == "DOLL" ? UnlockableByPlayShopItemType::DOLL : UnlockableByPlayShopItemType::VEHICLE;
        item.id = int32_t(number(u, "id", what));
        level->unlockItem.push_back(item);
    }
    // An absent or null "specialUnlock" means the level has none, and the template's pointer stays
    // empty.
    if (auto m = j.find("specialUnlock"); m != j.end() && m->is_object()) {
        auto mission = std::make_shared<UnlockMission>();
        const std::string type = text(*m, "missionType", what);
        // Unknown names are refused first, so the last branch of the choice below stands for
        // "None" alone.
        if (type != "Score" && type != "ScoreWithVehicle" && type != "None")
            throw ContentError(what + ": unknown missionType " + type + " (Score, ScoreWithVehicle or None)");
        mission->missionType = type == "Score"              ? MissionType::Score
                               : type == "ScoreWithVehicle" ? MissionType::ScoreWithVehicle
                                                            : MissionType::None;
        mission->amount = int32_t(number(*m, "amount", what));
        mission->requireTime = int32_t(number(*m, "requireTime", what));
        mission->unlockType = shopType(text(*m, "unlockType", what), what);
        mission->unlockSID = int32_t(number(*m, "unlockSID", what));
        level->specialUnlock = mission;
    }
    auto spec = std::make_shared<LevelSpec>();
    for (const auto& piece : entries(j, "ground")) parseGroundPiece(piece, spec->ground, what);
    for (const auto& entry : entries(j, "decor")) parseDecor(entry, spec->decor, what);
    spec->coins = points(j, "coins", what);
    // Counted from the list, so it cannot disagree with the coins that are built.
    level->coinCount = int32_t(spec->coins.size());
    int index = 0;
    for (const auto& o : entries(j, "objects")) {
        const std::string type = text(o, "type", what);
        // The zero-based index goes into both the message and the prefab's id, so the third object
        // of type "Crate" at index 2 is named "Crate2".
        const std::string where = what + ": objects[" + std::to_string(index) + "]";
        LevelObject object;
        try {
            object.prefab = PropRegistry::instance().prefab(type, fields(o, "settings"), where, type + std::to_string(index));
        } catch (const PropSettingsError& e) {
            // Callers of the loader then see the same error type as for other faults in the data.
            throw ContentError(e.what());
        }
        object.position = vec2(o, "position", where);
        object.angle = number(o, "angle", where, 0);
        spec->objects.push_back(std::move(object));
        ++index;
    }
    spec->noVehicleSpawn = vec2(j, "noVehicleSpawn", what);
    spec->vehicleSpawn = vec2(j, "vehicleSpawn", what);
    spec->placers = points(j, "placers", what);
    // Capturing the shared pointer would make the template own itself and never be freed. The
    // plain pointer means a copy of the prefab must not be used after the template is gone.
    LevelTemplate* self = level.get(); // the template outlives its builder: the builder lives in it
    level->prefab = {"LEVEL" + std::to_string(level->levelID),
                     [self, spec](wd::GameObject& root) { buildLevel(root, *self, *spec); }};
    return level;
}

std::shared_ptr<LevelTemplate> loadLevelTemplate(const std::string& path, Economy* economy) {
    nlohmann::json j = readJsonFile(path);
    // Replaces `j`, so it has to happen before the scope takes its address.
    if (economy) j = economy->priced("levels", std::move(j), path);
    JsonDocumentScope scope(path, j);
    return makeLevelTemplate(j, path);
}

} // namespace content
