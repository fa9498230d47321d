/*
 * Draws shop pictures by photographing the real item. On a cache miss, get() builds the item away
 * from the levels, measures its sprites, captures them with a temporary camera and destroys both
 * again before returning. The cache holds shared pointers, so a picture still in use elsewhere
 * survives clear().
 */
#include "shop/ItemPictures.h"

#include "core/Doll.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Renderable.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace {

// A layer no scene object uses, and a place no level reaches.
constexpr int kPictureLayer = 30;
const wd::Vec3 kStage{-20000, 20000, 0};

std::map<std::string, std::shared_ptr<wd::Image>>& cache() {
    static std::map<std::string, std::shared_ptr<wd::Image>> pictures;
    return pictures;
}

void forEachObject(wd::GameObject& root, const std::function<void(wd::GameObject&)>& visit) {
    visit(root);
    for (wd::Transform* child : root.transform().children()) forEachObject(child->gameObject(), visit);
}

} // namespace

size_t ItemPictures::cached() { return cache().size(); }

void ItemPictures::clear() { cache().clear(); }

std::shared_ptr<wd::Image> ItemPictures::get(SHOP_TYPE kind, const ItemTemplate& item) {
    // Kind and id together form the key, since ids repeat between kinds.
    const std::string key = std::string(toString(kind)) + std::to_string(item.id);
    if (auto it = cache().find(key); it != cache().end()) return it->second;
    // Nothing is cached on this way out, so a call made before a renderer exists does not stop a
    // later one from building the picture.
    if (!item.prefab.valid() || !wd::Engine::current().findSystem<wd::Renderer>()) return nullptr;

    wd::GameObject* root = wd::instantiate(item.prefab, kStage, wd::Quat(1, 0, 0, 0));
    if (!root) return nullptr;
    // A doll is dressed when it starts; the copy never reaches a frame, so dress it now.
    if (Doll* doll = root->getComponent<Doll>()) doll->start();
    // Frame what the item draws; keep it still and out of every other camera's sight.
    wd::Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    forEachObject(*root, [&](wd::GameObject& o) {
        o.setLayer(kPictureLayer);
        if (auto* body = o.getComponent<wd::Rigidbody>()) body->setKinematic(true);
        if (auto* sprite = o.getComponent<wd::SpriteRenderer>()) {
            const wd::Vec3 p = o.transform().position();
            const wd::Vec2 half =
                sprite->size() * 0.5f * glm::max(glm::abs(wd::Vec2(o.transform().lossyScale())), wd::Vec2(0.01f));
            // The longer half side is used both ways, so a sprite given a quarter turn still fits:
            // 4 by 2 units give r = 2.
            const float r = std::max(half.x, half.y);
            lo = glm::min(lo, wd::Vec2(p) - wd::Vec2(r));
            hi = glm::max(hi, wd::Vec2(p) + wd::Vec2(r));
        }
    });
    std::shared_ptr<wd::Image> image;
    // lo starts above hi, so this fails when no sprite was found, and the image stays null.
    if (lo.x <= hi.x) {
        wd::GameObject* cameraObject = wd::GameObject::create("ItemPictureCamera");
        const wd::Vec2 centre = (lo + hi) * 0.5f;
        cameraObject->transform().setPosition(wd::Vec3(centre, -10));
        auto* camera = cameraObject->addComponent<wd::Camera>();
        camera->cullingMask = 1u << kPictureLayer;
        camera->backgroundColor = wd::Color::bytes(120, 150, 186); // a patch of sky behind the item
        const float aspect = float(kWidth) / float(kHeight);
        const wd::Vec2 extent = (hi - lo) * 0.5f * 1.1f;
        // orthographicSize is half the height seen. An item 6 wide and 2 high has an extent of 3.3
        // by 1.1 with its margin; at the aspect of 150 / 90 the width needs 3.3 / 1.667 = 1.98,
        // which wins over 1.1.
        camera->orthographicSize = std::max(extent.y, extent.x / aspect);
        camera->depth = -1000; // never the main camera
        image = wd::Image::fromPicture(wd::Renderer::capture(*camera, kWidth, kHeight));
        wd::Engine::current().scene().destroyImmediate(cameraObject);
    }
    wd::Engine::current().scene().destroyImmediate(root);
    // A null image is stored too, so an item with nothing to draw is not built again on each
    // request.
    cache()[key] = image;
    return image;
}
