/*
 * Builds the default message box in code and stacks the boxes made from the template. ShowMessage
 * instantiates the template under the manager, gives the new box an offset above the existing ones
 * and then passes it the config; that order matters, because SetConfig turns the offset into
 * depths. No list of boxes is stored: Boxes reads the manager's children on each call, and TopBox
 * picks from them the one that answers keys.
 */
#include "dialogs/MessageBoxManager.h"

#include "dialogs/MessageBox.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

#include <algorithm>

namespace {

// Shorter than MessageBox::kCloseSeconds: played backwards on closing, the tweens end 0.15 s
// before the box is destroyed. A value above 0.4 would cut them off.
constexpr float kShowSeconds = 0.25f;

// The end alpha is a parameter because the tween drives the object's alpha: ending at 1 would
// override the alpha of the theme's colour. Sampling at 0 sets the starting look at once, before
// the tween's first update.
void fadeIn(wd::GameObject& o, float to) {
    auto* t = o.addComponent<wd::TweenAlpha>();
    t->from = 0;
    t->to = to;
    t->duration = kShowSeconds;
    t->sample(0);
}

// Creates the whole box under `root` and fills the references that MessageBox works through. Each
// widget must also go into one of the five groups, since setDepths reaches only those.
void buildBox(wd::GameObject& root) {
    const wd::Theme& th = wd::Theme::current();
    root.setName("MessageBox");
    auto* box = root.addComponent<MessageBox>();
    root.addComponent<wd::NavigationScope>();
    wd::Transform* r = &root.transform();

    // A dimmed backdrop that swallows taps meant for the screen below.
    wd::GameObject* backdrop = wd::GameObject::create("Backdrop", r);
    auto* dim = backdrop->addComponent<wd::UISprite>();
    // Far larger than the 640 by 420 panel. No click handler is attached, so a tap beside the
    // panel does not close the box.
    dim->setSize({6000, 6000});
    dim->color = th.overlay;
    dim->raycastTarget = true;
    fadeIn(*backdrop, th.overlay.a);
    box->widgets[0].emplace_back(dim);

    wd::UISprite* panel = wd::UIBuilder::panel(r, "Panel", {640, 420});
    panel->raycastTarget = true;
    wd::Transform* p = &panel->transform();
    auto* grow = panel->gameObject().addComponent<wd::TweenScale>();
    grow->from = {0.86f, 0.86f, 1};
    grow->to = {1, 1, 1};
    grow->duration = kShowSeconds;
    grow->sample(0);
    fadeIn(panel->gameObject(), th.panel.a);
    box->widgets[1].emplace_back(panel);

    // SetConfig resizes and moves this frame, not the label inside it, to make room for the input.
    wd::GameObject* area = wd::GameObject::create("TextArea", p);
    auto* areaWidget = area->addComponent<wd::Widget>();
    areaWidget->setSize({560, 220});
    box->textArea.reset(area);
    wd::Label* text = wd::UIBuilder::label(&area->transform(), "Text", "", th.bodySize);
    text->overflow = wd::Label::Overflow::Wrap;
    text->setWidth(560);
    text->lineSpacing = 1.15f;
    box->lblTextField.reset(text);
    box->widgets[2].emplace_back(text);

    wd::InputField* input = wd::UIBuilder::inputField(p, "Input", "Type here", 520);
    input->gameObject().transform().setLocalPosition({0, -25, 0});
    input->characterLimit = 64;
    box->inputField.reset(input);
    // Labels go one group above the other widgets of the input, so its text is drawn over its
    // frame.
    for (wd::Widget* w : input->gameObject().getComponentsInChildren<wd::Widget>(true)) {
        if (auto* l = dynamic_cast<wd::Label*>(w)) {
            box->lblDefaultTextInputField.reset(l);
            box->widgets[3].emplace_back(w);
        } else {
            box->widgets[2].emplace_back(w);
        }
    }

    wd::GameObject* row = wd::GameObject::create("Buttons", p);
    row->transform().setLocalPosition({0, -150, 0});
    auto* grid = row->addComponent<wd::Grid>();
    // The buttons are 230 wide, so cells of 250 leave a gap of 20 between neighbours.
    grid->cellWidth = 250;
    grid->cellHeight = 70;
    grid->centerLines = true;
    box->gridButton.reset(grid);
    const wd::Vec2 size(230, th.buttonHeight);
    wd::Button* ok = wd::UIBuilder::button(&row->transform(), "Ok", "Ok", size);
    wd::Button* okCoin = wd::UIBuilder::button(&row->transform(), "OkWithCoin", "Buy", size);
    wd::Button* cancel = wd::UIBuilder::button(&row->transform(), "Cancel", "Cancel", size, false);
    box->btnOk.reset(ok);
    box->btnOkWithCoin.reset(okCoin);
    box->btnCancel.reset(cancel);
    // Relies on UIBuilder::button naming its caption child "Label"; the lookup is used without a
    // null check, so the two must stay in step.
    box->lblButtonOk.reset(ok->gameObject().findChild("Label")->getComponent<wd::Label>());
    box->lblButtonCancel.reset(cancel->gameObject().findChild("Label")->getComponent<wd::Label>());
    wd::Label* coinLabel = okCoin->gameObject().findChild("Label")->getComponent<wd::Label>();
    // Moves the caption left to free the right part of the button, whose half width is 115, for
    // the coin at 62 and the price at 90.
    coinLabel->transform().setLocalPosition({-30, 0, 0});
    box->lblButtonOkWithCoin.reset(coinLabel);
    // The price: a coin and its number on the right of the coin button.
    wd::GameObject* coin = wd::GameObject::create("Coin", &okCoin->transform());
    coin->transform().setLocalPosition({62, 0, 0});
    auto* disc = coin->addComponent<wd::UISprite>();
    disc->setShape(wd::ShapeStyle::ellipse().withOutline(2, wd::Color::bytes(150, 96, 10)));
    disc->color = wd::Color::bytes(255, 208, 64);
    disc->setSize({22, 22});
    wd::Label* price = wd::UIBuilder::label(&okCoin->transform(), "CoinValue", "", th.smallSize, th.primaryText);
    price->fontStyle = wd::FontStyle::Bold;
    price->transform().setLocalPosition({90, 0, 0});
    box->lblCoinValue.reset(price);
    // Must follow the creation of the coin and the price, or they would miss their group. The
    // button's own widget goes to group 2, the coin and price to 4 and the rest to 3; the
    // comparison keeps the button's own widget from being added twice.
    for (wd::Button* b : {ok, okCoin, cancel}) {
        box->widgets[2].emplace_back(b->getComponent<wd::Widget>());
        for (wd::Widget* w : b->gameObject().getComponentsInChildren<wd::Widget>(true))
            if (w != b->getComponent<wd::Widget>()) box->widgets[w == disc || w == price ? 4 : 3].emplace_back(w);
    }

    // The handlers hold a Ref and test it, so one that fires after the box is gone does nothing.
    wd::Ref<MessageBox> self(box);
    ok->clicked.add([self] {
        if (self) self->ClickOk();
    });
    // Both OK buttons lead to the same ClickOk, so OkAction is not told which one was pressed.
    okCoin->clicked.add([self] {
        if (self) self->ClickOk();
    });
    cancel->clicked.add([self] {
        if (self) self->ClickCancel();
    });
    // Submitting the input counts as OK, even when only the coin button is shown.
    input->onSubmit.add([self](const std::string&) {
        if (self) self->ClickOk();
    });
}

} // namespace

