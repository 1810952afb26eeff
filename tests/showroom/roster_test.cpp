// The showroom roster on a small hall: records turned into cars on the
// enabled slots, damaged records skipped and kept, the owned-car and
// full-hall checks, the colour rule, the customised price, part changes
// written back to the record, the special car's own string, sales and
// rebuilds, area blockers and the unlockable podiums.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "customization/customization_controller.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene_loader.h"
#include "platform/store.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "showroom/area_blocker.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_car.h"
#include "showroom/showroom_car_entity.h"
#include "showroom/showroom_controller.h"
#include "showroom/unlockable_item.h"
#include "support/world_fixture.h"

namespace {

namespace fs = std::filesystem;
using eng::Color;
using eng::GameObject;
using Records = std::vector<std::string>;

// Must equal the carPrice written in kCarTemplate, because the price test adds part costs to this
// constant and compares the sum with what the car computes.
constexpr float kCarPrice = 10000;

// A car with two selectable rims, one spoiler, a glass and a halo.
constexpr const char* kCarTemplate = R"({ "object": { "name": "Car",
  "components": [ { "type": "ShowroomCarEntity", "carBody": { "ref": "Body" }, "carPrice": 10000,
    "paintables": [ { "ref": "Body/Paint" } ], "glasses": [ { "ref": "Body/Glass" } ],
    "initialRim": { "ref": "Body/StockRim" },
    "rimList": [ { "ref": "Body/Rim0" }, { "ref": "Body/Rim1" } ],
    "spoilerList": [ { "ref": "Body/Spoiler0" } ],
    "blinkerSemiSpheres": [ { "ref": "Body/Halo" } ] } ],
  "children": [ { "name": "Body", "children": [
    { "name": "Paint", "components": [ { "type": "MeshRenderer", "mesh": "box", "material": "roster_paint" } ] },
    { "name": "Glass", "components": [ { "type": "MeshRenderer", "mesh": "box", "material": "roster_glass" } ] },
    { "name": "StockRim" },
    { "name": "Rim0", "active": false }, { "name": "Rim1", "active": false },
    { "name": "Spoiler0", "active": false },
    { "name": "Halo", "active": false } ] } ] } })";

// Slot A opens at level 3, B and C at once; D is the reward podium's slot.
constexpr const char* kHall = R"({ "objects": [ { "name": "Showroom", "active": false,
  "components": [ { "type": "ShowroomController",
    "colorList": ["#100000", "#200000", "#300000", "#400000", "#500000", "#600000"],
    "showroomItems": [ { "ref": "Showroom/A" }, { "ref": "Showroom/B" }, { "ref": "Showroom/C" },
                       { "ref": "Showroom/D" } ],
    "areaBlockerList": [ { "ref": "Showroom/Blocker" } ],
    "sectionOneRewardedShowrooms": [ { "ref": "Showroom/D" } ],
    "showroomCamera": { "ref": "Showroom/Camera" } } ],
  "children": [
    { "name": "A", "components": [ { "type": "ShowRoomItem", "unlockLevel": 3,
        "carPositionObject": { "ref": "Showroom/A/Turntable" } } ],
      "children": [ { "name": "Turntable" } ] },
    { "name": "B", "position": [10, 0, 0],
      "components": [ { "type": "ShowRoomItem", "carPositionObject": { "ref": "Showroom/B/Turntable" },
        "gearIconHolder": { "ref": "Showroom/B/Gear" } } ],
      "children": [ { "name": "Turntable", "rotation": [0, 90, 0] }, { "name": "Gear", "active": false } ] },
    { "name": "C", "position": [20, 0, 0],
      "components": [ { "type": "ShowRoomItem", "carPositionObject": { "ref": "Showroom/C/Turntable" } } ],
      "children": [ { "name": "Turntable" } ] },
    { "name": "D", "position": [30, 0, 0],
      "components": [
        { "type": "ShowRoomItem", "carPositionObject": { "ref": "Showroom/D/Turntable" },
          "unlockableItemReference": { "ref": "Showroom/D" } },
        { "type": "UnlockableItem", "id": "podium_d", "linkedShowroomItem": { "ref": "Showroom/D" },
          "unlockedObject": { "ref": "Showroom/D/Podium" }, "silhouetteObject": { "ref": "Showroom/D/Silhouette" } } ],
      "children": [ { "name": "Turntable" }, { "name": "Podium", "active": false }, { "name": "Silhouette" } ] },
    { "name": "Blocker", "components": [ { "type": "AreaBlocker", "blockageLiftLevel": 4,
        "blockageObstacle": { "ref": "Showroom/Blocker/Obstacle" },
        "blockageVisuals": { "ref": "Showroom/Blocker/Visuals" }, "levelText": { "ref": "Showroom/Blocker/Text" } } ],
      "children": [
        { "name": "Obstacle", "components": [ { "type": "BoxCollider", "isTrigger": false, "size": [4, 2, 1] } ] },
        { "name": "Visuals" }, { "name": "Text", "components": [ { "type": "Text" } ] } ] },
    { "name": "Camera", "active": false } ] } ] })";

