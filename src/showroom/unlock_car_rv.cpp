/*
 * Links a fill timer, a rewarded video and a saved count to the look of one car. The trigger
 * handlers start and stop the timer, Update steps it, and a full ring opens a video whose success
 * raises the count. At the second success UnlockCar gives back the materials that Initialize
 * stored before painting the car dark. A sale goes the other way, through OnSpecialCarSold to
 * SetSilhouette, and clears the count in memory and in the store.
 */
#include "showroom/unlock_car_rv.h"

#include "channel/ad.h"
#include "core/pref_store.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "showroom/fill_ring.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_car_entity.h"
#include "showroom/unlock_save.h"

namespace {

eng::MaterialPtr MaterialOf(const eng::Ref<eng::Renderer>& r) { return r ? r->sharedMaterial() : nullptr; }

void Give(const eng::Ref<eng::Renderer>& r, const eng::MaterialPtr& m) {
    if (eng::Renderer* renderer = r.get()) renderer->SetSharedMaterial(m);
}

void SetActive(const eng::Ref<eng::GameObject>& o, bool on) {
    if (eng::GameObject* g = o.get()) g->SetActive(on);
}

}  // namespace

void UnlockCarRV::Awake() {
    fill_ring::ShowVideoBadge(*gameObject());
    // Built first, since the read below and every later save use this key: an area named "hall"
    // gives "hall_TotalRewardWatch".
    prefsKey = unlockAreaName + "_TotalRewardWatch";
    currentRewardWatchCount = unlock_save::Read(prefsKey, kVideosToUnlock);
    ShowCount();
    Initialize();
}

void UnlockCarRV::ShowCount() {
    if (eng::Text* t = rewardWatchTimeText.get())
        t->SetText(std::to_string(currentRewardWatchCount) + "/" + std::to_string(kVideosToUnlock));
}

// While this collider is off, it cannot set off the podium branch of ShowroomPlayerCollider, so no
// close-up view is offered for a locked car.
void UnlockCarRV::SetSlotCollider(bool on) {
    if (ShowRoomItem* slot = targetShowroomItem.get())
        if (eng::Collider* c = slot->gameObject()->GetComponent<eng::Collider>()) c->SetEnabled(on);
}

// Covers the same renderers that UnlockCar restores; one added here alone would stay dark after
// the unlock.
void UnlockCarRV::PaintSilhouette() {
    for (const auto* r : {&frontLightRenderer, &backLightRenderer, &doorGlassRenderer, &otherGlassRenderer})
        Give(*r, silhouetteMaterial);
    for (auto& r : otherRenderers) Give(r, silhouetteMaterial);
    for (auto& r : paintableRenderers) Give(r, silhouetteMaterial);
}

void UnlockCarRV::Initialize() {
    rewardCalled = false;
    SetActive(customizationAreaHolder, false);
    SetActive(fillObject, true);
    SetSlotCollider(false);
    fill_ring::SetFill(fillImage.get(), 0);
    // The materials must be read before PaintSilhouette replaces them. Running this again on a
    // dark car would store the silhouette as the real look.
    frontLightDefaultColor = MaterialOf(frontLightRenderer);
    backlLightDefaultColor = MaterialOf(backLightRenderer);
    glassRendererDefaultColor = MaterialOf(otherGlassRenderer);
    // The first renderer speaks for its whole list, since UnlockCar gives this one material to all
    // of them. An empty list stores null, which no renderer then receives.
    otherRendererDefaultColor = otherRenderers.empty() ? nullptr : MaterialOf(otherRenderers.front());
    paintableRendererDefaultColor = paintableRenderers.empty() ? nullptr : MaterialOf(paintableRenderers.front());
    PaintSilhouette();
    // The literal 1 goes with kVideosToUnlock being 2, here and in the two other tests of the
    // count; a new total has to change them together.
    if (currentRewardWatchCount > 1) UnlockCar();
}

void UnlockCarRV::Update() {
    // Step stands on the left of the test, so the ring is still stepped on frames where
    // rewardCalled is already set.
    if (!fill_ring::Step(timerStarted, filltimeSpent, fillTime, fillImage.get()) || rewardCalled) return;
    // While this flag is up, a ring that stays full does not open another video on each frame.
    rewardCalled = true;
    if (currentRewardWatchCount <= 1) CallRewarded();
}

void UnlockCarRV::CallRewarded() {
    // The video may end after this component is gone; the Ref then yields null and the answer is
    // dropped.
    AD::OpenVideo(kVideoKey, [self = eng::Ref<UnlockCarRV>(this)] {
        if (UnlockCarRV* car = self.get()) car->OnRewardedCompleted();
    });
}

void UnlockCarRV::OnRewardedCompleted() {
    rewardCalled = false;
    // A late answer after the car was already unlocked adds nothing.
    if (currentRewardWatchCount >= kVideosToUnlock) return;
    ++currentRewardWatchCount;
    // Saved after each video, not just at the unlock: the first one stores 1 and shows "1/2" with
    // the car still dark, the second stores 2 and unlocks it.
    PrefStore::SetInt(prefsKey, currentRewardWatchCount);
    ShowCount();
    if (currentRewardWatchCount > 1) UnlockCar();
}

