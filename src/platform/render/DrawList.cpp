/*
 * Gathers triangles into a batch and sends it to SDL when the texture or clip changes, or when
 * flush or end is called. flush first tries a cheaper route, rectangle fills without a texture and
 * copies with one, and leaves other batches to SDL_RenderGeometry. begin must supply the renderer
 * first, since flush discards the batch without one. Indices restart at 0 after each flush, so one
 * returned by vertex must not be used across a texture or clip change.
 */
#include "platform/render/DrawList.h"

#include <cmath>

namespace wd {

// Geometry left from before is dropped, not drawn. The recorder setting carries over.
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
    // The waiting triangles belong to the old texture, so they must go out before it is replaced.
    flush();
    texture_ = texture;
}

void DrawList::setClip(const std::optional<SDL_Rect>& clip) {
    // Once both sides are known to agree on having a value, a set clip means clip_ can be read
    // too.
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
    // allPlainQuads looks for exactly this corner and index order; changing it here would send
    // these quads down the slower route.
    triangle(a, b, c);
    triangle(a, c, d);
}

namespace {
// The four corners of a quad() call: square to the screen, one colour, the picture unturned.
bool plainQuad(const SDL_Vertex* v) {
    auto same = [](const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    // Exact float comparison works because quad() copies the same values into neighbouring
    // corners. The strict comparisons turn away empty or mirrored rectangles.
    return v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x && v[2].position.y == v[3].position.y &&
           v[3].position.x == v[0].position.x && v[0].tex_coord.y == v[1].tex_coord.y && v[1].tex_coord.x == v[2].tex_coord.x &&
           v[2].tex_coord.y == v[3].tex_coord.y && v[3].tex_coord.x == v[0].tex_coord.x && v[0].position.x < v[2].position.x &&
           v[0].position.y < v[2].position.y && same(v[0].color, v[1].color) && same(v[0].color, v[2].color) &&
           same(v[0].color, v[3].color);
}
} // namespace

// One odd triangle rules out the whole batch, which keeps its drawing order simple. The second
// quad, for example, must have indices 4, 5, 6, 4, 6, 7.
bool DrawList::allPlainQuads() const {
    const size_t quads = vertices_.size() / 4;
    if (quads == 0 || vertices_.size() != quads * 4 || indices_.size() != quads * 6) return false;
    for (size_t q = 0; q < quads; ++q) {
        const int* i = &indices_[q * 6];
        const int b = int(q * 4);
        if (i[0] != b || i[1] != b + 1 || i[2] != b + 2 || i[3] != b || i[4] != b + 2 || i[5] != b + 3) return false;
        if (!plainQuad(&vertices_[size_t(b)])) return false;
    }
    return true;
}

bool DrawList::fillPlainQuads() {
    // Rectangles of one colour are fills, far cheaper than triangles without a GPU.
    if (!allPlainQuads()) return false;
    for (size_t q = 0; q < vertices_.size() / 4; ++q) {
        const SDL_Vertex* v = &vertices_[q * 4];
        SDL_FRect rect{v[0].position.x, v[0].position.y, v[2].position.x - v[0].position.x, v[2].position.y - v[0].position.y};
        SDL_SetRenderDrawColor(renderer_, v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a);
        SDL_RenderFillRectF(renderer_, &rect);
    }
    return true;
}

bool DrawList::copyTexturedQuads() {
    // Pictures drawn square to the screen (text, images, shape pictures, the sky) are copies:
    // renderers without a GPU copy a picture many times faster than they fill its triangles.
    if (!allPlainQuads()) return false;
    const size_t quads = vertices_.size() / 4;
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture_, nullptr, nullptr, &w, &h) != 0) return false;
    // All quads are checked before the first copy: returning false halfway through drawing would
    // make flush draw the finished ones again as triangles.
    for (size_t q = 0; q < quads; ++q) {
        const SDL_Vertex* v = &vertices_[q * 4];
        // Copies take whole texels: pictures drawn in part (a filling bar) must cut on a texel edge.
        const float u0 = v[0].tex_coord.x * float(w), v0 = v[0].tex_coord.y * float(h);
        const float u1 = v[2].tex_coord.x * float(w), v1 = v[2].tex_coord.y * float(h);
        // On a picture 64 texels wide, u = 0.5 falls on texel 32 and passes, while u = 0.3 falls
        // on 19.2 and sends the batch to SDL_RenderGeometry.
        if (std::fabs(u0 - std::round(u0)) > 1e-3f || std::fabs(v0 - std::round(v0)) > 1e-3f ||
            std::fabs(u1 - std::round(u1)) > 1e-3f || std::fabs(v1 - std::round(v1)) > 1e-3f)
            return false;
    }
    for (size_t q = 0; q < quads; ++q) {
        const SDL_Vertex* v = &vertices_[q * 4];
        SDL_Rect src{int(std::lround(v[0].tex_coord.x * float(w))), int(std::lround(v[0].tex_coord.y * float(h))), 0, 0};
        src.w = int(std::lround(v[2].tex_coord.x * float(w))) - src.x;
        src.h = int(std::lround(v[2].tex_coord.y * float(h))) - src.y;
        if (src.w <= 0 || src.h <= 0) continue;
        SDL_FRect dst{v[0].position.x, v[0].position.y, v[2].position.x - v[0].position.x, v[2].position.y - v[0].position.y};
        // A copy has no vertex colours, so the texture's modulation carries the quad's tint and
        // alpha.
        SDL_SetTextureColorMod(texture_, v[0].color.r, v[0].color.g, v[0].color.b);
        SDL_SetTextureAlphaMod(texture_, v[0].color.a);
        SDL_RenderCopyF(renderer_, texture_, &src, &dst);
    }
    // Modulation stays on the texture after the call and would tint later copies of it. It goes
    // back to full white, not to whatever was set before.
    SDL_SetTextureColorMod(texture_, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture_, 255);
    return true;
}

void DrawList::flush() {
    // Vertices that no triangle uses are dropped here too, and such a batch is neither counted nor
    // recorded.
    if (!renderer_ || indices_.empty()) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    if (!recordOnly_) {
        if (clip_) SDL_RenderSetClipRect(renderer_, &*clip_);
        else SDL_RenderSetClipRect(renderer_, nullptr);
        if (!(texture_ ? copyTexturedQuads() : fillPlainQuads()))
            SDL_RenderGeometry(renderer_, texture_, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
        // Counts batches, not SDL calls: a batch drawn as many fills or copies still adds one.
        ++drawCalls_;
    }
    // The recorder gets its own copies, as both lists are emptied right after.
    if (recorder_) recorder_->push_back(Batch{texture_, clip_, vertices_, indices_});
    vertices_.clear();
    indices_.clear();
}

} // namespace wd
