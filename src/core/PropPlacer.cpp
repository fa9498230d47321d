/*
 * Choose() opens the prop shop for this slot and aims the camera at it; PlaceProp() swaps the
 * slot's prop and tells the camera it is done, even when given null.
 */
#include "core/PropPlacer.h"

#include "core/GameController.h"
#include "common/Hook.h"
#include "core/IIngameCamera.h"
#include "core/IIngameShop.h"
#include "platform/core/GameObject.h"

void PropPlacer::Choose() {
    if (auto* shop = Hook<IIngameShop>::get()) shop->Open(SHOP_TYPE::PROP, this);
    if (auto* camera = Hook<IIngameCamera>::get()) camera->ChooseProp(&transform());
}

void PropPlacer::PlaceProp(Prop* prop) {
    RemoveProp();
    if (prop) prop->transform().setPosition(transform().position());
    currentProp.reset(prop);
    if (auto* camera = Hook<IIngameCamera>::get()) camera->DonePlaceProp();
}

void PropPlacer::RemoveProp() {
    if (Prop* prop = currentProp.get()) prop->gameObject().destroy();
    currentProp.reset();
}

void PropPlacer::ResetProp() {
    Prop* prop = currentProp.get();
    if (!prop) return;
    // Copied first because RemoveProp() destroys the prop that holds it; the controller then gets
    // the id with this slot.
    const int32_t id = prop->id;
    RemoveProp();
    if (GameController* gc = GameController::instance()) gc->placeProp(id, this);
}

void PropPlacer::Show() { gameObject().setActive(true); }
void PropPlacer::Hide() { gameObject().setActive(false); }
