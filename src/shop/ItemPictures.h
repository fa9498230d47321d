#pragma once
#include "core/GameTypes.h"
#include "core/InstantiateObject.h"

#include <map>
#include <memory>
#include <string>

namespace wd {
class Image;
}

// Pictures of catalogue items drawn from the items themselves: the item's template is built once,
// out of sight on a layer of its own, captured by a camera that frames it, and taken down again.
// Pictures are kept for the process, so only the first shop that shows an item pays for it.
class ItemPictures {
public:
    static constexpr int kWidth = 150;
    static constexpr int kHeight = 90;

    // The picture of `item` (null when it cannot be built).
    static std::shared_ptr<wd::Image> get(SHOP_TYPE kind, const ItemTemplate& item);
    static void clear();
    static size_t cached();
};
