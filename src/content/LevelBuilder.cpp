#include "content/LevelBuilder.h"

#include "content/JsonFile.h"
#include "core/GameLayers.h"
#include "core/Ground.h"
#include "core/Level.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/core/Prefab.h"
#include "platform/render/SpriteRenderer.h"
#include "props/PropRegistry.h"

namespace content {
namespace {

struct GroundBox {
    wd::Vec2 center, size;
};

// A prop or hazard the level places, built through the type registry.
struct LevelObject {
    wd::Prefab prefab;
    wd::Vec2 position;
    float angle = 0; // degrees about the view axis
};

struct LevelSpec {
    std::vector<GroundBox> ground;
    std::vector<LevelObject> objects;
    wd::Vec2 noVehicleSpawn, vehicleSpawn;
    std::vector<wd::Vec2> placers;
};

SHOP_TYPE shopType(const std::string& name, const std::string& what) {
    for (SHOP_TYPE t : {SHOP_TYPE::DOLL, SHOP_TYPE::VEHICLE, SHOP_TYPE::KIT, SHOP_TYPE::PROP, SHOP_TYPE::COIN, SHOP_TYPE::LEVEL})
        if (name == toString(t)) return t;
    throw ContentError(what + ": unknown item kind " + name);
}

void parseGround(const nlohmann::json& piece, LevelSpec& spec, const std::string& what) {
    const std::string type = text(piece, "type", what, "box");
    if (type == "box") {
        spec.ground.push_back({vec2(piece, "center", what), vec2(piece, "size", what)});
    } else if (type == "stairs") {
        // Steps going down to the right from `top`, each a solid block `depth` deep below the top.
        const wd::Vec2 top = vec2(piece, "top", what);
        const int steps = int(number(piece, "steps", what));
        const float w = number(piece, "stepWidth", what), h = number(piece, "stepHeight", what);
        const float depth = number(piece, "depth", what);
        if (steps <= 0 || steps > 1000 || w <= 0 || h <= 0) throw ContentError(what + ": stairs need positive sizes");
        for (int i = 0; i < steps; ++i) {
            const float stepTop = top.y - h * float(i + 1);
            const float bottom = top.y - depth;
            spec.ground.push_back({{top.x + w * (float(i) + 0.5f), (stepTop + bottom) * 0.5f}, {w, stepTop - bottom}});
        }
    } else {
        throw ContentError(what + ": unknown ground piece " + type);
    }
}

void buildLevel(wd::GameObject& root, const LevelTemplate& data, const LevelSpec& spec) {
    auto* level = root.addComponent<Level>();
    static_cast<LevelData&>(*level) = data;
    if (data.specialUnlock) level->specialUnlock = std::make_shared<UnlockMission>(*data.specialUnlock);
    int n = 0;
    for (const GroundBox& box : spec.ground) {
        wd::GameObject* piece = wd::GameObject::create("Ground" + std::to_string(n++), &root.transform());
        piece->setLayer(GameLayers::Ground);
        piece->transform().setLocalPosition(wd::Vec3(box.center, 0));
        piece->addComponent<wd::BoxCollider>(wd::Vec3(box.size, 1));
        piece->addComponent<Ground>();
        auto* sprite = piece->addComponent<wd::SpriteRenderer>();
        sprite->setSize(box.size);
    }
    wd::GameObject* noVehicle = wd::GameObject::create("NoVehicleSpawn", &root.transform());
    noVehicle->transform().setLocalPosition(wd::Vec3(spec.noVehicleSpawn, 0));
    wd::GameObject* vehicle = wd::GameObject::create("VehicleSpawn", &root.transform());
    vehicle->transform().setLocalPosition(wd::Vec3(spec.vehicleSpawn, 0));
    level->noVehicleSpawn.reset(noVehicle);
    level->vehicleSpawn.reset(vehicle);
    for (const LevelObject& object : spec.objects) {
        // Built inside the level's own build, so its components wake with the rest of the level.
        wd::GameObject* placed = wd::GameObject::create(object.prefab.id, &root.transform());
        placed->transform().setLocalPosition(wd::Vec3(object.position, 0));
        placed->transform().setLocalRotation(wd::rotationZ(object.angle));
        object.prefab.build(*placed);
    }
    int k = 0;
    for (const wd::Vec2& at : spec.placers) {
        wd::GameObject* placer = wd::GameObject::create("PropPlacer" + std::to_string(k++), &root.transform());
        placer->setLayer(GameLayers::PropPlacer);
        placer->transform().setLocalPosition(wd::Vec3(at, 0));
        placer->addComponent<wd::BoxCollider>(wd::Vec3(2, 2, 1))->setTrigger(true);
        auto* sprite = placer->addComponent<wd::SpriteRenderer>();
        sprite->setShape(wd::ShapeStyle::roundedRect(0.3f).withOutline(0.1f, wd::Color::white()));
        sprite->color = wd::Color(1, 1, 1, 0.35f);
        sprite->setSize({2, 2});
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
    level->mapViewCamPos = wd::Vec3(vec2(j, "mapViewCamPos", what), -10);
    level->mapViewCamSize = number(j, "mapViewCamSize", what, 10);
    level->coinCount = int32_t(number(j, "coinCount", what, 0));
    for (const auto& u : j.value("unlockItem", nlohmann::json::array())) {
        UnlockableByPlayShopItem item;
        const std::string type = text(u, "type", what);
        if (type != "DOLL" && type != "VEHICLE") throw ContentError(what + ": levels unlock only dolls and vehicles by play");
        item.type = type == "DOLL" ? UnlockableByPlayShopItemType::DOLL : UnlockableByPlayShopItemType::VEHICLE;
        item.id = int32_t(number(u, "id", what));
        level->unlockItem.push_back(item);
    }
    if (auto m = j.find("specialUnlock"); m != j.end() && m->is_object()) {
        auto mission = std::make_shared<UnlockMission>();
        const std::string type = text(*m, "missionType", what);
        mission->missionType = type == "Score" ? MissionType::Score : type == "ScoreWithVehicle" ? MissionType::ScoreWithVehicle : MissionType::None;
        mission->amount = int32_t(number(*m, "amount", what));
        mission->requireTime = int32_t(number(*m, "requireTime", what));
        mission->unlockType = shopType(text(*m, "unlockType", what), what);
        mission->unlockSID = int32_t(number(*m, "unlockSID", what));
        level->specialUnlock = mission;
    }
    auto spec = std::make_shared<LevelSpec>();
    for (const auto& piece : j.value("ground", nlohmann::json::array())) parseGround(piece, *spec, what);
    int index = 0;
    for (const auto& o : j.value("objects", nlohmann::json::array())) {
        const std::string type = text(o, "type", what);
        const std::string where = what + ": objects[" + std::to_string(index) + "]";
        LevelObject object;
        try {
            object.prefab = PropRegistry::instance().prefab(type, o.value("settings", nlohmann::json::object()), where,
                                                            type + std::to_string(index));
        } catch (const PropSettingsError& e) {
            throw ContentError(e.what());
        }
        object.position = vec2(o, "position", where);
        object.angle = number(o, "angle", where, 0);
        spec->objects.push_back(std::move(object));
        ++index;
    }
    spec->noVehicleSpawn = vec2(j, "noVehicleSpawn", what);
    spec->vehicleSpawn = vec2(j, "vehicleSpawn", what);
    for (const auto& p : j.value("placers", nlohmann::json::array())) {
        if (!p.is_array() || p.size() != 2) throw ContentError(what + ": a placer is a pair of numbers");
        spec->placers.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    LevelTemplate* self = level.get(); // the template outlives its builder: the builder lives in it
    level->prefab = {"LEVEL" + std::to_string(level->levelID), [self, spec](wd::GameObject& root) { buildLevel(root, *self, *spec); }};
    return level;
}

std::shared_ptr<LevelTemplate> loadLevelTemplate(const std::string& path) { return makeLevelTemplate(readJsonFile(path), path); }

} // namespace content
