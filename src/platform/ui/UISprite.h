#pragma once
#include "platform/render/Image.h"
#include "platform/render/ShapeMesh.h"
#include "platform/render/ShapePicture.h"
#include "platform/ui/Widget.h"

#include <memory>

namespace wd {

// A UI rectangle drawn as a vector shape (rounded panels, bars, circles) or a picture, with a fill
// amount that shows part of it along a direction (bars and meters).
class UISprite : public Widget {
public:
    void setShape(ShapeStyle shape);
    const ShapeStyle& shape() const { return shape_; }
    void setImage(std::shared_ptr<Image> image, bool useNativeSize = true);
    const std::shared_ptr<Image>& image() const { return image_; }
    // Makes the widget as large as its picture in pixels (1 UI unit per pixel).
    void makePixelPerfect();

    float fillAmount() const { return fill_.amount; }
    void setFillAmount(float amount);
    void setFillDirection(FillDirection direction, bool inverted = false);
    const FillRange& fill() const { return fill_; }
    bool flipX = false;
    bool flipY = false;

    void drawWidget(UIDrawContext& context) override;

private:
    void drawFocusRing(UIDrawContext& context, float alpha);
    ShapeStyle shape_ = ShapeStyle::rect();
    std::shared_ptr<Image> image_;
    FillRange fill_;
    ShapeMeshCache cache_;
    ShapeMeshCache ringCache_[2]; // the ring's dark edge and its light band
    ShapePicture picture_;
};

} // namespace wd
