#include "content/PropBuilder.h"

#include "content/JsonFile.h"
#include "core/GameLayers.h"
#include "core/Prop.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"

namespace content {

ItemPool makePropPool(const nlohmann::json& j, const std::string& what) {
    ItemPool pool;
    for (const auto& p : j.value("props", nlohmann::json::array())) {
        auto item = std::make_shared<ItemTemplate>();
        item->kind = SHOP_TYPE::PROP;
        item->id = int32_t(number(p, "id", what));
        item->itemName = text(p, "itemName", what);
        item->price = int32_t(number(p, "price", what, 0));
        if (item->id != int32_t(pool.size())) throw ContentError(what + ": prop ids must equal their positions");
        const bool circle = text(p, "shape", what, "box") == "circle";
        const wd::Vec2 size = vec2(p, "size", what);
        const float mass = number(p, "mass", what, 1);
        const wd::Color tint = color(p, "color", what);
        const ItemData data = *item;
        item->prefab = {"PROP" + std::to_string(item->id), [=](wd::GameObject& root) {
                            root.setLayer(GameLayers::Prop);
                            root.addComponent<Prop>()->setItemData(data);
                            root.addComponent<wd::Rigidbody>()->setMass(mass);
                            if (circle) root.addComponent<wd::CircleCollider>(size.x * 0.5f);
                            else root.addComponent<wd::BoxCollider>(wd::Vec3(size, 1));
                            auto* sprite = root.addComponent<wd::SpriteRenderer>();
                            sprite->setShape(circle ? wd::ShapeStyle::ellipse() : wd::ShapeStyle::roundedRect(0.15f));
                            sprite->setSize(size);
                            sprite->color = tint;
                        }};
        pool.push_back(item);
    }
    return pool;
}

} // namespace content