void UnlockCarRV::UnlockCar() {
    Give(frontLightRenderer, frontLightDefaultColor);
    Give(backLightRenderer, backlLightDefaultColor);
    Give(doorGlassRenderer, glassRendererDefaultColor);
    Give(otherGlassRenderer, glassRendererDefaultColor);
    for (auto& r : otherRenderers) Give(r, otherRendererDefaultColor);
    for (auto& r : paintableRenderers) Give(r, paintableRendererDefaultColor);
    SetActive(customizationAreaHolder, true);
    SetActive(fillObject, false);
    fill_ring::HideVideoBadge(*gameObject());
    if (ShowRoomItem* slot = targetShowroomItem.get()) {
        if (eng::ParticleSystem* confetti = slot->blastConfettiParticle.get()) confetti->Play();
        slot->SetIsEmpty(false);
        slot->assignedCar = carReference;
    }
    // Comes after the slot is filled, because ShowroomPlayerCollider reads isEmpty and assignedCar
    // as soon as the podium is entered.
    SetSlotCollider(true);
    // Follows the materials above, since Give would overwrite any that this call sets on the same
    // renderers.
    if (ShowroomCarEntity* car = carReference.get()) car->SetupSpecialShowroomCar();
}

void UnlockCarRV::SaveSpecialCarSold() {
    if (ShowroomCarEntity* car = carReference.get()) {
        car->specialCarCustomizationString = ShowroomCarEntity::kSpecialReset;
        // Without an ID there is no key to save under, so the reset stays in memory.
        if (!car->specialCarID.empty()) PrefStore::SetString(car->specialCarID, car->specialCarCustomizationString);
    }
    currentRewardWatchCount = 0;
    PrefStore::SetInt(prefsKey, 0);
}

void UnlockCarRV::OnSpecialCarSold() {
    // Resets the customization string before the car is set up again below, so the setup does not
    // start from the sold car's parts.
    SaveSpecialCarSold();
    if (ShowroomCarEntity* car = carReference.get()) car->SetupSpecialShowroomCar();
    for (auto& rim : rims) SetActive(rim, false);
    if (!rims.empty()) SetActive(rims.front(), true);
    // Painted last, so the silhouette covers whatever the setup and the rim change left showing.
    SetSilhouette();
}

void UnlockCarRV::SetSilhouette() {
    rewardCalled = false;
    SetActive(customizationAreaHolder, false);
    SetActive(fillObject, true);
    fill_ring::ShowVideoBadge(*gameObject());
    fill_ring::SetFill(fillImage.get(), 0);
    PaintSilhouette();
    if (ShowRoomItem* slot = targetShowroomItem.get()) slot->SetIsEmpty(true);
    SetSlotCollider(false);
    // Zeroed and saved here too, so a direct call also lasts; with a stored 2 the next Initialize
    // would unlock the car at once.
    currentRewardWatchCount = 0;
    PrefStore::SetInt(prefsKey, 0);
    ShowCount();
}

void UnlockCarRV::OnTriggerEnter(eng::Collider* other) {
    if (fill_ring::IsPlayer(other)) fill_ring::Enter(timerStarted, filltimeSpent);
}

void UnlockCarRV::OnTriggerExit(eng::Collider* other) {
    if (!fill_ring::IsPlayer(other)) return;
    fill_ring::Exit(timerStarted, filltimeSpent, fillImage.get());
    // A video that failed or was skipped never answered success: the next
    // visit may ask again.
    rewardCalled = false;
}

void UnlockCarRV::VisitFields(eng::FieldVisitor& v) {
    // prefsKey, the count and the stored materials are not visited, since Awake works them out
    // anew.
    eng::Field(v, "targetShowroomItem", targetShowroomItem);
    eng::Field(v, "carReference", carReference);
    eng::Field(v, "rims", rims);
    eng::Field(v, "unlockAreaName", unlockAreaName);
    eng::Field(v, "fillObject", fillObject);
    eng::Field(v, "fillImage", fillImage);
    eng::Field(v, "customizationAreaHolder", customizationAreaHolder);
    eng::Field(v, "fillTime", fillTime);
    eng::Field(v, "rewardWatchTimeText", rewardWatchTimeText);
    eng::Field(v, "frontLightRenderer", frontLightRenderer);
    eng::Field(v, "backLightRenderer", backLightRenderer);
    eng::Field(v, "otherGlassRenderer", otherGlassRenderer);
    eng::Field(v, "doorGlassRenderer", doorGlassRenderer);
    eng::Field(v, "otherRenderers", otherRenderers);
    eng::Field(v, "paintableRenderers", paintableRenderers);
    eng::Field(v, "silhouetteMaterial", silhouetteMaterial);
}

void UnlockCarRV::CheckRules(eng::RuleChecker& r) const {
    // This looks at one component by itself. Names must also differ between cars, as two with the
    // same name would share one saved count.
    r.Require(!unlockAreaName.empty(), "unlockAreaName", "must not be empty: the video count is saved under it");
}

void UnlockCarRV::Declare(eng::ComponentType<UnlockCarRV>& t) {
    t.Op("OnSpecialCarSold", &UnlockCarRV::OnSpecialCarSold)
        .Op("UnlockCar", &UnlockCarRV::UnlockCar)
        .Op("SetSilhouette", &UnlockCarRV::SetSilhouette)
        .Op("CallRewarded", &UnlockCarRV::CallRewarded)
        .Op("OnRewardedCompleted", &UnlockCarRV::OnRewardedCompleted);
}
