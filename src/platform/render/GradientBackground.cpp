#include "platform/render/GradientBackground.h"

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

namespace wd {

void GradientBackground::draw(DrawContext& context) {
    if (!context.camera) return;
    auto [lo, hi] = context.camera->worldBounds();
    DrawList& list = context.list;
    list.setTexture(nullptr);
    SDL_Color t = DrawList::toSDL(top), b = DrawList::toSDL(bottom);
    int a = list.vertex(context.worldToPixels.apply(Vec2(lo.x, hi.y)), t);
    int c = list.vertex(context.worldToPixels.apply(Vec2(hi.x, hi.y)), t);
    int d = list.vertex(context.worldToPixels.apply(Vec2(hi.x, lo.y)), b);
    int e = list.vertex(context.worldToPixels.apply(Vec2(lo.x, lo.y)), b);
    list.triangle(a, c, d);
    list.triangle(a, d, e);
}

} // namespace wd
