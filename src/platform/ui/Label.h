#pragma once
#include "platform/render/TextImage.h"
#include "platform/ui/Widget.h"

#include <memory>
#include <string>

namespace wd {

// A line or block of text. Understands the inline colour tags "[RRGGBB]" and "[-]". With
// Overflow::ResizeFreely the widget takes the text's size; with Overflow::Wrap it keeps its width,
// breaks lines at spaces and takes the text's height.
class Label : public Widget {
public:
    enum class Overflow { ResizeFreely, Wrap };

    const std::string& text() const { return text_; }
    void setText(std::string text);
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    FontStyle fontStyle = FontStyle::Regular;
    TextAlign alignment = TextAlign::Center;
    Overflow overflow = Overflow::ResizeFreely;
    TextEffect effect = TextEffect::None;
    Color effectColor = Color(0, 0, 0, 0.45f);
    float lineSpacing = 1.0f;
    bool colorTags = true;
    // Above 0: a single line wider than this shrinks to fit (to no less than 60 % of its size),
    // so a label never spills out of the button it names.
    float fitWidth = 0;

    void setSize(Vec2 size) override;
    // The text without its colour tags.
    std::string plainText() const;
    // Recomputes the widget size from the text (done on each change and before drawing).
    void refreshSize();

    void drawWidget(UIDrawContext& context) override;

private:
    TextStyle styleAt(float scale) const;
    std::string text_;
    int fontSize_ = 24;
    int drawnSize_ = 24; // the size after fitting into fitWidth
    TextImage image_;
    std::string measuredText_;
    TextStyle measuredStyle_;
    float measuredFit_ = 0;
    bool measured_ = false;
};

} // namespace wd
