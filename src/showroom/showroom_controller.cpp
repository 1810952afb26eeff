/*
 * Turns the saved roster into cars standing on podium slots and writes changes back to it. A
 * rebuild runs in two steps: InitializeShowroom loads and parses the records and evaluates the
 * slot gates, then GenerateCars places one car per readable record until the open slots run out. A
 * newly won car goes through GenerateShowroomCar, StoreNewCar and SaveNewCarToShowroom in that
 * order, sharing newCarCandidate and newCarStored. Cars refer to their record by its position in
 * showroomCarData, so whatever shifts those positions must be followed by a rebuild.
 */
#include "showroom/showroom_controller.h"

#include "channel/debug.h"

#include <algorithm>

#include "channel/ad.h"
#include "channel/net_serve.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "customization/customization_controller.h"
#include "level_end/garage_value_slider.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/world.h"
#include "runner/player_controller.h"
#include "showroom/area_blocker.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_car_entity.h"
#include "showroom/unlockable_item.h"
#include "ui/ui_manager.h"

namespace {

constexpr const char* kLoopingLevelsKey = "LoopingLevels";

GameManager* Hub() { return GameManager::instance.get(); }

}  // namespace

// The larger of the saved and the live value wins: 3 saved and 4 in the level manager gives 4.
// Without a hub or level manager the saved value stands alone.
int ShowroomController::LoopingCounter() {
    int counter = PrefStore::GetInt(kLoopingLevelsKey);
    if (GameManager* hub = Hub())
        if (LevelManager* levels = hub->levelManager.get()) counter = std::max(counter, levels->loopingLevelIndex);
    return counter;
}

// The order of the tests matters: -1 passes before other negative numbers are refused, and both
// are settled without a catalogue. With a count of 4, parts 0 to 3 pass and 4 does not.
bool ShowroomController::PartInRange(CustomizationType type, int index) {
    if (index == ShowroomCarData::kNoPart) return true;
    if (index < 0) return false;
    GameManager* hub = Hub();
    CustomizationController* catalogue = hub ? hub->customizationController.get() : nullptr;
    if (!catalogue) return true;
    const int count = catalogue->ItemCount(type);
    return count == 0 || index < count;
}

void ShowroomController::Awake() {
    generatedCarList.clear();
    InitializeShowroom();
    GenerateCars();
}

// ---- the rebuild --------------------------------------------------------------------------------

void ShowroomController::RemoveEmptyEntries() {
    // Closes the gaps, so later records move down: in A, DELETED, B the last one goes from
    // position 2 to 1. Positions taken before this call no longer fit, which is why the parsed
    // lists are built after it.
    std::erase(showroomCarData, std::string(ShowroomCarData::kDeleted));
}

void ShowroomController::InitializeShowroom() {
    RemoveEmptyEntries();
    for (auto& slot : showroomItems)
        if (ShowRoomItem* item = slot.get()) item->InitializePodiumStatus();
    showroomDataList.clear();
    showroomDataIndices.clear();
    showroomCarData = PrefArrays::GetStringArray(kRosterKey);
    // Tombstones leave memory only; the store keeps them until the roster
    // is next saved.
    RemoveEmptyEntries();
    // Only readable records enter the two parallel lists, which must grow together. If record 1 of
    // three is damaged, showroomDataIndices becomes 0, 2, and the second parsed car still knows
    // its true roster position.
    for (size_t i = 0; i < showroomCarData.size(); ++i) {
        const std::string& record = showroomCarData[i];
        std::optional<ShowroomCarData> data = ShowroomCarData::Parse(record);
        std::string problem = data ? RecordProblem(*data) : "it is not five integers joined by \";\"";
        if (!problem.empty()) {
            // Left in place: saving the roster later keeps it as it was.
            eng::log::Warning("ShowroomController: skipping roster record " + std::to_string(i) + " \"" + record +
                              "\": " + problem);
            continue;
        }
        showroomDataList.push_back(*data);
        showroomDataIndices.push_back(static_cast<int>(i));
    }
}

