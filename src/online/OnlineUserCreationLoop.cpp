#include "online/OnlineUserCreationLoop.h"

#include "online/OnlineUserManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

OnlineUserCreationLoop* OnlineUserCreationLoop::Ensure() {
    if (OnlineUserCreationLoop* live = Instance()) return live;
    return wd::GameObject::create("OnlineUserCreationLoop")->addComponent<OnlineUserCreationLoop>();
}

void OnlineUserCreationLoop::update() {
    if (creating_ || !OnlineUserManager::TrimName(OnlineUserManager::UserDocumentIdFireStore()).empty()) return;
    const double now = wd::Time::realtimeSinceStartup();
    if (now < nextTry_) return;
    creating_ = true;
    ++attempts_;
    wd::Ref<OnlineUserCreationLoop> self(this);
    OnlineUserManager::CreateUser(OnlineUserManager::GetRandomName(), OnlineUserManager::CountryFlagId())
        .then([self](wd::Task<>&) {
            if (OnlineUserCreationLoop* loop = self.get()) {
                loop->creating_ = false;
                loop->nextTry_ = wd::Time::realtimeSinceStartup() + kRetrySeconds;
            }
        });
}
