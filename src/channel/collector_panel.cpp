/*
 * Runs one offer from draw to close. ShowPanel checks the rules, draws a car that stands on a
 * podium, builds its preview and keeps the podium, price and multiple in the panel's fields.
 * videoUnlock and Not answer the offer, the first through Sold once the reward callback fires.
 * Sold relies on those fields, so ShowPanel must have run before it. The rule checks come before
 * any change to the saved time, the preview or the podium, so a refused call leaves those as they
 * were.
 */
#include "channel/collector_panel.h"

#include <limits>

#include "channel/ad.h"
#include "channel/net_time.h"
#include "channel/show_time_text.h"
#include "core/dvr.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_car_entity.h"
#include "showroom/showroom_controller.h"
#include "showroom/unlock_car_rv.h"
#include "ui/ui_manager.h"

namespace {

GameManager* Hub() { return GameManager::instance.get(); }

ShowroomController* Showroom() {
    GameManager* hub = Hub();
    return hub ? hub->showroomController.get() : nullptr;
}

void SetActive(eng::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

// Prefers the network clock and falls back on the device's. Saving and comparing the last offer
// both go through here, so that the spacing is measured with the same choice of clock.
LocalDateTime NetworkNow() {
    if (NetTime* clock = NetTime::Instance()) return clock->GetTimeNow();
    return NetTime::DeviceNow();
}

}  // namespace

void CollectorPanel::Wire() {
    // ShowPanel calls this at each offer; without the flag the listeners would be added again and
    // one press would start two videos.
    if (wired_) return;
    wired_ = true;
    eng::Ref<CollectorPanel> self(this);
    if (eng::Button* b = VideoBuyBtn.get()) b->AddListener([self] {
        if (CollectorPanel* p = self.get()) p->videoUnlock();
    });
    if (eng::Button* b = NotBtn.get()) b->AddListener([self] {
        if (CollectorPanel* p = self.get()) p->Not();
    });
}

eng::GameObject* CollectorPanel::CameraHolder() const {
    eng::GameObject* parent = CarModelParent.get();
    eng::Transform* holder = parent ? parent->transform().parent() : nullptr;
    return holder ? holder->gameObject() : nullptr;
}

// Infinity lets the caller's "less than 90" test pass without a special case, so a first run or
// unreadable text does not block the offer.
double CollectorPanel::SecondsSinceLastShow() const {
    const std::string saved = PrefStore::GetString(kLastShowKey);
    if (saved.empty()) return std::numeric_limits<double>::infinity();
    const std::optional<LocalDateTime> last = ShowTimeText::Parse(saved);
    if (!last) {
        eng::log::Warning("CollectorPanel: \"" + std::string(kLastShowKey) + "\" holds \"" + saved +
                          "\", which is no time; it counts as long ago and is replaced at the next offer");
        return std::numeric_limits<double>::infinity();
    }
    // Negative when the saved time is ahead of now, which the caller also treats as too soon.
    return std::chrono::duration<double>(NetworkNow() - *last).count();
}

void CollectorPanel::ShowPanel() {
    if (MultipleWeight.empty()) MultipleWeight = {{2, 30}, {3, 50}, {5, 30}, {8, 20}, {10, 5}};
    ShowroomController* showroom = Showroom();
    GameManager* hub = Hub();
    LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
    if (!showroom || !AD::IsVideoReady(kVideo)) return;
    if (static_cast<int>(showroom->showroomDataList.size()) < kMinCars) return;
    if (!levels || levels->currentLevelIndex < kMinLevelIndex) return;
    if (SecondsSinceLastShow() < kSpacingSeconds) return;

    // The roster's cars that stand on a podium, by save index: the offer
    // keeps the podium of the car it draws, so that it sells what it shows.
    std::vector<size_t> drawable;
    // Filled in step with drawable, so that one pick indexes both lists.
    std::vector<ShowRoomItem*> podiums;
    for (size_t k = 0; k < showroom->showroomDataList.size(); ++k) {
        // showroomDataIndices runs parallel to showroomDataList: position k holds the save index
        // by which a podium refers to its car. With indices {0, 3, 4} and a podium whose
        // indexInSaveData is 3, k = 1 becomes drawable.
        const int saveIndex = showroom->showroomDataIndices[k];
        for (auto& ref : showroom->showroomItems) {
            ShowRoomItem* slot = ref.get();
            if (slot && !slot->isEmpty() && slot->assignedCar.get() && slot->indexInSaveData == saveIndex) {
                drawable.push_back(k);
                podiums.push_back(slot);
                // At most one podium per car; a car matched twice would get two chances in the
                // draw.
                break;
            }
        }
    }
    if (drawable.empty()) return;
    // The upper bound has to be exclusive, since pick indexes drawable and podiums directly.
    const size_t pick = static_cast<size_t>(eng::random().Range(0, static_cast<int>(drawable.size())));
    const ShowroomCarData& data = showroom->showroomDataList[drawable[pick]];
    const int saveIndex = showroom->showroomDataIndices[drawable[pick]];
    // modelID selects the prefab below, so it is checked here, before the offer time is saved: a
    // car without a prefab does not use up the 90 s.
    if (data.modelID < 0 || data.modelID >= static_cast<int>(showroom->showroomCarPrefabs.size())) return;

    // The preview camera draws into the panel's picture.
    if (eng::GameObject* holder = CameraHolder())
        if (eng::Camera* camera = holder->GetComponentInChildren<eng::Camera>(true))
            camera->SetTargetTexture({kPictureName, kPictureSize, kPictureSize, 24});
    if (eng::RawImage* image = carImage.get()) image->SetTexture(kPictureName);

    // The spacing counts from the showing, whatever the answer. An offer shown at 12:00:00 blocks
    // another at 12:01:29 (89 s) but not at 12:01:30.
    PrefStore::SetString(kLastShowKey, ShowTimeText::Format(NetworkNow()));

    // A preview is still here if the panel is offered again without having gone through Close.
    if (eng::GameObject* old = car.get()) world().Destroy(old);
    eng::GameObject* parent = CarModelParent.get();
    eng::GameObject* preview =
        world().Instantiate(showroom->showroomCarPrefabs[static_cast<size_t>(data.modelID)],
                            parent ? &parent->transform() : nullptr);
    if (preview) {
        preview->transform().SetLocalPosition({0, 0, 0});
        preview->transform().SetLocalRotation(eng::Quaternion::identity());
        preview->transform().SetLocalScale({1, 1, 1});
        if (ShowroomCarEntity* entity = preview->GetComponent<ShowroomCarEntity>()) {
            entity->indexInList = data.modelID;
            entity->isPremiumCar = showroom->PaintRenderers(entity->paintables, data.colorID);
            entity->SetupShowroomCar(data, saveIndex);
        }
    }
    car = preview;

    SetActive(CameraHolder(), true);
    Wire();
    gameObject()->SetActive(true);
    curShowroomItem = podiums[pick];

    ShowroomCarEntity* slotCar = podiums[pick]->assignedCar.get();
    // The price comes from the car on the podium, not from the preview. A customized price of 1000
    // with a multiplier of 2 gives a sellPrice of 2000, and a drawn multiple of 3 then sells it
    // for 6000. A podium without a car entity gives 0.
    sellPrice = (slotCar ? slotCar->GetCustomizedCarPrice() : 0.0f) * static_cast<float>(DVR::CAR_VALUE_MULTIPLIER());
    if (eng::Text* t = sellText.get()) t->SetText("当前售价" + EconomyManager::GetFormattedString(sellPrice));
    // The default weights add up to 135, so 3 times comes up in 50 of 135 draws (about 37%) and 10
    // times in 5 of 135 (under 4%).
    multiple = GameManager::weightedRandom(MultipleWeight);
    if (eng::Text* t = multipleText.get()) t->SetText(std::to_string(multiple) + "倍出售");
}

// The callback holds a Ref instead of a bare pointer because the panel may be gone by the time the
// video ends; then nothing is sold.
void CollectorPanel::videoUnlock() {
    eng::Ref<CollectorPanel> self(this);
    AD::OpenVideo(kVideo, [self] {
        if (CollectorPanel* p = self.get()) p->Sold();
    });
}

// Completes the sale on the podium kept by ShowPanel. If that podium no longer exists, the panel
// just closes and no money is paid.
void CollectorPanel::Sold() {
    ShowRoomItem* slot = curShowroomItem.get();
    if (!slot) {
        Close();
        return;
    }
    slot->SetIsEmpty(true);
    if (eng::ParticleSystem* confetti = slot->blastConfettiParticle.get()) confetti->Play();
    GameManager* hub = Hub();
    if (EconomyManager* economy = hub ? hub->economyManager.get() : nullptr)
        economy->MulitleSellCar(sellPrice, sellPrice * static_cast<float>(multiple));
    // Only an ordinary podium's car is removed from the showroom's saved list. A special area's
    // car stays out of this step and is handled by its UnlockCarRV below.
    if (!slot->isSpecialCarArea)
        if (ShowroomController* showroom = Showroom()) showroom->DeleteCarByIndex(slot->indexInSaveData);
    if (UIManager* ui = hub ? hub->uiManager.get() : nullptr) ui->BurstMoney();
    ShowroomCarEntity* slotCar = slot->assignedCar.get();
    if (slotCar) slotCar->gameObject()->SetActive(false);
    // The special car was switched off just above and is switched on again here, so it ends up
    // active, while an ordinary podium's car stays hidden.
    if (slot->isSpecialCarArea) {
        if (slotCar) slotCar->gameObject()->SetActive(true);
        if (UnlockCarRV* special = slot->unlockCarRV.get()) special->OnSpecialCarSold();
    }
    Close();
}

void CollectorPanel::Not() {
    AD::OpenPlaque(kDeclinePlaque);
    Close();
}

// Shared end of a sale and a refusal. The preview and its camera holder are dealt with separately
// from the panel's own object; the podium, price and multiple keep their old values until the next
// offer overwrites them.
void CollectorPanel::Close() {
    if (eng::GameObject* preview = car.get()) world().Destroy(preview);
    car = nullptr;
    SetActive(CameraHolder(), false);
    gameObject()->SetActive(false);
}

void CollectorPanel::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "VideoBuyBtn", VideoBuyBtn);
    eng::Field(v, "NotBtn", NotBtn);
    eng::Field(v, "CarModelParent", CarModelParent);
    eng::Field(v, "sellText", sellText);
    eng::Field(v, "multipleText", multipleText);
    eng::Field(v, "carImage", carImage);
}

void CollectorPanel::CheckRules(eng::RuleChecker& r) const {
    // Without these the offer could be shown but neither taken nor declined.
    r.Require(VideoBuyBtn.get() != nullptr, "VideoBuyBtn", "must name the video button");
    r.Require(NotBtn.get() != nullptr, "NotBtn", "must name the decline button");
    r.Require(CarModelParent.get() != nullptr, "CarModelParent", "must name where the preview car goes");
}

void CollectorPanel::Declare(eng::ComponentType<CollectorPanel>& t) {
    t.Op("ShowPanel", &CollectorPanel::ShowPanel).Op("videoUnlock", &CollectorPanel::videoUnlock).Op("Not", &CollectorPanel::Not);
}
