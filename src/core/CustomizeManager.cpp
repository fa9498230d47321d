/*
 * Stores each look choice as a number in the preferences and reads it back as a position in the
 * hub's sample array. Setters write a sample's `id`, so a sample must stand at the position equal
 * to its id, or another one is read back. They store before firing the event, so a listener that
 * reads the choice gets the new one.
 */
#include "core/CustomizeManager.h"

#include "core/GameFlowData.h"
#include "platform/store/PreferenceStore.h"

namespace {

// The sample at the stored position; a position outside the array (or no hub) gives the default.
template <class T>
T pick(const char* key, const std::vector<T> GameFlowData::*samples) {
    GameFlowData* hub = GameFlowData::gInstance();
    const int at = wd::Prefs::getInt(key, 0);
    // The negative test must precede the cast, which would turn -1 into a huge index.
    if (!hub || at < 0 || size_t(at) >= (hub->*samples).size()) return T{};
    return (hub->*samples)[size_t(at)];
}

} // namespace

BackgroundColor CustomizeManager::backgroundColor() { return pick("BackgroundID", &GameFlowData::backgroundColorSamples); }
GroundColor CustomizeManager::groundColor() { return pick("GroundColor", &GameFlowData::groundColorSamples); }
Element CustomizeManager::element() { return pick("Element", &GameFlowData::elementSamples); }
BackgroundMusic CustomizeManager::backgroundMusic() { return pick("BackgroundMusic", &GameFlowData::backgroundMusicSamples); }

void CustomizeManager::setBackgroundColor(const BackgroundColor& sample) {
    wd::Prefs::setInt("BackgroundID", sample.id);
    onChangeBackgroundColor();
}

void CustomizeManager::setGroundColor(const GroundColor& sample) {
    wd::Prefs::setInt("GroundColor", sample.id);
    onChangeGroundColor();
}

void CustomizeManager::setElement(const Element& sample) {
    wd::Prefs::setInt("Element", sample.id);
    onChangeElement();
}

void CustomizeManager::setBackgroundMusic(const BackgroundMusic& sample) {
    wd::Prefs::setInt("BackgroundMusic", sample.id);
    onBgMusicChange(sample.id);
}