// The checks here are what lets PlaceRecord index the template list without a test of its own, so
// a record must pass them before it joins showroomDataList. The first problem found is the one
// reported.
std::string ShowroomController::RecordProblem(const ShowroomCarData& d) const {
    if (d.modelID < 0 || d.modelID >= static_cast<int>(showroomCarPrefabs.size()) ||
        !showroomCarPrefabs[static_cast<size_t>(d.modelID)])
        return "no car model " + std::to_string(d.modelID);
    const int colors = static_cast<int>(colorList.size());
    // With six plain colours and three coatings, 0 to 5 pass as colours and 6 to 8 as coatings,
    // while 9 fails because 9 - 6 = 3 is past the last coating.
    const bool colourOk = d.colorID == kUnpainted ||
                          (d.colorID >= 0 && d.colorID < kPlainColorCount && d.colorID < colors) ||
                          (d.colorID >= kPlainColorCount && d.colorID - colors < static_cast<int>(coatingList.size()));
    if (!colourOk) return "no colour " + std::to_string(d.colorID);
    if (!PartInRange(CustomizationType::Rim, d.rimID)) return "no rim " + std::to_string(d.rimID);
    if (!PartInRange(CustomizationType::Spoiler, d.spoilerID)) return "no spoiler " + std::to_string(d.spoilerID);
    if (!PartInRange(CustomizationType::Window, d.windowID)) return "no window " + std::to_string(d.windowID);
    return {};
}

// Expects InitializeShowroom to have run, as it places what that parsed on the slots that opened.
// All slots are marked empty first, else GetNextEmptyItem would pass over those taken by the
// previous cars. Placing stops at the first record without a slot, since none becomes free during
// the loop.
void ShowroomController::GenerateCars() {
    lastFilledShowroomItem = nullptr;
    for (auto& slot : showroomItems)
        if (ShowRoomItem* item = slot.get()) item->SetIsEmpty(true);
    debug::LogError("showroomDataList.Count:" + std::to_string(showroomDataList.size()), debug::black);
    for (size_t k = 0; k < showroomDataList.size(); ++k)
        if (!PlaceRecord(k)) break;
}

bool ShowroomController::PlaceRecord(size_t k) {
    const ShowroomCarData& data = showroomDataList[k];
    const int index = showroomDataIndices[k];
    ShowRoomItem* slot = GetNextEmptyItem();
    if (!slot) {
        // Every enabled slot is taken: the remaining cars are not shown
        // (and not made, so none is left standing off the slots).
        eng::log::Info("ShowroomController: no free slot for roster record " + std::to_string(index));
        return false;
    }
    eng::GameObject* turntable = slot->carPositionObject.get();
    // Made where it will stand, so that the marks it records on creation
    // (the rim camera's) are where the car is shown.
    const eng::Template& prefab = showroomCarPrefabs[static_cast<size_t>(data.modelID)];
    eng::GameObject* car =
        turntable ? world().Instantiate(prefab, turntable->transform().position(), turntable->transform().rotation())
                  : world().Instantiate(prefab);
    // A car that could not be made does not end the rebuild: true is returned with the slot still
    // empty, so the next record takes it.
    if (!car) return true;
    if (ShowroomCarEntity* entity = car->GetComponent<ShowroomCarEntity>()) {
        entity->indexInList = data.modelID;
        entity->isPremiumCar = PaintRenderers(entity->paintables, data.colorID);
        entity->SetupShowroomCar(data, index);
    } else {
        eng::log::Error("ShowroomController: car template " + prefab.name() + " has no ShowroomCarEntity");
    }
    // Marks the slot taken, which is what moves GetNextEmptyItem on to the next slot for the
    // following record.
    slot->PlaceCarInitial(car, index);
    lastFilledShowroomItem = slot;
    generatedCarList.emplace_back(car);
    return true;
}

// Walks the slots in the order GetNextEmptyItem fills them. Taken, empty, taken fails because a
// rebuild would close the gap. The final counts also fail it when some records found no slot, or
// when a generated car no longer exists.
bool ShowroomController::HallInRosterOrder() const {
    // The cars stand as a rebuild would put them: one per readable record,
    // on the first enabled slots in list order, with no empty enabled slot
    // before a taken one.
    size_t placed = 0;
    bool gap = false;
    for (const auto& ref : showroomItems) {
        const ShowRoomItem* slot = ref.get();
        if (!slot || !slot->isEnabled) continue;
        if (slot->isEmpty()) {
            gap = true;
        } else {
            if (gap) return false;
            const ShowroomCarEntity* car = slot->assignedCar.get();
            if (!car || placed >= showroomDataIndices.size() || car->indexInSaveData != showroomDataIndices[placed])
                return false;
            ++placed;
        }
    }
    size_t alive = 0;
    for (const auto& ref : generatedCarList) alive += ref.get() != nullptr;
    return placed == showroomDataList.size() && alive == placed;
}

