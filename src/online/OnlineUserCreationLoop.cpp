/*
 * Drives the start of the online profile from the frame update. Until a document id is stored,
 * update starts CreateUser calls one after another; once it is, update turns to settleHold
 * instead. Flags block overlapping calls, and the next try is timed from the moment the last one
 * ended, whatever its result.
 */
#include "online/OnlineUserCreationLoop.h"

#include "online/OnlineLevelUpload.h"
#include "online/OnlineUserManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

OnlineUserCreationLoop* OnlineUserCreationLoop::Ensure() {
    if (OnlineUserCreationLoop* live = Instance()) return live;
    return wd::GameObject::create("OnlineUserCreationLoop")->addComponent<OnlineUserCreationLoop>();
}

void OnlineUserCreationLoop::update() {
    const double now = wd::Time::realtimeSinceStartup();
    if (!OnlineUserManager::TrimName(OnlineUserManager::UserDocumentIdFireStore()).empty()) return settleHold(now);
    if (creating_) return;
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

void OnlineUserCreationLoop::settleHold(double now) {
    if (settled_ || settling_ || now < nextSettle_) return;
    settling_ = true;
    wd::Ref<OnlineUserCreationLoop> self(this);
    OnlineLevelUpload::SettlePendingHold().then([self](wd::Task<bool>& done) {
        if (OnlineUserCreationLoop* loop = self.get()) {
            loop->settling_ = false;
            // A failed task or an answer of false leaves settled_ unset, so it is tried again five
            // seconds later; after one true answer this object stops asking.
            loop->settled_ = done.isSucceeded() && done.result();
            loop->nextSettle_ = wd::Time::realtimeSinceStartup() + kRetrySeconds * 5;
        }
    });
}
