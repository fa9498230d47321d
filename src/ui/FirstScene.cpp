#include "ui/FirstScene.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "ui/GameBoot.h"
#include "ui/GameScenes.h"
#include "ui/SceneBackdrop.h"

namespace scenes {
namespace {

// Opens the menu once the start-up pause has passed.
class OpenMenuLater : public wd::Component {
public:
    float seconds = 2;
    void update() override {
        waited_ += wd::Time::deltaTime();
        if (waited_ >= seconds && !opened_) {
            opened_ = true;
            wd::Engine::current().scenes().loadScene(kMenu);
        }
    }

private:
    float waited_ = 0;
    bool opened_ = false;
};

} // namespace

void buildFirst() {
    ensureGameBooted();
    wd::Time::setTimeScale(1);
    buildBackdrop();
    const wd::Theme& theme = wd::Theme::current();
    wd::UIRoot* root = wd::UIRoot::create();
    wd::Label* title = wd::UIBuilder::label(&root->transform(), "Title", "[F5A623]Wreck[-]doll", theme.titleSize * 2);
    title->fontStyle = wd::FontStyle::Bold;
    title->effect = wd::TextEffect::Shadow;
    wd::Label* sub = wd::UIBuilder::label(&root->transform(), "Loading", "Loading...", theme.bodySize, theme.text);
    sub->effect = wd::TextEffect::Shadow;
    sub->transform().setLocalPosition({0, -70, 0});
    wd::GameObject::create("OpenMenuLater")->addComponent<OpenMenuLater>();
}

} // namespace scenes