// The roster is read again from the store, so a change held only in memory is lost here: save
// first. The old cars go and their list is cleared beforehand because PlaceRecord only appends to
// it.
void ShowroomController::SortShowroomCars() {
    if (NetServe::isOppoChanel) AD::OpenPlaque("game_in");
    CheckBlockage();
    for (auto& ref : generatedCarList)
        if (eng::GameObject* car = ref.get()) {
            car->SetActive(false);
            world().Destroy(car);
        }
    generatedCarList.clear();
    InitializeShowroom();
    GenerateCars();
}

// ---- the roster ---------------------------------------------------------------------------------

void ShowroomController::GenerateShowroomCar(int carIndex, int colorIndex) {
    newCarModelIndex = carIndex;
    newCarColorIndex = colorIndex;
    // Only readable records count: a tombstone or a damaged record owns
    // nothing.
    for (const std::string& record : showroomCarData) {
        // Ownership compares model and colour alone; parts are ignored, so a kept "3;1;2;-1;0"
        // makes a new car of model 3 in colour 1 a duplicate. In that case the previous candidate,
        // target slot and showroomFull stay as they were.
        std::optional<ShowroomCarData> owned = ShowroomCarData::Parse(record);
        if (owned && owned->modelID == carIndex && owned->colorID == colorIndex) {
            alreadyHaveCar = true;
            return;
        }
    }
    alreadyHaveCar = false;
    newCarCandidate = ShowroomCarData::NewRecord(carIndex, colorIndex);
    newCarStored = false;
    // A slot whose level was reached during the level just played counts.
    CheckPodiumStatus();
    if (ShowRoomItem* slot = GetNextEmptyItem()) {
        targetShowroomItem = slot;
        showroomFull = false;
    } else {
        showroomFull = true;
    }
}

void ShowroomController::SaveRoster() {
    if (!PrefArrays::SetStringArray(kRosterKey, showroomCarData))
        eng::log::Error("ShowroomController: the roster could not be saved");
}

// Callable more than once per candidate: the flag stops a second append when SaveNewCarToShowroom
// calls it again after the keep. GenerateShowroomCar clears the flag for the next candidate.
void ShowroomController::StoreNewCar() {
    if (newCarStored) return;
    showroomCarData.push_back(newCarCandidate);
    SaveRoster();
    newCarStored = true;
}

void ShowroomController::SaveNewCarToShowroom() {
    // When the hall already stands in roster order, only the new car is
    // placed (a full rebuild remakes every car, a few milliseconds in one
    // frame); otherwise the hall is rebuilt.
    const bool inOrder = HallInRosterOrder() && std::find(showroomCarData.begin(), showroomCarData.end(),
                                                          ShowroomCarData::kDeleted) == showroomCarData.end();
    // The keep has saved the candidate into the roster already.
    StoreNewCar();
    newCarStored = false;
    std::optional<ShowroomCarData> data = ShowroomCarData::Parse(newCarCandidate);
    // The short way needs a hall in roster order, no tombstone in memory (a rebuild would drop it
    // and shift positions) and a candidate that can be shown. showroomDataList does not hold the
    // candidate yet, even if the keep has stored it, so it is added here.
    if (inOrder && data && RecordProblem(*data).empty()) {
        if (NetServe::isOppoChanel) AD::OpenPlaque("game_in");
        CheckBlockage();
        showroomDataList.push_back(*data);
        // The candidate was appended last, so its position is the size minus one: 4 in a roster of
        // five. Both lists must have their new entry before PlaceRecord reads them.
        showroomDataIndices.push_back(static_cast<int>(showroomCarData.size()) - 1);
        PlaceRecord(showroomDataList.size() - 1);
    } else {
        SortShowroomCars();
    }
    CheckBlockage();
    // Replaces the slot foreseen by GenerateShowroomCar with the one really filled last, as a
    // rebuild can move cars to other slots. The camera and the confetti both follow this value.
    targetShowroomItem = lastFilledShowroomItem;
    ShowRoomItem* slot = targetShowroomItem.get();
    if (slot) slot->SetIsEmpty(false);
    // The camera takes its pose before it is switched on. Without a slot or mark it is still
    // switched on, at its present pose.
    if (eng::GameObject* camera = showroomCamera.get()) {
        if (eng::GameObject* mark = slot ? slot->cameraTargetPosition.get() : nullptr) {
            camera->transform().SetPosition(mark->transform().position());
            camera->transform().SetRotation(mark->transform().rotation());
        }
        camera->SetActive(true);
    }
    // The two steps are called by name, and the same names are registered in Declare; a rename
    // must change both. The confetti step is requested second but comes first, at 0.5 s against 1
    // s.
    Invoke("LateCallShowroomUI", kShowroomUiDelay);
    Invoke("LatePopShowroomItemConfetti", kConfettiDelay);
    if (GameManager* hub = Hub())
        if (UIManager* ui = hub->uiManager.get()) ui->FadeOutBlackCanvas();
}

