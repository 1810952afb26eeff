/*
 * Runs one showroom car: its fitted parts, price, paint and blinking lamps. A stored record enters
 * through SetupShowroomCar or SetupSpecialShowroomCar and goes to the Show methods, which change
 * the look without saving. A new choice enters through CustomizeItem or a Set method, which checks
 * the index, shows the part and saves it through WriteBack. Awake must run before the special
 * set-up, because it loads the text read there.
 */
#include "showroom/showroom_car_entity.h"

#include "core/game_manager.h"
#include "core/pref_store.h"
#include "customization/customization_controller.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "showroom/showroom_car_data.h"
#include "showroom/showroom_controller.h"

namespace {

// Positions in the saved record, counted from 0 after model and colour. They must match the order
// in which ShowroomCarData::Parse fills its members: in "4;2;-1;6;-1" the spoiler is 6.
constexpr int kRimField = 2;
constexpr int kSpoilerField = 3;
constexpr int kWindowField = 4;
const eng::Vector3 kBodyPunch{0, -0.06f, 0};
constexpr int kPunchVibrato = 8;

// Looked up on every call and null when the hub or the controller is absent, so callers must test
// the result.
CustomizationController* Catalogue() {
    GameManager* hub = GameManager::instance.get();
    return hub ? hub->customizationController.get() : nullptr;
}

ShowroomController* Roster() {
    GameManager* hub = GameManager::instance.get();
    return hub ? hub->showroomController.get() : nullptr;
}

void SetActive(const eng::Ref<eng::GameObject>& ref, bool on) {
    if (eng::GameObject* g = ref.get()) g->SetActive(on);
}

// The object at `i`, or null when the car has none there.
eng::GameObject* PartAt(const std::vector<eng::Ref<eng::GameObject>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(i)].get();
}

float PartCost(CustomizationType type, int index) {
    CustomizationController* catalogue = Catalogue();
    const CustomizationItem* item = catalogue ? catalogue->GetItem(type, index) : nullptr;
    // An unlisted part, or a missing catalogue, is charged at kMissingPartPrice rather than left
    // out of the total.
    return item ? item->cost : ShowroomCarEntity::kMissingPartPrice;
}

// -1 (no part) changes nothing; a part the catalogue does not list would
// make the record unreadable at the next rebuild, so it is refused.
bool Applicable(CustomizationType type, int i) {
    // As a result the Set methods can swap a part but cannot take one off.
    if (i == ShowroomCarData::kNoPart) return false;
    if (ShowroomController::PartInRange(type, i)) return true;
    eng::log::Warning(std::string("ShowroomCarEntity: no ") + CustomizationTypeName(type) + " " + std::to_string(i) +
                      " in the catalogue; the car keeps its part");
    return false;
}

}  // namespace

void ShowroomCarEntity::Awake() {
    customizedCarPrice = carPrice;
    // Taken before any punch has moved the body; PunchBody puts the body back here.
    if (eng::GameObject* body = carBody.get()) initialBodyPos = body->transform().localPosition();
    if (eng::GameObject* mark = rimCameraPosition.get()) {
        // These are world values copied once, so they do not follow a car that is moved later.
        rimCamPosVector = mark->transform().position();
        rimCamRotVector = mark->transform().eulerAngles();
    }
    // This multiplies the present scale, so a second run of Awake would enlarge or shrink the
    // halos again.
    for (auto& halo : blinkerSemiSpheres)
        if (eng::GameObject* h = halo.get()) h->transform().SetLocalScale(h->transform().localScale() * kHaloScale);
    // The halos and point lights start dark, whatever state they were placed in.
    StopBlinks();
    // Only a special car keeps its parts under its own key; a roster car has
    // no key to write to.
    if (specialCarID.empty()) return;
    if (PrefStore::HasKey(specialCarID)) {
        specialCarCustomizationString = PrefStore::GetString(specialCarID);
    } else {
        // The first run saves the default record at once, so later runs find the key.
        specialCarCustomizationString = kSpecialReset;
        PrefStore::SetString(specialCarID, specialCarCustomizationString);
    }
}

void ShowroomCarEntity::Update() {
    // The blinking flag keeps Update from starting another timer every frame. An F1 car gets no
    // timer, even with blinkEnabled set.
    if (blinkEnabled && !isF1Car && !blinking) {
        InvokeRepeating("EnableBlinkLights", 0, kBlinkPeriod);
        blinking = true;
    }
}

// ---- parts --------------------------------------------------------------------------------------

void ShowroomCarEntity::SetupShowroomCar(const ShowroomCarData& carData, int indexInData) {
    // Stored here as well as in the Show methods, because SetupCarInitial skips -1 and an index
    // left from an earlier set-up would otherwise remain.
    selectedRimIndex = carData.rimID;
    selectedSpoilerIndex = carData.spoilerID;
    selectedWindowIndex = carData.windowID;
    indexInSaveData = indexInData;
    SetupCarInitial(selectedRimIndex, selectedSpoilerIndex, selectedWindowIndex);
}

