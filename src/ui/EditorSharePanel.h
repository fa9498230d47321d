#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Picture.h"

#include <string>

namespace wd {
class Label;
class Transform;
} // namespace wd

// The editor's share panel: the level as the player framed it, fitted into 840 × 470, and what to
// do with the picture: keep it as "Screenshot.png" in the game's data folder, or close. The level
// is saved before the panel opens, as on every way out of the editing.
class EditorSharePanel : public wd::Component {
public:
    static constexpr float kFitWidth = 840, kFitHeight = 470;
    static constexpr const char* kFileName = "Screenshot.png";

    // Opens the panel over the editor with `picture`; the one already open is replaced.
    static EditorSharePanel* Show(wd::Picture picture);
    static EditorSharePanel* current();

    // Writes the picture into the data folder; the panel says where it went or why not.
    bool SavePicture();
    void Close();
    void onDestroy() override;

    // The size the picture is drawn at inside the 840 × 470 frame, keeping its shape.
    static wd::Vec2 fitted(int width, int height);

private:
    void build();
    wd::Picture picture_;
    wd::Label* status_ = nullptr;
};
