#include "platform/render/DrawList.h"

#include "platform/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace wd {

void DrawList::begin(SDL_Renderer* renderer) {
    renderer_ = renderer;
    if (renderer != knownRenderer_) {
        SDL_RendererInfo info;
        software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        knownRenderer_ = renderer;
    }
    texture_ = nullptr;
    clip_.reset();
    frame_.clear();
    batchVertex_ = batchIndex_ = 0;
    drawCalls_ = 0;
}

namespace {
bool empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (empty(a)) return b;
    if (empty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return SDL_Rect{x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}
} // namespace

bool DrawList::sameCommand(const Frame& a, const Command& ca, const Frame& b, const Command& cb) {
    // Byte for byte: a vertex that moved by a hair is a changed picture.
    return ca.texture == cb.texture && ca.textureSerial == cb.textureSerial && ca.fill == cb.fill && ca.clipped == cb.clipped &&
           (!ca.clipped ||
            (ca.clip.x == cb.clip.x && ca.clip.y == cb.clip.y && ca.clip.w == cb.clip.w && ca.clip.h == cb.clip.h)) &&
           ca.color.r == cb.color.r && ca.color.g == cb.color.g && ca.color.b == cb.color.b && ca.color.a == cb.color.a &&
           ca.vertexCount == cb.vertexCount && ca.indexCount == cb.indexCount &&
           std::memcmp(a.vertices.data() + ca.firstVertex, b.vertices.data() + cb.firstVertex,
                       ca.vertexCount * sizeof(SDL_Vertex)) == 0 &&
           std::memcmp(a.indices.data() + ca.firstIndex, b.indices.data() + cb.firstIndex, ca.indexCount * sizeof(int)) == 0;
}

SDL_Rect DrawList::bounds(const Frame& frame, const Command& c) {
    if (c.fill) return c.clip;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = 0; i < c.vertexCount; ++i) {
        const SDL_FPoint& p = frame.vertices[c.firstVertex + i].position;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    if (x0 > x1) return SDL_Rect{0, 0, 0, 0};
    // A pixel's slack for rounding; far-off vertices are held to a size ints can carry.
    auto held = [](float v) { return std::clamp(v, -1e8f, 1e8f); };
    SDL_Rect box{int(std::floor(held(x0))) - 1, int(std::floor(held(y0))) - 1, 0, 0};
    box.w = int(std::ceil(held(x1))) + 2 - box.x;
    box.h = int(std::ceil(held(y1))) + 2 - box.y;
    return c.clipped ? intersect(box, c.clip) : box;
}

DrawList::Drawn DrawList::end(Redraw redraw) {
    flush();
    Drawn drawn;
    if (redraw != Redraw::All && hasLast_ && lastRenderer_ == renderer_) {
        // The batches both frames open and close with alike; what lies between changed (a moved
        // doll, a shape that turned into its picture), in its old place and its new.
        const auto& now = frame_.commands;
        const auto& before = last_.commands;
        size_t head = 0, tail = 0;
        while (head < now.size() && head < before.size() && sameCommand(frame_, now[head], last_, before[head])) ++head;
        while (tail < now.size() - head && tail < before.size() - head &&
               sameCommand(frame_, now[now.size() - 1 - tail], last_, before[before.size() - 1 - tail]))
            ++tail;
        SDL_Rect changed{0, 0, 0, 0};
        for (size_t i = head; i < now.size() - tail; ++i) changed = unite(changed, bounds(frame_, now[i]));
        for (size_t i = head; i < before.size() - tail; ++i) changed = unite(changed, bounds(last_, before[i]));
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        changed = intersect(changed, SDL_Rect{0, 0, w, h});
        if (empty(changed)) drawn.any = false;
        // Drawing most of the target in part saves nothing over drawing it whole.
        else if (redraw == Redraw::ChangedArea && changed.w * changed.h < w * h / 2) drawn.area = changed;
    }
    if (recordOnly_) drawn = Drawn{false, std::nullopt};
    if (drawn.any && renderer_) draw(frame_, drawn.area ? &*drawn.area : nullptr);
    std::swap(frame_, last_);
    frame_.clear();
    // A frame only recorded is not on the target: the next is weighed against nothing.
    hasLast_ = renderer_ != nullptr && !recordOnly_;
    lastRenderer_ = renderer_;
    return drawn;
}

void DrawList::redrawLast() {
    if (hasLast_ && lastRenderer_ == renderer_ && renderer_) draw(last_, nullptr);
}

void DrawList::fill(const SDL_Rect& rect, const SDL_Color& color) {
    flush();
    Command c;
    c.fill = true;
    c.clipped = true;
    c.clip = rect;
    c.color = color;
    frame_.commands.push_back(c);
    ++drawCalls_;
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
// A quad() call's four corners as a rectangle on the target with the part of the picture it shows:
// square to the screen, one colour, the picture neither turned nor mirrored. The corners may run
// either way up (a world or UI map turns y over), so the rectangle is taken from its extremes.
bool asPlainQuad(const SDL_Vertex* v, SDL_FRect& rect, SDL_FRect& uv) {
    auto same = [](const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    if (!(v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x && v[2].position.y == v[3].position.y &&
          v[3].position.x == v[0].position.x && v[0].tex_coord.y == v[1].tex_coord.y && v[1].tex_coord.x == v[2].tex_coord.x &&
          v[2].tex_coord.y == v[3].tex_coord.y && v[3].tex_coord.x == v[0].tex_coord.x && v[0].position.x != v[2].position.x &&
          v[0].position.y != v[2].position.y && same(v[0].color, v[1].color) && same(v[0].color, v[2].color) &&
          same(v[0].color, v[3].color)))
        return false;
    const bool leftFirst = v[0].position.x < v[2].position.x, topFirst = v[0].position.y < v[2].position.y;
    const SDL_Vertex& left = leftFirst ? v[0] : v[2];
    const SDL_Vertex& right = leftFirst ? v[2] : v[0];
    const SDL_Vertex& top = topFirst ? v[0] : v[2];
    const SDL_Vertex& bottom = topFirst ? v[2] : v[0];
    if (left.tex_coord.x > right.tex_coord.x || top.tex_coord.y > bottom.tex_coord.y) return false; // mirrored
    rect = SDL_FRect{left.position.x, top.position.y, right.position.x - left.position.x, bottom.position.y - top.position.y};
    uv = SDL_FRect{left.tex_coord.x, top.tex_coord.y, right.tex_coord.x - left.tex_coord.x, bottom.tex_coord.y - top.tex_coord.y};
    return true;
}
} // namespace

bool DrawList::plainQuads(const SDL_Vertex* vertices, size_t vertexCount, const int* indices, size_t indexCount) {
    const size_t quads = vertexCount / 4;
    if (quads == 0 || vertexCount != quads * 4 || indexCount != quads * 6) return false;
    rects_.resize(quads);
    uvs_.resize(quads);
    for (size_t q = 0; q < quads; ++q) {
        const int* i = &indices[q * 6];
        const int b = int(q * 4);
        if (i[0] != b || i[1] != b + 1 || i[2] != b + 2 || i[3] != b || i[4] != b + 2 || i[5] != b + 3) return false;
        if (!asPlainQuad(&vertices[size_t(b)], rects_[q], uvs_[q])) return false;
    }
    return true;
}

bool DrawList::fillPlainQuads(const SDL_Vertex* vertices) {
    // Rectangles of one colour are fills, far cheaper than triangles without a GPU.
    for (size_t q = 0; q < rects_.size(); ++q) {
        const SDL_Color& c = vertices[q * 4].color;
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &rects_[q]);
    }
    return true;
}

bool DrawList::copyTexturedQuads(SDL_Texture* texture, const SDL_Vertex* vertices) {
    // Pictures drawn square to the screen (text, images, shape pictures, the sky) are copies:
    // renderers without a GPU copy a picture many times faster than they fill its triangles.
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return false;
    // Copies take whole texels: pictures drawn in part (a filling bar) must cut on a texel edge.
    auto wholeTexel = [](float t) { return std::fabs(t - std::round(t)) <= 1e-3f; };
    for (const SDL_FRect& uv : uvs_) {
        if (!wholeTexel(uv.x * float(w)) || !wholeTexel(uv.y * float(h)) || !wholeTexel((uv.x + uv.w) * float(w)) ||
            !wholeTexel((uv.y + uv.h) * float(h)))
            return false;
    }
    for (size_t q = 0; q < rects_.size(); ++q) {
        const SDL_FRect& uv = uvs_[q];
        SDL_Rect src{int(std::lround(uv.x * float(w))), int(std::lround(uv.y * float(h))), 0, 0};
        src.w = int(std::lround((uv.x + uv.w) * float(w))) - src.x;
        src.h = int(std::lround((uv.y + uv.h) * float(h))) - src.y;
        if (src.w <= 0 || src.h <= 0) continue;
        SDL_FRect dst = rects_[q];
        // A picture drawn at its own size (give or take rounding) lands on whole pixels at
        // exactly that size: the software renderer cuts the rectangle to whole pixels, and a
        // width one short makes it stretch the picture, many times slower than a copy.
        if (std::fabs(dst.w - float(src.w)) < 0.01f && std::fabs(dst.h - float(src.h)) < 0.01f)
            dst = SDL_FRect{std::round(dst.x), std::round(dst.y), float(src.w), float(src.h)};
        const SDL_Color& c = vertices[q * 4].color;
        const bool tinted = (c.r & c.g & c.b & c.a) != 255;
        if (tinted) {
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
        }
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        if (tinted) {
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
    }
    return true;
}

void DrawList::flush() {
    const size_t vertexCount = frame_.vertices.size() - batchVertex_, indexCount = frame_.indices.size() - batchIndex_;
    if (indexCount == 0) {
        frame_.vertices.resize(batchVertex_);
        frame_.indices.resize(batchIndex_);
        return;
    }
    Command c;
    c.texture = texture_;
    c.textureSerial = TextureCache::serial(texture_);
    c.clipped = clip_.has_value();
    if (clip_) c.clip = *clip_;
    c.firstVertex = batchVertex_;
    c.vertexCount = vertexCount;
    c.firstIndex = batchIndex_;
    c.indexCount = indexCount;
    frame_.commands.push_back(c);
    ++drawCalls_;
    if (recorder_)
        recorder_->push_back(Batch{texture_, clip_,
                                   std::vector<SDL_Vertex>(frame_.vertices.begin() + long(batchVertex_), frame_.vertices.end()),
                                   std::vector<int>(frame_.indices.begin() + long(batchIndex_), frame_.indices.end())});
    batchVertex_ = frame_.vertices.size();
    batchIndex_ = frame_.indices.size();
}

void DrawList::draw(const Frame& frame, const SDL_Rect* area) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (const Command& c : frame.commands) {
        SDL_Rect clip = c.clip;
        bool clipped = c.clipped;
        if (area) {
            // Only what reaches into the area, cut to it: the pixels inside come out as a whole frame's would.
            const SDL_Rect within = intersect(bounds(frame, c), *area);
            if (empty(within)) continue;
            clip = c.clipped ? intersect(c.clip, *area) : *area;
            clipped = true;
        }
        SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
        if (c.fill) {
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, 255);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &c.clip);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        } else {
            drawTriangles(frame, c, clip, clipped);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void DrawList::drawTriangles(const Frame& frame, const Command& c, const SDL_Rect& clip, bool clipped) {
    const SDL_Vertex* v = frame.vertices.data() + c.firstVertex;
    const int* i = frame.indices.data() + c.firstIndex;
    const bool quads = plainQuads(v, c.vertexCount, i, c.indexCount);
    if (quads && (c.texture ? copyTexturedQuads(c.texture, v) : fillPlainQuads(v))) return;
    if (software_ && !c.texture) {
        softwareTriangles_.draw(renderer_, v, int(c.vertexCount), i, int(c.indexCount), clip, clipped);
        return;
    }
    SDL_RenderGeometry(renderer_, c.texture, v, int(c.vertexCount), i, int(c.indexCount));
}

} // namespace wd