void ShowroomController::LateCallShowroomUI() {
    if (GameManager* hub = Hub())
        if (UIManager* ui = hub->uiManager.get()) ui->EnableWalkAroundCanvas();
}

// Reads targetShowroomItem when it runs, not when it was scheduled. The slider starts from the
// player's totalWorth, or from 0 without a player.
void ShowroomController::LatePopShowroomItemConfetti() {
    if (GameManager* hub = Hub()) {
        if (GarageValueSlider* slider = hub->garageValueSlider.get()) {
            slider->gameObject()->SetActive(true);
            PlayerController* player = hub->playerControllerReference.get();
            slider->InitSlider(player ? player->totalWorth : 0.0f);
        }
    }
    if (ShowRoomItem* slot = targetShowroomItem.get())
        if (eng::ParticleSystem* confetti = slot->blastConfettiParticle.get()) confetti->Play();
}

// Changes the record only: the car object, its slot and the parsed lists keep showing the sold car
// until the hall is rebuilt.
void ShowroomController::DeleteCarByIndex(int i) {
    if (i < 0 || i >= static_cast<int>(showroomCarData.size())) {
        eng::log::Error("ShowroomController: no roster entry " + std::to_string(i) + " to delete");
        return;
    }
    showroomCarData[static_cast<size_t>(i)] = ShowroomCarData::kDeleted;
    SaveRoster();
}

bool ShowroomController::ReplaceRecordField(int index, int field, int value) {
    if (index < 0 || index >= static_cast<int>(showroomCarData.size()) ||
        showroomCarData[static_cast<size_t>(index)] == ShowroomCarData::kDeleted) {
        eng::log::Error("ShowroomController: no roster entry " + std::to_string(index) + " to change");
        return false;
    }
    std::string& record = showroomCarData[static_cast<size_t>(index)];
    // The leading :: picks the free text function; without it the name would mean this method. The
    // parsed copy in showroomDataList keeps the old value until the next InitializeShowroom.
    record = ::ReplaceRecordField(record, field, value);
    SaveRoster();
    return true;
}

// ---- slots --------------------------------------------------------------------------------------

void ShowroomController::CheckPodiumStatus() {
    for (auto& slot : showroomItems)
        if (ShowRoomItem* item = slot.get()) item->RefreshEnabled();
}

ShowRoomItem* ShowroomController::GetNextEmptyItem() const {
    for (auto& slot : showroomItems)
        if (ShowRoomItem* item = slot.get(); item && item->isEnabled && item->isEmpty()) return item;
    return nullptr;
}

// Podiums without a linked slot are passed over, so null means that no listed podium has a closed
// slot left to offer.
UnlockableItem* ShowroomController::GetNextUnlockablePoduim() const {
    for (auto& ref : sectionOneRewardedShowrooms) {
        UnlockableItem* podium = ref.get();
        ShowRoomItem* slot = podium ? podium->linkedShowroomItem.get() : nullptr;
        if (slot && !slot->isEnabled) return podium;
    }
    return nullptr;
}