void ShowroomCarEntity::SetupCarInitial(int rimIndex, int spoilerIndex, int windowIndex) {
    // No part means the car keeps its initial look. Passing -1 on to ShowRim would hide the
    // initial rim and put nothing in its place.
    if (rimIndex != ShowroomCarData::kNoPart) ShowRim(rimIndex);
    if (spoilerIndex != ShowroomCarData::kNoPart) ShowSpoiler(spoilerIndex);
    if (windowIndex != ShowroomCarData::kNoPart) ShowWindow(windowIndex);
}

void ShowroomCarEntity::SetupSpecialShowroomCar() {
    // Each field falls back to no part by itself, so one unreadable field does not lose the other
    // two.
    selectedRimIndex = RecordField(specialCarCustomizationString, kRimField, ShowroomCarData::kNoPart);
    selectedSpoilerIndex = RecordField(specialCarCustomizationString, kSpoilerField, ShowroomCarData::kNoPart);
    selectedWindowIndex = RecordField(specialCarCustomizationString, kWindowField, ShowroomCarData::kNoPart);
    SetupCarInitial(selectedRimIndex, selectedSpoilerIndex, selectedWindowIndex);
}

void ShowroomCarEntity::ShowRim(int i) {
    // Everything goes off before one rim goes on, so two never show together. An index without an
    // object leaves no rim visible but is still stored and priced.
    SetActive(initialRim, false);
    for (auto& rim : rimList) SetActive(rim, false);
    if (eng::GameObject* rim = PartAt(rimList, i)) rim->SetActive(true);
    selectedRimIndex = i;
}

void ShowroomCarEntity::ShowSpoiler(int i) {
    for (auto& spoiler : spoilerList) SetActive(spoiler, false);
    if (eng::GameObject* spoiler = PartAt(spoilerList, i)) spoiler->SetActive(true);
    selectedSpoilerIndex = i;
}

void ShowroomCarEntity::ShowWindow(int i) {
    // Stored before the range test, so the price still counts a window whose tint cannot be shown.
    selectedWindowIndex = i;
    CustomizationController* catalogue = Catalogue();
    if (!catalogue || i < 0 || i >= static_cast<int>(catalogue->windowColorList.size())) return;
    const eng::Color tint = catalogue->windowColorList[static_cast<size_t>(i)];
    for (auto& glass : glasses)
        if (eng::Renderer* r = glass.get()) r->material()->SetColor(tint);
}

// Starts from carPrice each time, so repeated calls do not pile up. With a car at 1000, a rim at
// 200, a window at 50 and no spoiler, the result is 1250.
float ShowroomCarEntity::GetCustomizedCarPrice() {
    customizedCarPrice = carPrice;
    float total = carPrice;
    if (selectedRimIndex != ShowroomCarData::kNoPart) total += PartCost(CustomizationType::Rim, selectedRimIndex);
    if (selectedSpoilerIndex != ShowroomCarData::kNoPart)
        total += PartCost(CustomizationType::Spoiler, selectedSpoilerIndex);
    if (selectedWindowIndex != ShowroomCarData::kNoPart)
        total += PartCost(CustomizationType::Window, selectedWindowIndex);
    customizedCarPrice = total;
    return total;
}

void ShowroomCarEntity::CustomizeItem(CustomizationType type, int itemIndex) {
    switch (type) {
        case CustomizationType::Rim: SetRim(itemIndex); break;
        case CustomizationType::Spoiler: SetSpoiler(itemIndex); break;
        case CustomizationType::Window: SetWindow(itemIndex); break;
    }
}

void ShowroomCarEntity::SetRim(int i) {
    // The check comes first so that neither the look nor the saved record takes a refused index.
    if (!Applicable(CustomizationType::Rim, i)) return;
    ShowRim(i);
    WriteBack(kRimField, i);
    PunchBody();
}

void ShowroomCarEntity::SetSpoiler(int i) {
    if (!Applicable(CustomizationType::Spoiler, i)) return;
    ShowSpoiler(i);
    WriteBack(kSpoilerField, i);
    PunchBody();
}

// A new tint is shown and saved without the body swing that a rim or spoiler sets off.
void ShowroomCarEntity::SetWindow(int i) {
    if (!Applicable(CustomizationType::Window, i)) return;
    ShowWindow(i);
    WriteBack(kWindowField, i);
}

// A special car saves its whole record under its own key; a roster car hands the single field to
// the showroom controller, which needs the index given by SetupShowroomCar.
void ShowroomCarEntity::WriteBack(int field, int value) {
    if (isSpecialCar) {
        // Updated before the key is tested, so the choice holds in memory even when it cannot be
        // saved.
        specialCarCustomizationString = ReplaceRecordField(specialCarCustomizationString, field, value);
        if (specialCarID.empty()) {
            eng::log::Error("ShowroomCarEntity: special car " + gameObject()->Path() + " has no specialCarID to save to");
            return;
        }
        PrefStore::SetString(specialCarID, specialCarCustomizationString);
        return;
    }
    ShowroomController* roster = Roster();
    if (!roster) {
        eng::log::Error("ShowroomCarEntity: no showroom controller; the part choice is not saved");
        return;
    }
    roster->ReplaceRecordField(indexInSaveData, field, value);
}