// Builds the small hall in a bare test world around a hand-made hub instead of launching the game.
// Tests call OpenHall before using Slot, CarOn or showroom; calling it again replaces the hall, so
// slot and car pointers taken earlier must not be used afterwards.
class RosterTest : public test::WorldTest {
protected:
    RosterTest() {
        // mkdtemp replaces the six X characters in place, which is why it gets a writable string.
        // The fresh directory gives each test a store of its own, so no saved roster or flag
        // carries over.
        std::string tmpl = (fs::temp_directory_path() / "roster_test_XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        std::string error;
        eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir_.string()), &error));
        eng::InstallTweens(world);

        // The hub and the catalogue sit on an inactive object: only their
        // fields are read.
        GameObject* managers = world.CreateObject("Managers");
        managers->SetActive(false);
        hub = managers->AddComponent<GameManager>();
        GameManager::instance = hub;
        catalogue = managers->AddComponent<CustomizationController>();
        // The list lengths match kCarTemplate: rims 0 and 1, spoiler 0, plus windows 0 to 2. Tests
        // for missing parts rely on these limits, and the prices all differ so that a wrong part
        // shows up in a total.
        catalogue->rimList = {{1000, "rim0"}, {2500, "rim1"}};
        catalogue->spoilerList = {{1500, "spoiler0"}};
        catalogue->windowList = {{700, "w0"}, {800, "w1"}, {900, "w2"}};
        catalogue->windowColorList = {{0.1f, 0.1f, 0.1f, 0.8f}, {0, 0, 1, 0.6f}, {1, 0.5f, 0, 0.5f}};
        hub->customizationController = catalogue;
        carTemplate = eng::SceneLoader::TemplateFromString(kCarTemplate, &error);
        EXPECT_EQ(error, "");
    }
    ~RosterTest() override {
        // The static pointer outlives the fixture, so it is cleared before the world and its hub
        // go away.
        GameManager::instance = nullptr;
        // The store is let go before its directory is deleted. The error_code form of remove_all
        // is used below because an exception must not leave a destructor.
        eng::SetCurrentStore(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Saves the roster and the looping counter, then builds the hall.
    // A hall built before is taken down first.
    void OpenHall(const Records& records, int looping = 0) {
        // The old hall has to be gone at once: the new one has the same name, and later lookups by
        // path would otherwise be able to reach the old objects.
        if (GameObject* old = world.Find("Showroom")) world.DestroyImmediate(old);
        PrefArrays::SetStringArray("CarList", records);
        PrefStore::SetInt("LoopingLevels", looping);
        // kHall is loaded inactive, which leaves time to set the hub link, the car templates and
        // the coatings. The controller builds its cars when the root is activated, so anything set
        // after that would come too late.
        GameObject* root = Load(kHall).at(0);
        showroom = root->GetComponent<ShowroomController>();
        hub->showroomController = showroom;
        // Five entries make models 0 to 4 valid and 5 upward unknown. All of them share one
        // template, so tests tell cars apart by indexInList and not by looks.
        showroom->showroomCarPrefabs.assign(5, carTemplate);
        // Colour numbers run through the six plain colours of kHall first and then the coatings: 0
        // to 5 are plain, 6 is coat_gold, 7 is coat_chrome, and 8 upward names nothing.
        showroom->coatingList = {"coat_gold", "coat_chrome"};
        root->SetActive(true);
        Step();
    }
    ShowRoomItem* Slot(const char* name) { return world.Find(std::string("Showroom/") + name)->GetComponent<ShowRoomItem>(); }
    // Gives null for a slot without a car, which tests use to check for an empty slot. Where a car
    // is expected, they assert on it before reading its fields.
    ShowroomCarEntity* CarOn(const char* name) { return Slot(name)->assignedCar.get(); }
    Records Saved() { return PrefArrays::GetStringArray("CarList"); }
    Color Paint(ShowroomCarEntity* car) { return car->paintables.at(0)->material()->color(); }

    GameManager* hub = nullptr;
    CustomizationController* catalogue = nullptr;
    // Null until the first OpenHall, and pointed at a new controller by each later call.
    ShowroomController* showroom = nullptr;
    eng::Template carTemplate;

private:
    fs::path dir_;
};

// ---- the rebuild ----------------------------------------------------------------------------------

TEST_F(RosterTest, TombstonesDropOutAndCarsFillTheEnabledSlotsInOrder) {
    // The second live record reads as model 4, no colour (-999), rim 0, no spoiler, window 2. With
    // the tombstone dropped it moves from stored position 2 to position 1 in memory, which is the
    // index its slot and car must carry.
    OpenHall({"1;2;-1;-1;-1", "DELETED", "4;-999;0;-1;2"});
    // A opens only at level 3: the cars stand on B and C.
    EXPECT_FALSE(Slot("A")->isEnabled);
    ASSERT_NE(CarOn("B"), nullptr);
    ASSERT_NE(CarOn("C"), nullptr);
    EXPECT_EQ(CarOn("A"), nullptr);
    EXPECT_EQ(Slot("B")->indexInSaveData, 0);
    EXPECT_EQ(Slot("C")->indexInSaveData, 1);
    EXPECT_EQ(CarOn("C")->indexInSaveData, 1);
    EXPECT_EQ(CarOn("C")->indexInList, 4);
    EXPECT_EQ(CarOn("C")->selectedRimIndex, 0);
    EXPECT_EQ(CarOn("C")->selectedWindowIndex, 2);
    // Find serves as a visibility check here: Rim0 starts inactive in the template and must now be
    // found, while the stock rim it replaces must not be.
    EXPECT_TRUE(world.Find("Showroom/C/Turntable/Car/Body/Rim0"));
    EXPECT_FALSE(world.Find("Showroom/C/Turntable/Car/Body/StockRim"));
    EXPECT_EQ(CarOn("C")->glasses.at(0)->material()->color(), catalogue->windowColorList[2]);
    // The car takes the turntable's pose; the gear shows on a taken slot.
    EXPECT_NEAR(CarOn("B")->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(world.Find("Showroom/B/Gear"));
    EXPECT_EQ(showroom->lastFilledShowroomItem.get(), Slot("C"));
    EXPECT_EQ(showroom->generatedCarList.size(), 2u);
    // Memory drops the tombstone; the store keeps it until the next save.
    EXPECT_EQ(showroom->showroomCarData, (Records{"1;2;-1;-1;-1", "4;-999;0;-1;2"}));
    EXPECT_EQ(Saved(), (Records{"1;2;-1;-1;-1", "DELETED", "4;-999;0;-1;2"}));
}

TEST_F(RosterTest, ASlotOpensAtItsLevelAndCarsBeyondTheFreeSlotsAreNotMade) {
    // Counter 3 equals A's unlockLevel, so the limit itself already opens the slot. Positions 0, 1
    // and 2 then go to A, B and C.
    OpenHall({"0;0;-1;-1;-1", "1;0;-1;-1;-1", "2;0;-1;-1;-1"}, 3);
    EXPECT_EQ(Slot("A")->indexInSaveData, 0);
    EXPECT_EQ(Slot("C")->indexInSaveData, 2);
    // With A shut only B and C take cars, and the third record stays without one.
    OpenHall({"0;0;-1;-1;-1", "1;0;-1;-1;-1", "2;0;-1;-1;-1"}, 0);
    EXPECT_EQ(showroom->generatedCarList.size(), 2u);
    // Counting in the whole world also catches a car that was created but left out of
    // generatedCarList, or one left over from the hall taken down before.
    EXPECT_EQ(world.FindObjectsOfType<ShowroomCarEntity>(true).size(), 2u);
}

TEST_F(RosterTest, ADamagedRecordIsSkippedWithAWarningAndKeptInTheStore) {
    struct Case {
        const char* record;
        const char* why;
    };
    // The first five records fail as text, the rest on range: model 9 against five templates,
    // colour 12 against eight paints, rim 2 against two rims, spoiler 1 against one. Window -2 is
    // damaged although -1 is valid, since -1 alone means no part.
    const Case cases[] = {
        {"abc", "not integers"},
        {"1;2;-1;-1", "four fields"},
        {"1;2;-1;-1;-1;0", "six fields"},
        {"1; 2;-1;-1;-1", "a space"},
        {"1;2;-1;-1;99999999999", "beyond 32 bits"},
        {"9;0;-1;-1;-1", "no such model"},
        {"-1;0;-1;-1;-1", "negative model"},
        {"1;12;-1;-1;-1", "no such coating"},
        {"1;-5;-1;-1;-1", "negative colour"},
        {"1;0;2;-1;-1", "rim beyond the catalogue"},
        {"1;0;-1;1;-1", "spoiler beyond the catalogue"},
        {"1;0;-1;-1;-2", "negative window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Cleared for each case, because the count of two below must cover this rebuild alone.
        errors.clear();
        OpenHall({c.record, "3;1;-1;-1;-1"});
        // The damaged record is named; the rebuild then logs the count of
        // cars it shows, in black.
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_NE(errors[0].find(c.record), std::string::npos) << errors[0];
        EXPECT_EQ(errors[1], "<color=black>showroomDataList.Count:1</color>");
        // The good car keeps its own position; the bad one stays saved.
        ASSERT_NE(CarOn("B"), nullptr);
        // Unlike a tombstone, a damaged record keeps its place in the list in memory. The good car
        // stands on the first open slot yet has position 1, and that position decides which record
        // its changes are written to.
        EXPECT_EQ(CarOn("B")->indexInSaveData, 1);
        EXPECT_EQ(CarOn("C"), nullptr);
        // A part change saves the whole list, so this shows that the damaged text goes back
        // unchanged while the good record gains its rim: 3;1;-1;-1;-1 becomes 3;1;1;-1;-1.
        CarOn("B")->SetRim(1);
        EXPECT_EQ(Saved(), (Records{c.record, "3;1;1;-1;-1"}));
    }
}

// ---- the candidate --------------------------------------------------------------------------------

TEST_F(RosterTest, TheSameModelInTheSameColourIsAlreadyOwned) {
    struct Case {
        int model, colour;
        bool owned;
    };
    const Case cases[] = {{1, 2, true}, {1, 3, false}, {2, 1, false}, {4, 0, false}};
    OpenHall({"1;2;3;-1;-1", "DELETED", "4;0;-1;-1;-1"});
    // Position 1 in memory is model 4 in colour 0, as the stored tombstone was dropped on loading.
    // The last case asks for exactly that car and must find it not owned.
    showroom->DeleteCarByIndex(1);  // sold in this visit: a tombstone owns nothing
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + ";" + std::to_string(c.colour));
        // The marker shows that an owned car leaves the candidate untouched, whereas
        // newCarModelIndex is updated in both outcomes.
        showroom->newCarCandidate = "before";
        showroom->GenerateShowroomCar(c.model, c.colour);
        EXPECT_EQ(showroom->alreadyHaveCar, c.owned);
        EXPECT_EQ(showroom->newCarModelIndex, c.model);
        if (c.owned) {
            EXPECT_EQ(showroom->newCarCandidate, "before");
        } else {
            EXPECT_EQ(showroom->newCarCandidate, std::to_string(c.model) + ";" + std::to_string(c.colour) + ";-1;-1;-1");
            EXPECT_FALSE(showroom->showroomFull);
            // The sale alone frees a place: one live record and two open slots make C the target,
            // without a rebuild in between.
            EXPECT_EQ(showroom->targetShowroomItem.get(), Slot("C"));
        }
    }
}

TEST_F(RosterTest, AFullHallOffersTheRewardPodiumUntilItIsUnlocked) {
    OpenHall({"0;0;-1;-1;-1", "1;0;-1;-1;-1"});
    EXPECT_FALSE(Slot("D")->isEnabled);
    // Set by hand so that the check after the full-hall reveal can tell an untouched target from
    // one that was cleared or moved.
    showroom->targetShowroomItem = Slot("B");
    showroom->GenerateShowroomCar(2, 0);
    EXPECT_TRUE(showroom->showroomFull);
    EXPECT_EQ(showroom->targetShowroomItem.get(), Slot("B"));  // left as it was
    UnlockableItem* podium = world.Find("Showroom/D")->GetComponent<UnlockableItem>();
    EXPECT_EQ(showroom->GetNextUnlockablePoduim(), podium);

    podium->UnlockObject();
    // The unlock is stored under Object_ followed by the podium's id. The next test writes this
    // same key to stand for an earlier run.
    EXPECT_EQ(PrefStore::GetInt("Object_podium_d"), 1);
    EXPECT_TRUE(Slot("D")->isEnabled);
    EXPECT_TRUE(world.Find("Showroom/D/Podium"));
    EXPECT_FALSE(world.Find("Showroom/D/Silhouette"));
    // The hall lists a single podium, so after its unlock there is none left to offer and the
    // result is null, which callers have to expect.
    EXPECT_EQ(showroom->GetNextUnlockablePoduim(), nullptr);
    showroom->GenerateShowroomCar(2, 0);
    EXPECT_FALSE(showroom->showroomFull);
    EXPECT_EQ(showroom->targetShowroomItem.get(), Slot("D"));
}

TEST_F(RosterTest, AnUnlockedPodiumStaysOpenInTheNextRun) {
    // Written before OpenHall because the podium takes up its unlocked state while the hall wakes.
    // D is then open in time for the third car, as B and C hold the first two.
    PrefStore::SetInt("Object_podium_d", 1);
    OpenHall({"0;0;-1;-1;-1", "1;0;-1;-1;-1", "2;0;-1;-1;-1"});
    EXPECT_TRUE(Slot("D")->isEnabled);
    EXPECT_TRUE(world.Find("Showroom/D/Podium"));
    EXPECT_EQ(Slot("D")->indexInSaveData, 2);
}

TEST_F(RosterTest, TheLevelReachedDuringTheRunCountsAtTheReveal) {
    OpenHall({"0;0;-1;-1;-1", "1;0;-1;-1;-1"}, 2);
    // The hall was built at counter 2 with A shut. Raising the counter without a rebuild shows
    // that the reveal reads the level afresh and opens A before looking for a free slot.
    PrefStore::SetInt("LoopingLevels", 3);
    showroom->GenerateShowroomCar(2, 0);
    EXPECT_FALSE(showroom->showroomFull);
    EXPECT_EQ(showroom->targetShowroomItem.get(), Slot("A"));
}

// ---- paint ----------------------------------------------------------------------------------------

TEST_F(RosterTest, TheColourNumberPaintsAPlainColourOrACoating) {
    // Colour 3 is colorList[3]. Colour 7 lies past the six plain colours, so 7 - 6 = 1 picks
    // coatingList[1], coat_chrome; its paint colour is white, which leaves the texture untinted.
    OpenHall({"0;3;-1;-1;-1", "1;7;-1;-1;-1"});
    EXPECT_EQ(Paint(CarOn("B")), showroom->colorList[3]);
    EXPECT_FALSE(CarOn("B")->isPremiumCar);
    EXPECT_EQ(Paint(CarOn("C")), (Color{1, 1, 1, 1}));
    EXPECT_EQ(CarOn("C")->paintables[0]->material()->mainTexture(), "coat_chrome");
    EXPECT_TRUE(CarOn("C")->isPremiumCar);
    // Here -999 stands for no colour: the car is still built, and its paint keeps the material's
    // own colour.
    OpenHall({"0;-999;-1;-1;-1"});
    EXPECT_EQ(Paint(CarOn("B")), eng::Materials::Get("roster_paint")->color());
}

// ---- price and parts --------------------------------------------------------------------------------

TEST_F(RosterTest, ThePriceAddsEachPartsCostOr50000ForAPartTheCatalogueLacks) {
    struct Case {
        int rim, spoiler, window;
        float price;
    };
    // A part number of -1 adds nothing. Rim 0 with window 5 gives 10000 + 1000 + 50000 = 61000, as
    // there are three windows; the fully listed set gives 10000 + 2500 + 1500 + 900 = 14900.
    const Case cases[] = {
        {-1, -1, -1, kCarPrice},
        {0, -1, 5, kCarPrice + 1000 + 50000},
        {1, 0, 2, kCarPrice + 2500 + 1500 + 900},
        {-1, 3, -1, kCarPrice + 50000},
    };
    OpenHall({"0;0;-1;-1;-1"});
    ShowroomCarEntity* car = CarOn("B");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rim) + " " + std::to_string(c.spoiler) + " " + std::to_string(c.window));
        // The fields are set directly because SetRim and its siblings refuse numbers without a
        // part and would also rewrite the record.
        car->selectedRimIndex = c.rim;
        car->selectedSpoilerIndex = c.spoiler;
        car->selectedWindowIndex = c.window;
        EXPECT_FLOAT_EQ(car->GetCustomizedCarPrice(), c.price);
        EXPECT_FLOAT_EQ(car->customizedCarPrice, c.price);
    }
}

