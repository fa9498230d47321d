#pragma once
#include "platform/base/Event.h"
#include "platform/cloud/CloudTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace wd {
class Button;
class GameObject;
class Label;
class UISprite;
} // namespace wd

// The level pop-up of the online levels: the preview, name, owner, plays and rating; Play, the
// five stars of the player's rating, the heart and Report for others' levels; Delete and the claim
// of the held coins (with the whole time left) for one's own. One at a time over the menu.
class UIPopupOnlineLevelSelected : public wd::Component {
public:
    static constexpr float kClickGuard = 0.1f;
    static constexpr wd::Vec2 kPreviewSize{400, 300};

    wd::Ref<wd::UISprite> sprLevelImage;
    wd::Ref<wd::Label> lblLevelName, lblOwner, lblRate, lblPopular, lblTimeRemain, lblNote;
    wd::Ref<wd::UISprite> sprHeart;
    std::array<wd::Ref<wd::Button>, 5> stars;
    wd::Ref<wd::GameObject> groupMyLevel, groupNotMyLevel, groupButonClaim, groupReport;
    wd::Ref<wd::Button> btnClaim, btnPlay;
    std::optional<wd::DocumentSnapshot> linkSnapshot;
    int64_t claimTime = 0;
    bool isMyLevel = false, canClaim = false;
    double lastCheckTime = -1;
    // Asked after a deletion or a favourite: the list reloads its page.
    std::function<void()> onListChanged;

    static UIPopupOnlineLevelSelected* Show(const wd::DocumentSnapshot& level);
    static UIPopupOnlineLevelSelected* current();

    void SetPanel(const wd::DocumentSnapshot& level);
    void DisplayStar(int value);
    void ClickPlay();
    void ClickDelete();
    void ClickClaim();
    void ClickFavourite();
    void ClickBack();
    // Report shows the reasons; a reason sends the report.
    void ClickReport();
    void SendReport(const std::string& reason);
    void RateLevel(int value);
    // The claim part, once a second while shown.
    void RefreshClaim();

    void update() override;
    void onDestroy() override;

private:
    void build();
    // Downloads the level into the cache (or takes it from there) and starts its run.
    static void startPlay(const wd::DocumentSnapshot& level);
    void showValues(const wd::DocumentSnapshot& level);
    uint64_t token_ = 0;
    bool claiming_ = false;
    wd::Event<const wd::DocumentSnapshot&>::Handle favouriteListener_ = 0;
};
