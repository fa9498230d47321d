/*
 * Turns the "props" list into a pool whose index is the item's id, and checks each prop's type and
 * settings while loading, before anything is built from its prefab.
 */
#include "content/PropBuilder.h"

#include "content/Economy.h"
#include "content/JsonFile.h"
#include "core/Prop.h"
#include "platform/core/GameObject.h"
#include "props/PropRegistry.h"

namespace content {

ItemPool makePropPool(const nlohmann::json& j, const std::string& what, Economy* economy) {
    ItemPool pool;
    for (const auto& listed : entries(j, "props")) {
        const nlohmann::json p = economy ? economy->priced("props", listed, what) : listed;
        auto item = std::make_shared<ItemTemplate>();
        item->kind = SHOP_TYPE::PROP;
        item->id = int32_t(number(p, "id", what));
        item->itemName = text(p, "itemName", what);
        item->price = int32_t(number(p, "price", what, 0));
        // The pool's size is the index this item is about to take, so gaps, duplicates and
        // reordering all throw: ids 0, 1, 3 fail at the third.
        if (item->id != int32_t(pool.size())) throw ContentError(what + ": prop ids must equal their positions");
        const std::string where = what + ": prop " + item->itemName;
        wd::Prefab body;
        try {
            body = PropRegistry::instance().prefab(text(p, "type", what), fields(p, "settings"), where);
        } catch (const PropSettingsError& e) {
            throw ContentError(e.what());
        }
        const ItemData data = *item;
        // Captures copies, so the prefab works after this loop has ended. Capturing `item` itself
        // would make the template own itself and never be freed.
        item->prefab = {"PROP" + std::to_string(item->id), [data, body](wd::GameObject& root) {
                            root.addComponent<Prop>()->setItemData(data);
                            body.build(root);
                        }};
        pool.push_back(item);
    }
    return pool;
}

} // namespace content