TEST_F(RosterTest, APartChangeRewritesTheCarsRecordAndPunchesTheBody) {
    // This car is stored at position 2 but has position 1 in memory, so its changes must follow
    // the position in memory. One after another they turn 1;4;-1;-1;-1 into 1;4;1;0;2.
    OpenHall({"0;0;-1;-1;-1", "DELETED", "1;4;-1;-1;-1"});
    ShowroomCarEntity* car = CarOn("C");
    car->CustomizeItem(CustomizationType::Rim, 1);
    car->CustomizeItem(CustomizationType::Spoiler, 0);
    car->CustomizeItem(CustomizationType::Window, 2);
    // Saving the array drops the tombstone from the store as well.
    EXPECT_EQ(Saved(), (Records{"0;0;-1;-1;-1", "1;4;1;0;2"}));
    EXPECT_TRUE(world.Find("Showroom/C/Turntable/Car/Body/Rim1"));
    EXPECT_FALSE(world.Find("Showroom/C/Turntable/Car/Body/Rim0"));
    EXPECT_TRUE(world.Find("Showroom/C/Turntable/Car/Body/Spoiler0"));
    // The body is still off its rest position 0.3 seconds after the changes and back by 0.8. Three
    // punches were started in a row, so ending exactly at initialBodyPos also shows that they do
    // not add up to a lasting shift.
    StepSeconds(0.3f);
    EXPECT_NE(car->carBody->transform().localPosition(), car->initialBodyPos);
    StepSeconds(0.5f);
    EXPECT_EQ(car->carBody->transform().localPosition(), car->initialBodyPos);
}