wd::Prefab MessageBoxManager::defaultTemplate() { return wd::Prefab{"MessageBox", buildBox}; }

MessageBoxManager* MessageBoxManager::Ensure() {
    if (MessageBoxManager* live = Instance()) return live;
    wd::UIRoot* root = wd::UIRoot::create("MessageBoxManager");
    return root->gameObject().addComponent<MessageBoxManager>();
}

void MessageBoxManager::onAwake() {
    // A template assigned earlier is kept.
    if (!messageBoxPrefab.valid()) messageBoxPrefab = defaultTemplate();
}

MessageBox* MessageBoxManager::ShowMessage(const MessageBoxConfig& config) {
    int offset = 0;
    // Each box gets 20 more than the highest offset, which leaves room for its five depth groups.
    // With boxes at 0 and 20 the new one gets 40, so its groups lie at 1050 to 1054. Closing boxes
    // count too, so the offset returns to 0 only once all are gone.
    for (MessageBox* b : Boxes()) offset = std::max(offset, b->stackOffset + 20);
    wd::GameObject* object = wd::instantiate(messageBoxPrefab, &transform());
    object->setActive(true);
    MessageBox* box = object->getComponent<MessageBox>();
    // A custom template may lack the component; the useless copy is removed, and callers must be
    // ready for null.
    if (!box) {
        wd::Log::error("The message box template has no MessageBox");
        object->destroy();
        return nullptr;
    }
    box->stackOffset = offset;
    box->SetConfig(config);
    return box;
}

MessageBox* MessageBoxManager::ShowTextMessage(const std::string& text) {
    return ShowMessage(MessageBoxConfig().SetText(text).SetOkButtonNormal(true).SetOkButtonText("Ok"));
}

std::vector<MessageBox*> MessageBoxManager::Boxes() const {
    std::vector<MessageBox*> out;
    // A box whose destruction is pending can still be among the children, so it is filtered out
    // here.
    for (wd::Transform* child : transform().children())
        if (auto* b = child->gameObject().getComponent<MessageBox>(); b && !child->gameObject().destroyPending())
            out.push_back(b);
    return out;
}

MessageBox* MessageBoxManager::TopBox() {
    // Uses Instance rather than Ensure, so merely asking does not create a manager.
    MessageBoxManager* m = Instance();
    if (!m) return nullptr;
    MessageBox* top = nullptr;
    // Closing boxes are passed over, which lets keys reach the box beneath at once. On equal
    // offsets the later child wins.
    for (MessageBox* b : m->Boxes())
        if (b->interactable() && (!top || b->stackOffset >= top->stackOffset)) top = b;
    return top;
}
