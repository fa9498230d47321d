/*
 * Builds the frame of a shop list and hands back plain pointers to its parts; the caller sets the
 * title, puts tiles under gridObject and then calls relayout. Positions are measured from the
 * panel's centre.
 */
#include "shop/ShopPanel.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/PromptLabel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "shop/ShopTile.h"

ShopPanel ShopPanel::build(wd::Transform* root, const std::string& name, wd::Vec2 size, float gridWidth, int perLine,
                           std::function<void()> onClose) {
    const wd::Theme& theme = wd::Theme::current();
    ShopPanel shell;
    shell.panel = wd::UIBuilder::panel(root, name, size);
    shell.panel->depth = 500;
    shell.panel->color.a = 1;          // nothing of the HUD shows through a picker
    shell.panel->raycastTarget = true; // taps on the panel stay in the panel
    wd::Transform* p = &shell.panel->transform();
    shell.title = wd::UIBuilder::label(p, "Title", "", theme.headingSize);
    shell.title->fontStyle = wd::FontStyle::Bold;
    shell.title->transform().setLocalPosition({0, size.y * 0.5f - 34, 0});
    wd::Button* close = wd::UIBuilder::button(p, "CloseButton", "Close (Esc)", {160, 44}, false);
    close->transform().setLocalPosition({size.x * 0.5f - 96, size.y * 0.5f - 34, 0});
    wd::PromptLabel::attach(close, "Close (Esc)", "Close (B)");
    close->clicked.add(std::move(onClose));
    // For a panel 600 high the view is 500 high and centred at -30, so it spans 220 to -280: 80
    // stay free above for the title row and 20 below.
    const wd::Vec2 viewSize(gridWidth, size.y - 100);
    wd::ScrollView* view = wd::UIBuilder::scrollView(p, "List", viewSize);
    // Puts the view's left edge 20 inside the panel's, whatever the two widths are.
    view->transform().setLocalPosition({-size.x * 0.5f + 20 + gridWidth * 0.5f, -30, 0});
    shell.gridObject = wd::GameObject::create("Tiles", &view->content()->transform());
    auto* grid = shell.gridObject->addComponent<wd::Grid>();
    grid->cellWidth = ShopTile::kWidth + 12;
    grid->cellHeight = ShopTile::kHeight + 12;
    grid->maxPerLine = perLine;
    // The grid's origin is the centre of the first cell. With gridWidth 600 and cells 192 wide, x
    // is -300 + 96 + 6 = -198.
    grid->transform().setLocalPosition(
        {-gridWidth * 0.5f + grid->cellWidth * 0.5f + 6, viewSize.y * 0.5f - grid->cellHeight * 0.5f - 6, 0});
    return shell;
}

void ShopPanel::relayout() const {
    // A default-made ShopPanel has no grid yet.
    if (!gridObject) return;
    if (auto* grid = gridObject->getComponent<wd::Grid>()) grid->reposition();
}