TEST_F(RosterTest, NoPartOrAnUnlistedPartChangesAndWritesNothing) {
    OpenHall({"0;0;1;-1;-1"});
    ShowroomCarEntity* car = CarOn("B");
    const Records before = Saved();
    // -1 means no part, while 5 and -3 name parts that do not exist. All three are ignored, so -1
    // does not take off the rim already fitted, and no punch is started.
    for (int bad : {-1, 5, -3}) {
        SCOPED_TRACE(bad);
        car->SetRim(bad);
        car->SetSpoiler(bad);
        car->SetWindow(bad);
        EXPECT_EQ(Saved(), before);
        EXPECT_EQ(car->selectedRimIndex, 1);
        EXPECT_EQ(car->selectedSpoilerIndex, -1);
        EXPECT_FALSE(eng::Tween::IsTweening(car->carBody->transform()));
    }
}

TEST_F(RosterTest, ASpecialCarKeepsItsPartsUnderItsOwnKey) {
    OpenHall({});
    // Made inactive, so that it wakes with the key an editor would have set.
    GameObject* holder = world.CreateObject("Holder");
    holder->SetActive(false);
    // Creating the car under the inactive holder delays its waking until the flag and the key are
    // set. Waking is when it reads its own string or, as here, stores a default one.
    ShowroomCarEntity* car = world.Instantiate(carTemplate, &holder->transform())->GetComponent<ShowroomCarEntity>();
    car->isSpecialCar = true;
    car->specialCarID = "special_gt";
    holder->SetActive(true);
    EXPECT_EQ(PrefStore::GetString("special_gt"), "-1;-1;-1;-1;-1");
    car->SetRim(1);
    car->SetSpoiler(0);
    // The string has the same five fields as a roster record, but model and colour stay -1; rim
    // and spoiler go into the third and fourth.
    EXPECT_EQ(PrefStore::GetString("special_gt"), "-1;-1;1;0;-1");
    EXPECT_EQ(Saved(), Records{});  // the roster is not touched

    car->specialCarCustomizationString = "-1;-1;0";  // a short string: missing parts read as none
    // Reading the short string again also resets what it leaves out: the spoiler fitted above goes
    // from 0 back to -1.
    car->SetupSpecialShowroomCar();
    EXPECT_EQ(car->selectedRimIndex, 0);
    EXPECT_EQ(car->selectedSpoilerIndex, -1);
    EXPECT_EQ(car->selectedWindowIndex, -1);
}

