#pragma once
#include "platform/render/Image.h"
#include "platform/render/Renderable.h"
#include "platform/render/ShapeMesh.h"
#include "platform/render/ShapePicture.h"

#include <memory>

namespace wd {

// A sprite in the world: a vector shape or a picture, `size` world units large around its pivot,
// tinted by `color` (alpha included) and mirrored by the flips.
class SpriteRenderer : public Renderable {
public:
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    // Shows a picture; its size becomes its pixel size / pixelsPerUnit world units.
    void setImage(std::shared_ptr<Image> image, float pixelsPerUnit = 100.0f);
    const std::shared_ptr<Image>& image() const { return image_; }
    void setShape(ShapeStyle shape);
    const ShapeStyle& shape() const { return shape_; }
    void setSize(Vec2 size) { size_ = size; }
    Vec2 size() const { return size_; }
    void setPivot(Vec2 pivot) { pivot_ = pivot; }
    Vec2 pivot() const { return pivot_; }
    void setFill(FillRange fill) { fill_ = fill; }
    const FillRange& fill() const { return fill_; }

    void draw(DrawContext& context) override;

private:
    std::shared_ptr<Image> image_;
    ShapeStyle shape_;
    Vec2 size_{1, 1};
    Vec2 pivot_{0.5f, 0.5f};
    FillRange fill_;
    ShapeMeshCache cache_;
    ShapePicture picture_;
};

// Draws a picture as a quad in pixels from `toPixels` of its local rectangle lo..hi, with uv flips.
void emitImageQuad(DrawList& list, SDL_Texture* texture, const Affine2& toPixels, Vec2 lo, Vec2 hi, const Color& tint, bool flipX,
                   bool flipY, const FillRange& fill = {});

} // namespace wd
