#pragma once
#include "platform/base/Event.h"
#include "platform/cloud/CloudTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <functional>
#include <optional>

namespace wd {
class Button;
class GameObject;
class Label;
class Transform;
class UISprite;
} // namespace wd

// One entry of the online levels: the level's preview (a turning loading mark until it came, a
// plain card when it could not), name, owner, plays and rating, a heart for a favourite and a
// "me" mark for one's own level. A tap opens the level pop-up, also when the preview failed.
class OnlineLevelItemUI : public wd::Component {
public:
    static constexpr float kWidth = 250, kHeight = 196;
    static constexpr wd::Vec2 kPreviewSize{120, 90};

    wd::Ref<wd::Button> button;
    wd::Ref<wd::UISprite> sprLevelImage;
    wd::Ref<wd::GameObject> sprLoading;
    wd::Ref<wd::Label> lblLevelName, lblOwner, lblRate, lblPopular, lblNoPreview;
    wd::Ref<wd::GameObject> heart, me;
    std::optional<wd::DocumentSnapshot> linkSnapshot;
    bool isLoadDone = false;
    std::function<void(const wd::DocumentSnapshot&)> onSelect;

    static OnlineLevelItemUI* build(wd::Transform* parent, const std::string& name);
    // Shows the level, or hides the entry for none or a level that no longer exists.
    void SetLevel(const std::optional<wd::DocumentSnapshot>& snapshot);
    void SelectThis();
    void RefreshHeart();
    // The rating as shown: clamped to 0..5, one decimal.
    static std::string FormatRate(double rate);
    static std::string FormatPlays(int64_t plays) { return std::to_string(plays) + (plays == 1 ? " play" : " plays"); }

    void update() override;
    void onDestroy() override;

private:
    void showPreview(const std::string& path);
    uint64_t token_ = 0; // which SetLevel a preview answer belongs to
    wd::Event<const wd::DocumentSnapshot&>::Handle favouriteListener_ = 0;
};
