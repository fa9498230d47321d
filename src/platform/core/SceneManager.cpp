/*
 * Keeps a table of named scenes and carries out the changes between them. A change asked for while
 * a frame runs is only noted in pendingSwitch_ and made later by applyPendingSwitch, so that no
 * object vanishes under code still using it. A background load moves on by one stage per advance
 * call and then fills the same pendingSwitch_. Both ways end in switchTo.
 */
#include "platform/core/SceneManager.h"

#include "platform/base/Assert.h"
#include "platform/core/MainThread.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"

namespace wd {

void SceneManager::registerScene(const std::string& name, SceneDefinition definition) { scenes_[name] = std::move(definition); }

void SceneManager::registerScene(const std::string& name, std::function<void()> build) {
    registerScene(name, SceneDefinition{{}, std::move(build)});
}

bool SceneManager::loadScene(const std::string& name) {
    WD_ASSERT(MainThread::isMainThread(), "scenes change on the main thread only");
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log::error("unknown scene: " + name);
        return false;
    }
    if (Engine::exists() && Engine::current().inFrame()) {
        pendingSwitch_ = name;
        return true;
    }
    for (auto& stage : it->second.stages) stage();
    switchTo(name);
    return true;
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(const std::string& name) {
    if (!scenes_.count(name)) {
        Log::error("unknown scene: " + name);
        return nullptr;
    }
    // advance works on loading_ alone, so an earlier load still under way stops where it is.
    loading_ = std::make_shared<SceneLoad>();
    loading_->name_ = name;
    return loading_;
}

void SceneManager::advance() {
    if (!loading_ || loading_->done_) return;
    auto it = scenes_.find(loading_->name_);
    if (it == scenes_.end()) {
        loading_.reset();
        return;
    }
    const auto& stages = it->second.stages;
    if (loading_->nextStage_ < stages.size()) {
        // The copy keeps this load alive and its progress right. With three stages, progress after
        // the first is 0.9 * 1 / 3 = 0.3.
        auto load = loading_; // a stage may start another load
        stages[load->nextStage_++]();
        load->progress_ = 0.9f * float(load->nextStage_) / float(stages.size());
        return;
    }
    loading_->progress_ = 0.9f;
    // A switch already waiting is not overwritten; this is tried again on the next call.
    if (loading_->allowActivation && pendingSwitch_.empty()) pendingSwitch_ = loading_->name_;
}

void SceneManager::applyPendingSwitch() {
    if (pendingSwitch_.empty()) return;
    std::string name = std::move(pendingSwitch_);
    // Emptied before switching, so a request made by the build or a sceneLoaded handler is kept
    // for the next call.
    pendingSwitch_.clear();
    switchTo(name);
    if (loading_ && loading_->name_ == name) {
        loading_->progress_ = 1.0f;
        loading_->done_ = true;
        loading_.reset();
    }
}

void SceneManager::switchTo(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return;
    // Must come before the build, or the new scene's own objects would be destroyed too.
    if (Engine::exists()) Engine::current().scene().destroyNonPersistent();
    active_ = name;
    if (it->second.build) it->second.build();
    sceneLoaded.invoke(name);
}

} // namespace wd
