#pragma once
#include "platform/core/Math.h"

#include <functional>
#include <string>

namespace wd {
class GameObject;
class Label;
class Transform;
class UISprite;
} // namespace wd

// The shell every shop list shares: a panel with its title, a close button, and a scrolling grid
// of tiles on the left.
struct ShopPanel {
    wd::UISprite* panel = nullptr;
    wd::Label* title = nullptr;
    wd::GameObject* gridObject = nullptr; // tiles go under it; a Grid lays them out
    static ShopPanel build(wd::Transform* root, const std::string& name, wd::Vec2 size, float gridWidth, int perLine,
                           std::function<void()> onClose);
    // Lays the tiles out again and scrolls back to the first.
    void relayout() const;
};