void ShowroomCarEntity::PunchBody() {
    eng::GameObject* body = carBody.get();
    if (!body) return;
    // A second change while the body still swings starts from rest again,
    // so the body never settles away from its place.
    eng::Tween::Kill(body->transform());
    body->transform().SetLocalPosition(initialBodyPos);
    // The tween may outlast the car, so the callback holds a Ref and looks the car up again
    // instead of keeping a raw pointer.
    eng::Ref<ShowroomCarEntity> self(this);
    eng::Tween::PunchPosition(body->transform(), kBodyPunch, kPunchSeconds, kPunchVibrato, 1).OnComplete([self] {
        // The final reset removes whatever offset the swing has left.
        ShowroomCarEntity* car = self.get();
        if (eng::GameObject* b = car ? car->carBody.get() : nullptr) b->transform().SetLocalPosition(car->initialBodyPos);
    });
}

// ---- paint --------------------------------------------------------------------------------------

void ShowroomCarEntity::ChangeColor(eng::Color clr) {
    for (auto& p : paintables)
        if (eng::Renderer* r = p.get()) r->material()->SetColor(clr);
}

void ShowroomCarEntity::ChangeTexture(const std::string& txt) {
    for (auto& p : paintables)
        if (eng::Renderer* r = p.get()) {
            // White first, so a tint from an earlier ChangeColor does not colour the texture.
            r->material()->SetColor({1, 1, 1, 1});
            r->material()->SetMainTexture(txt);
        }
}

// ---- lamps --------------------------------------------------------------------------------------

void ShowroomCarEntity::SetHalosAndLights(bool on) {
    for (auto* list : {&blinkerSemiSpheres, &blinkerPointLights})
        for (auto& o : *list) SetActive(o, on);
}

// Starts no timer itself: the next Update does, if none is running. On a car already blinking it
// only darkens the lamps until the next pulse.
void ShowroomCarEntity::StartBlinks() {
    blinkEnabled = true;
    SetHalosAndLights(false);
}

void ShowroomCarEntity::StopBlinks() {
    // Only the repeating step is cancelled. A DisableBlinkLights already due still comes and
    // returns the far renderers to their default colour.
    CancelInvoke("EnableBlinkLights");
    blinkEnabled = false;
    // Must be cleared too, or Update would take the timer for running and the car could not blink
    // again.
    blinking = false;
    SetHalosAndLights(false);
}

// One pulse: lit now, dark after kBlinkLitTime, and repeated by the timer from Update. There is a
// dark gap only while kBlinkLitTime is shorter than kBlinkPeriod.
void ShowroomCarEntity::EnableBlinkLights() {
    for (auto& far : blinkerFarRenderers)
        if (eng::Renderer* r = far.get()) r->material()->SetColor(blinkerLitColor);
    SetHalosAndLights(true);
    Invoke("DisableBlinkLights", kBlinkLitTime);
}

void ShowroomCarEntity::DisableBlinkLights() {
    for (auto& far : blinkerFarRenderers)
        if (eng::Renderer* r = far.get()) r->material()->SetColor(blinkerDefaultColor);
    SetHalosAndLights(false);
}

// ---- fields and operations ----------------------------------------------------------------------

void ShowroomCarEntity::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "carBody", carBody);
    eng::Field(v, "rimCameraPosition", rimCameraPosition);
    eng::Field(v, "paintables", paintables);
    eng::Field(v, "carPrice", carPrice);
    eng::Field(v, "glasses", glasses);
    eng::Field(v, "initialRim", initialRim);
    eng::Field(v, "rimList", rimList);
    eng::Field(v, "initialSpoiler", initialSpoiler);
    eng::Field(v, "spoilerList", spoilerList);
    eng::Field(v, "blinkerFarRenderers", blinkerFarRenderers);
    eng::Field(v, "blinkerSemiSpheres", blinkerSemiSpheres);
    eng::Field(v, "blinkerPointLights", blinkerPointLights);
    eng::Field(v, "blinkerDefaultColor", blinkerDefaultColor);
    eng::Field(v, "blinkerLitColor", blinkerLitColor);
    eng::Field(v, "isF1Car", isF1Car);
    eng::Field(v, "indexInList", indexInList);
    eng::Field(v, "isSpecialCar", isSpecialCar);
    eng::Field(v, "specialCarID", specialCarID);
}

void ShowroomCarEntity::Declare(eng::ComponentType<ShowroomCarEntity>& t) {
    // The lamp timers also name the two blink steps by text, so keep those strings and these the
    // same.
    t.Op("EnableBlinkLights", &ShowroomCarEntity::EnableBlinkLights)
        .Op("DisableBlinkLights", &ShowroomCarEntity::DisableBlinkLights)
        .Op("StartBlinks", &ShowroomCarEntity::StartBlinks)
        .Op("StopBlinks", &ShowroomCarEntity::StopBlinks)
        .Op("SetRim", &ShowroomCarEntity::SetRim)
        .Op("SetSpoiler", &ShowroomCarEntity::SetSpoiler)
        .Op("SetWindow", &ShowroomCarEntity::SetWindow);
}