// ---- sales --------------------------------------------------------------------------------------------

TEST_F(RosterTest, ASoldCarLeavesATombstoneUntilTheNextSaveAndTheHallCloses) {
    OpenHall({"0;0;-1;-1;-1", "1;1;-1;-1;-1"});
    // The record is overwritten, not removed, so the positions held by the other cars stay valid
    // until the hall is rebuilt.
    showroom->DeleteCarByIndex(0);
    EXPECT_EQ(Saved(), (Records{"DELETED", "1;1;-1;-1;-1"}));
    // The rebuild drops the tombstone from memory and moves the remaining car from C to B, at
    // position 0, but does not save. The store changes with the window below, when the shortened
    // list is written.
    showroom->SortShowroomCars();
    Step();
    EXPECT_EQ(Saved(), (Records{"DELETED", "1;1;-1;-1;-1"}));
    ASSERT_NE(CarOn("B"), nullptr);
    EXPECT_EQ(CarOn("B")->indexInList, 1);
    EXPECT_EQ(CarOn("B")->indexInSaveData, 0);
    EXPECT_EQ(CarOn("C"), nullptr);
    EXPECT_EQ(world.FindObjectsOfType<ShowroomCarEntity>(true).size(), 1u);
    CarOn("B")->SetWindow(0);
    EXPECT_EQ(Saved(), (Records{"1;1;-1;-1;0"}));
    // A stale position is refused, not written past the end.
    errors.clear();
    showroom->DeleteCarByIndex(5);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Saved(), (Records{"1;1;-1;-1;0"}));
}

