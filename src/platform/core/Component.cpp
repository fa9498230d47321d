/*
 * Switches a component on and off through its scene and keeps a record of each routine it starts.
 * The scheduler is given the same record, whose finished flag decides what is counted and what is
 * pruned.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace wd {

// Each run holds a raw pointer to this component, so all are stopped before it goes.
Component::~Component() {
    for (auto& run : routines_) routineScheduler().stop(run);
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_->activeInHierarchy() || destroying_ || owner_->scene().building()) return;
    if (enabled) owner_->scene().wake(this);
    else owner_->scene().goDormant(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy() && isAlive(); }

RoutineHandle Component::startRoutine(Routine routine) {
    // Ids begin at 1, leaving 0 to mean that nothing was started.
    static RoutineHandle nextId = 1;
    if (!routine.valid() || !owner_->activeInHierarchy() || !isAlive()) return 0; // like a disabled object
    pruneRoutines();
    auto run = std::make_shared<RoutineRun>();
    run->id = nextId++;
    run->top = std::move(routine);
    run->owner = this;
    // Listed before it starts, since the routine runs at once and may already stop or count its
    // owner's routines.
    routines_.push_back(run);
    routineScheduler().start(run);
    return run->id;
}

void Component::stopRoutine(RoutineHandle handle) {
    for (auto& run : routines_)
        if (run->id == handle) routineScheduler().stop(run);
    pruneRoutines();
}

void Component::stopAllRoutines() {
    // Moving the list out first keeps the loop valid if routines_ changes during a stop.
    auto runs = std::move(routines_);
    routines_.clear();
    for (auto& run : runs) routineScheduler().stop(run);
}

size_t Component::runningRoutineCount() const {
    return size_t(std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r->finished; }));
}

void Component::pruneRoutines() {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return r->finished; }), routines_.end());
}

} // namespace wd
