/*
 * Registers placeholder screens: the table keeps a builder that, given a parent, makes the panel
 * under its own name, fills in title, note and way back, and switches it on last.
 */
#include "ui/ComingSoonScreen.h"

#include "platform/core/GameObject.h"
#include "ui/GameUI.h"
#include "ui/MenuPanels.h"
#include "ui/ScreenStack.h"
#include "ui/ScreenTable.h"

void ComingSoonScreen::add(ScreenTable& table, const char* name, std::string title, std::string what) {
    table.add(name, [name, title = std::move(title), what = std::move(what)](wd::Transform* parent) {
        GameUI* ui = menu::newScreen<GameUI>(parent, name);
        menu::ScreenFrame frame = menu::buildScreenFrame(*ui, {620, 400}, title, ScreenStack::GoBack);
        menu::fillComingSoon(frame, what);
        ui->gameObject().setActive(true);
        return ui;
    });
}