// A keep builds only the new car when the others already stand where a
// rebuild would put them, and otherwise rebuilds: either way the hall is the
// one a rebuild from the saved roster gives.
TEST_F(RosterTest, AKeepBuildsOnlyTheNewCarWhenARebuildWouldLeaveTheOthersInPlace) {
    struct Case {
        const char* name;
        Records records;
        int looping;
        std::function<void()> before;  // what happened in the hall since it was built
        bool onlyTheNewCar;
    };
    // Each before step runs after OpenHall, so it acts on the hall of its own case. Raising the
    // counter to 3 opens A ahead of B and C, where the cars already stand, so a rebuild would move
    // them all; a sale shifts the positions after it in the same way.
    const Case cases[] = {
        {"empty hall", {}, 3, nullptr, true},
        {"two cars on the first slots", {"1;2;-1;-1;-1", "4;-999;0;-1;2"}, 3, nullptr, true},
        {"a slot opened before the taken ones", {"1;2;-1;-1;-1", "4;-999;0;-1;2"}, 0,
         [] { PrefStore::SetInt("LoopingLevels", 3); }, false},
        {"a car sold", {"1;2;-1;-1;-1", "4;-999;0;-1;2"}, 3,
         [this] { showroom->DeleteCarByIndex(0); }, false},
        // A part is put on the standing car as it is bought, so the car stays.
        {"a car's part changed", {"1;2;-1;-1;-1", "4;-999;0;-1;2"}, 3,
         [this] { CarOn("A")->SetWindow(1); }, true},
    };
    // Each slot's record position and car model, or -1 for an empty one.
    auto layout = [&] {
        // Position and model are compared together, because a car on the right slot with a stale
        // position would write its part changes to another record.
        std::vector<std::pair<int, int>> l;
        for (const char* name : {"A", "B", "C", "D"}) {
            ShowroomCarEntity* car = CarOn(name);
            l.emplace_back(Slot(name)->isEmpty() ? -1 : Slot(name)->indexInSaveData, car ? car->indexInList : -1);
        }
        return l;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenHall(c.records, c.looping);
        std::vector<GameObject*> standing;
        for (auto& car : showroom->generatedCarList) standing.push_back(car.get());
        if (c.before) c.before();
        // No case holds model 2, so the car is new each time, and each hall has room for it.
        showroom->GenerateShowroomCar(2, 1);
        ASSERT_FALSE(showroom->showroomFull);
        showroom->SaveNewCarToShowroom();
        Step();
        const auto kept = layout();
        ASSERT_EQ(showroom->targetShowroomItem->assignedCar->indexInList, 2);
        // The size check comes first so that equal does not run past the end of a shorter list.
        // For the empty hall there is nothing to compare and the result is true; after the sale
        // both lists have two cars, but the first one differs.
        const bool reused = standing.size() <= showroom->generatedCarList.size() &&
                            std::equal(standing.begin(), standing.end(), showroom->generatedCarList.begin(),
                                       [](GameObject* a, const eng::Ref<GameObject>& b) { return a == b.get(); });
        EXPECT_EQ(reused, c.onlyTheNewCar);
        const size_t cars = world.FindObjectsOfType<ShowroomCarEntity>(true).size();

        // A full rebuild now serves as the reference: it must change neither the layout nor the
        // number of cars, which would also reveal one left behind by the keep.
        showroom->SortShowroomCars();
        Step();
        EXPECT_EQ(kept, layout());
        EXPECT_EQ(cars, world.FindObjectsOfType<ShowroomCarEntity>(true).size());
    }
}

