#include "platform/render/DrawList.h"

namespace wd {

void DrawList::begin(SDL_Renderer* renderer) {
    renderer_ = renderer;
    texture_ = nullptr;
    clip_.reset();
    vertices_.clear();
    indices_.clear();
    drawCalls_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void DrawList::setTexture(SDL_Texture* texture) {
    if (texture == texture_) return;
    flush();
    texture_ = texture;
}

void DrawList::setClip(const std::optional<SDL_Rect>& clip) {
    bool same = clip.has_value() == clip_.has_value() &&
                (!clip || (clip->x == clip_->x && clip->y == clip_->y && clip->w == clip_->w && clip->h == clip_->h));
    if (same) return;
    flush();
    clip_ = clip;
}

void DrawList::quad(Vec2 tl, Vec2 br, const SDL_Color& color, Vec2 uv0, Vec2 uv1) {
    int a = vertex(tl, color, uv0);
    int b = vertex(Vec2(br.x, tl.y), color, Vec2(uv1.x, uv0.y));
    int c = vertex(br, color, uv1);
    int d = vertex(Vec2(tl.x, br.y), color, Vec2(uv0.x, uv1.y));
    triangle(a, b, c);
    triangle(a, c, d);
}

void DrawList::flush() {
    if (!renderer_ || indices_.empty()) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    if (clip_) SDL_RenderSetClipRect(renderer_, &*clip_);
    else SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
    ++drawCalls_;
    if (recorder_) recorder_->push_back(Batch{texture_, clip_, vertices_, indices_});
    vertices_.clear();
    indices_.clear();
}

} // namespace wd
