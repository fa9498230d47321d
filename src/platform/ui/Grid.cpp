/*
 * Places the child transforms in cells, columns running right and rows running down. A pending
 * request is served once, at the next update; reposition can also be called directly.
 */
#include "platform/ui/Grid.h"

#include "platform/core/GameObject.h"

#include <algorithm>

namespace wd {

void Grid::update() {
    if (!pending_) return;
    pending_ = false;
    reposition();
}

void Grid::reposition() {
    std::vector<Transform*> items;
    for (Transform* child : transform().children())
        if (!hideInactive || child->gameObject().activeSelf()) items.push_back(child);
    // Stable, so children with equal names keep their order.
    if (sortByName)
        std::stable_sort(items.begin(), items.end(),
                         [](Transform* a, Transform* b) { return a->gameObject().name() < b->gameObject().name(); });
    const int n = int(items.size());
    // Without a limit everything goes on one line; the minimum of 1 avoids dividing by zero when
    // there are no items.
    const int perLine = maxPerLine > 0 ? maxPerLine : std::max(1, n);
    // Rounds up: 7 items at 3 per line give 9 / 3 = 3 lines.
    const int lines = (n + perLine - 1) / perLine;
    Vec2 offset(0);
    if (centerLines && n > 0) {
        int cols = arrangement == Arrangement::Horizontal ? std::min(n, perLine) : lines;
        int rows = arrangement == Arrangement::Horizontal ? lines : std::min(n, perLine);
        // Three columns 2 wide start at -2, so they sit at -2, 0 and 2.
        offset = Vec2(-(float(cols) - 1) * cellWidth * 0.5f, (float(rows) - 1) * cellHeight * 0.5f);
    }
    for (int i = 0; i < n; ++i) {
        int along = i % perLine, across = i / perLine;
        int col = arrangement == Arrangement::Horizontal ? along : across;
        int row = arrangement == Arrangement::Horizontal ? across : along;
        Vec3 p = items[size_t(i)]->localPosition();
        items[size_t(i)]->setLocalPosition(Vec3(offset.x + float(col) * cellWidth, offset.y - float(row) * cellHeight, p.z));
    }
}

} // namespace wd