// ---- the hall's gates ---------------------------------------------------------------------------------

TEST_F(RosterTest, AnAreaBlockerNamesItsLevelAndLiftsOnceReached) {
    struct Case {
        int looping;
        bool open;
    };
    // The blocker's blockageLiftLevel is 4, so 3 is still shut and 4 is open. The label shows the
    // lift level plus one, hence 5, and reads the same whether or not the blocker is up.
    for (const Case& c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{9, true}}) {
        SCOPED_TRACE(c.looping);
        OpenHall({}, c.looping);
        AreaBlocker* blocker = world.Find("Showroom/Blocker")->GetComponent<AreaBlocker>();
        EXPECT_EQ(blocker->levelText->text(), "解锁关卡 5");
        EXPECT_EQ(blocker->blockageObstacle->enabled(), !c.open);
        EXPECT_EQ(blocker->blockageVisuals->activeSelf(), !c.open);
        EXPECT_EQ(blocker->levelText->gameObject()->activeSelf(), !c.open);
        // Reached later: the next check lifts it.
        PrefStore::SetInt("LoopingLevels", 4);
        showroom->CheckBlockage();
        EXPECT_FALSE(blocker->blockageObstacle->enabled());
    }
}

TEST_F(RosterTest, ADecorationCarShowsOnceEitherOfItsModelsWasWon) {
    struct Case {
        int wonModel;
        bool shown;
    };
    for (const Case& c : {Case{-1, false}, Case{3, true}, Case{8, true}, Case{5, false}}) {
        SCOPED_TRACE(c.wonModel);
        // The flag has to be set before the object is loaded, because the car decides whether to
        // show while it wakes. Model 5 is won but is neither of its two models, so it stays
        // hidden.
        if (c.wonModel >= 0) PrefStore::SetInt("Enabled_" + std::to_string(c.wonModel), 1);
        GameObject* deco = Load(R"({ "objects": [ { "name": "Deco",
            "components": [ { "type": "ShowroomCar", "primaryCarIndex": 3, "secondaryCarIndex": 8 } ] } ] })")
                               .at(0);
        EXPECT_EQ(deco->activeSelf(), c.shown);
        // The store is shared by all cases of this test, so a flag left set would show the car in
        // the next one.
        if (c.wonModel >= 0) PrefStore::SetInt("Enabled_" + std::to_string(c.wonModel), 0);
    }
}