// Sets the model number on the standing cars by way of their roster position. With
// showroomDataIndices 0, 2, 3, a car at position 2 is found at place 1 and takes the model of
// showroomDataList[1]; position and place differ once a record was skipped.
void ShowroomController::IndexShowroomCars() {
    for (auto& ref : generatedCarList) {
        eng::GameObject* car = ref.get();
        ShowroomCarEntity* entity = car ? car->GetComponent<ShowroomCarEntity>() : nullptr;
        if (!entity || entity->indexInSaveData < 0) continue;
        const auto at = std::find(showroomDataIndices.begin(), showroomDataIndices.end(), entity->indexInSaveData);
        if (at != showroomDataIndices.end())
            entity->indexInList = showroomDataList[static_cast<size_t>(at - showroomDataIndices.begin())].modelID;
    }
}

void ShowroomController::CheckBlockage() {
    for (auto& ref : areaBlockerList)
        if (AreaBlocker* blocker = ref.get()) blocker->CheckLevelForLBlockage();
}

// With six colours, number 3 paints colorList[3] and number 8 paints coatingList[2] over white. An
// unknown number returns false and touches no renderer. A plain colour sets no texture, so one
// already on the material stays.
bool ShowroomController::PaintRenderers(const std::vector<eng::Ref<eng::Renderer>>& renderers, int colorID) const {
    if (colorID == kUnpainted || colorID < 0) return false;
    eng::Color color{1, 1, 1, 1};
    const std::string* texture = nullptr;
    const int colors = static_cast<int>(colorList.size());
    if (colorID < kPlainColorCount) {
        if (colorID >= colors) return false;
        color = colorList[static_cast<size_t>(colorID)];
    } else {
        const int coating = colorID - colors;
        if (coating < 0 || coating >= static_cast<int>(coatingList.size())) return false;
        texture = &coatingList[static_cast<size_t>(coating)];
    }
    for (auto& ref : renderers)
        if (eng::Renderer* r = ref.get()) {
            r->material()->SetColor(color);
            if (texture) r->material()->SetMainTexture(*texture);
        }
    return texture != nullptr;
}

// ---- fields and operations ----------------------------------------------------------------------

void ShowroomController::VisitFields(eng::FieldVisitor& v) {
    // Only set-up data is listed. The roster, the candidate and the generated cars are run-time
    // state that the methods above fill.
    eng::Field(v, "showroomCarPrefabs", showroomCarPrefabs);
    eng::Field(v, "colorList", colorList);
    eng::Field(v, "coatingList", coatingList);
    eng::Field(v, "coatingSpriteList", coatingSpriteList);
    eng::Field(v, "coatingParticleColors", coatingParticleColors);
    eng::Field(v, "showroomItems", showroomItems);
    eng::Field(v, "showroomCamera", showroomCamera);
    eng::Field(v, "areaBlockerList", areaBlockerList);
    eng::Field(v, "sectionOneRewardedShowrooms", sectionOneRewardedShowrooms);
}

void ShowroomController::CheckRules(eng::RuleChecker& r) const {
    r.NotEmpty(showroomItems, "showroomItems");
    // The split between colours and coatings is fixed at 6, but the coating index subtracts the
    // real list size. With only four colours, number 6 would give coating 2 instead of coating 0.
    r.AtLeast(colorList, kPlainColorCount, "colorList");
}

void ShowroomController::Declare(eng::ComponentType<ShowroomController>& t) {
    t.Op("SortShowroomCars", &ShowroomController::SortShowroomCars)
        .Op("SaveNewCarToShowroom", &ShowroomController::SaveNewCarToShowroom)
        .Op("CheckPodiumStatus", &ShowroomController::CheckPodiumStatus)
        .Op("CheckBlockage", &ShowroomController::CheckBlockage)
        .Op("DeleteCarByIndex", &ShowroomController::DeleteCarByIndex)
        .Op("LatePopShowroomItemConfetti", &ShowroomController::LatePopShowroomItemConfetti)
        .Op("LateCallShowroomUI", &ShowroomController::LateCallShowroomUI);
}