// ---- the turntable ------------------------------------------------------------------------------------

TEST_F(RosterTest, TheTurntableSpinsWhileLookedAtAndTurnsBack) {
    OpenHall({"0;0;-1;-1;-1"});
    ShowRoomItem* slot = Slot("B");
    eng::Transform& turntable = slot->carPositionObject->transform();
    slot->RotatePodium();
    EXPECT_TRUE(CarOn("B")->blinkEnabled);
    // The turntable of B starts at 90 degrees, and one turn takes 16 seconds, so 4 seconds add 360
    // / 4 = 90.
    StepSeconds(4);
    EXPECT_NEAR(turntable.localEulerAngles().y, 90 + 90, 1.0);  // a quarter turn in 4 of 16 s
    // After 18 seconds in all the turn is 18 / 16 * 360 = 405 degrees, which is one full turn and
    // 45 more.
    StepSeconds(14);
    EXPECT_NEAR(turntable.localEulerAngles().y, 90 + 45, 1.5);  // on past a full turn
    slot->RotatePodiumToInitial();
    EXPECT_FALSE(CarOn("B")->blinkEnabled);
    // RotatePodiumToInitial turns back over time and has arrived after 0.6 seconds.
    // RotateToDefault, further down, is checked without a step in between because it must snap
    // back at once.
    StepSeconds(0.6f);
    EXPECT_NEAR(turntable.localEulerAngles().y, 90, 1e-2);
    slot->RotatePodium();
    StepSeconds(2);
    slot->RotateToDefault();
    EXPECT_NEAR(turntable.eulerAngles().y, 90, 1e-2);
    StepSeconds(1);
    EXPECT_NEAR(turntable.eulerAngles().y, 90, 1e-2);  // paused, not turning on
}

TEST_F(RosterTest, LookedAtLampsBlinkEverySecondAndStopWithTheSpin) {
    OpenHall({"0;0;-1;-1;-1"});
    ShowroomCarEntity* car = CarOn("B");
    GameObject* halo = car->blinkerSemiSpheres.at(0).get();
    Slot("B")->RotatePodium();
    // The halo is lit at the start, dark after about 0.6 seconds and lit again after about 1.1,
    // which makes one full blink a second.
    Step(2);
    EXPECT_TRUE(halo->activeSelf());
    StepSeconds(0.6f);
    EXPECT_FALSE(halo->activeSelf());
    StepSeconds(0.5f);
    EXPECT_TRUE(halo->activeSelf());
    // Stopped while the halo is lit, so the check shows that stopping puts it out. The two seconds
    // that follow span two blinks, enough for a timer left running to light it again.
    Slot("B")->RotateToDefault();
    EXPECT_FALSE(halo->activeSelf());
    StepSeconds(2);
    EXPECT_FALSE(halo->activeSelf());
}

}  // namespace
