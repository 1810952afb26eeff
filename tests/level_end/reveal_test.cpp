// The car reveal: the level end's choice of car and drag-race opponent and
// what it records, the paint rule, the ride into the car on its timeline,
// the skip at each stage of the ride (the level end opens once and the rig
// stays in the cabin), the skip button, the indicator lights, the tyres and
// the pop effect.
#include "level_end/level_end_controller.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "level_end/car.h"
#include "level_end/random_car_effect.h"
#include "platform/event_log.h"
#include "platform/particles.h"
#include "platform/path.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene_loader.h"
#include "platform/sdk_config.h"
#include "platform/store.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "runner/avatar_controller.h"
#include "runner/player_controller.h"
#include "showroom/showroom_controller.h"
#include "support/world_fixture.h"
#include "ui/ui_manager.h"

namespace {

namespace fs = std::filesystem;
using eng::Color;
using eng::GameObject;
using eng::Vector3;

const Vector3 kRigStart{0, 1, -6};
// Also the last point of the path that MakeCar lays, so the path ends where the rig is locked in.
const Vector3 kWheelTarget{0.4f, 1.1f, 0.2f};
const Vector3 kOpenDoor{0, 70, 0};
const Vector3 kSeatIn{0, 0.2f, 0.3f};
// The colour a material holds before painting; a paint number the rule rejects must leave it as it
// is.
const Color kAuthored{0.2f, 0.3f, 0.4f, 1};

bool Near(Vector3 a, Vector3 b, float eps = 1e-3f) {
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
}

// Builds the reveal's surroundings by hand instead of loading a scene: managers, player and avatar
// sit on inactive objects as holders of fields, next to an active level end with five cars. A test
// calls Reveal, steps the time and then reads the rig, the car, the UI's opening count and the
// event log.
class RevealTest : public test::WorldTest {
protected:
    RevealTest() {
        // mkdtemp writes the unique name into the string it is given, which therefore has to be
        // modifiable. A directory of its own keeps one test's saved records from another.
        std::string tmpl = (fs::temp_directory_path() / "reveal_test_XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        std::string error;
        eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir_.string()), &error));
        eng::InstallTweens(world);
        eng::InstallSdks(world, eng::SdkConfig{}, &events);
        Step();

        // The managers sit on inactive objects: their own start is not under test.
        GameObject* managers = world.CreateObject("Managers");
        managers->SetActive(false);
        hub = managers->AddComponent<GameManager>();
        // Assigned by hand, and cleared again in the destructor so the static pointer does not
        // outlive this test's world.
        GameManager::instance = hub;
        levels = managers->AddComponent<LevelManager>();
        ui = managers->AddComponent<UIManager>();
        showroom = managers->AddComponent<ShowroomController>();
        hub->levelManager = levels;
        hub->uiManager = ui;
        hub->showroomController = showroom;
        for (int k = 0; k < 6; ++k) showroom->colorList.push_back(Color{0.1f * k, 0.5f, 0.9f, 1});
        showroom->coatingList = {"coat_gold", "coat_camo"};

        GameObject* skip = world.CreateObject("Skip");
        skip->SetActive(false);
        ui->skipAnimationButton = skip->AddComponent<eng::Button>();
        ui->blackOutCanvas = world.CreateObject("Black")->AddComponent<eng::CanvasGroup>();
        ui->blackOutCanvas->SetAlpha(0);

        // The avatar's rig and the player (inactive: only their fields are read).
        GameObject* runner = world.CreateObject("Runner");
        runner->SetActive(false);
        player = runner->AddComponent<PlayerController>();
        avatar = runner->AddComponent<AvatarController>();
        avatar->playerController = player;
        hub->playerControllerReference = player;
        NewRig();

        end = world.CreateObject("LevelEnd")->AddComponent<LevelEndController>();
        player->levelEndController = end;
        end->carTargetTransform = world.CreateObject("CarTarget");
        end->carTargetTransform->transform().SetPosition({0, 0, 40});
        // The cars must be in the list before the Step below: it starts the level end, which hides
        // them, as RevealShowsOneCarAndRecordsIt checks first.
        for (int k = 0; k < 5; ++k) end->carList.push_back(MakeCar("Car" + std::to_string(k)));
        Step();
    }
    ~RevealTest() override {
        GameManager::instance = nullptr;
        eng::SetCurrentStore(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A fresh hands-and-camera rig for the avatar.
    void NewRig() {
        // Takes the old rig away with its children and any follower on it; the avatar is then
        // pointed at the new parts.
        if (rig) world.DestroyImmediate(rig);
        rig = world.CreateObject("Rig");
        rig->transform().SetPosition(kRigStart);
        camera = world.CreateObject("Camera", &rig->transform());
        camera->transform().SetLocalPosition({0, 2, -4});
        GameObject* camLast = world.CreateObject("CamLast", &rig->transform());
        camLast->transform().SetLocalPosition({0, 0.5f, 0});
        avatar->wheelAndCamera = rig;
        avatar->cameraReference = camera;
        avatar->cameraLastPosition = camLast;
        avatar->wheelParent = world.CreateObject("WheelParent", &rig->transform());
    }

    // Puts together a complete car whose parts hang under Body, the object that turns, drives and
    // takes the rig in. The caller adds it to carList if the level end is to reveal it.
    Car* MakeCar(const std::string& name) {
        GameObject* root = world.CreateObject(name, &end->transform());
        Car* car = root->AddComponent<Car>();
        car->carName = name;
        GameObject* body = world.CreateObject("Body", &root->transform());
        car->carParent = body;
        car->driverDoor = world.CreateObject("Door", &body->transform());
        car->targetDoorRotation = kOpenDoor;
        car->driverSeat = world.CreateObject("Seat", &body->transform());
        car->seatLastPosition = kSeatIn;
        car->wheelTargetTransform = world.CreateObject("WheelTarget", &body->transform());
        car->wheelTargetTransform->transform().SetLocalPosition(kWheelTarget);
        GameObject* pathObject = world.CreateObject("Path", &body->transform());
        auto* path = pathObject->AddComponent<eng::PathCreator>();
        path->points = {{-3, 1.1f, -2}, {-1.5f, 1.1f, -1}, {0.4f, 1.1f, 0.2f}};
        car->splineComputer = path;
        car->initialSplinePoint = world.CreateObject("PathStart", &body->transform());
        car->initialSplinePoint->transform().SetLocalEulerAngles({0, 60, 0});
        // The door's trigger lies before the lock-in's, so the door starts to open before the rig
        // is locked in. The methods are named by strings, so renaming one in Car means changing it
        // here too.
        car->pathTriggers = {{0.5f, {car, "CarDoorOpen", {}}}, {1.5f, {car, "LockWheelIn", {}}}};
        auto* paint = world.CreateObject("Paint", &body->transform())->AddComponent<eng::MeshRenderer>();
        paint->material()->SetColor(kAuthored);
        car->paintables = {paint};
        car->tyre1 = world.CreateObject("Tyre1", &body->transform());
        car->tyre2 = world.CreateObject("Tyre2", &body->transform());
        car->wheelSmoke = world.CreateObject("Smoke", &body->transform())->AddComponent<eng::ParticleSystem>();
        car->blinkerFarRenderers = {world.CreateObject("Lens", &body->transform())->AddComponent<eng::MeshRenderer>()};
        car->blinkerSemiSpheres = {world.CreateObject("Halo", &body->transform())};
        car->blinkerPointLights = {world.CreateObject("Lamp", &body->transform())};
        car->blinkerSemiSpheres[0]->SetActive(false);
        car->blinkerPointLights[0]->SetActive(false);
        car->blinkerDefaultColor = {0.3f, 0.2f, 0, 1};
        car->blinkerLitColor = {1, 0.7f, 0, 1};
        return car;
    }

    // Reveals car `index` on a level of looping counter `looping`.
    Car* Reveal(int index, int looping = 0, int paint = Car::kUnpainted) {
        levels->loopingLevelIndex = looping;
        avatar->currentCarModelIndex = index;
        player->selectedColorIndex = paint;
        // EnableCarByIndex works from the fields set above, so they go first. For a car model the
        // list lacks, enabledCar is null and so is the result.
        end->EnableCarByIndex(avatar);
        return end->enabledCar.get();
    }

    bool SkipShown() const { return ui->skipAnimationButton->gameObject()->activeSelf(); }
    // The follower joins the rig when the ride along the path begins, or after a skip, which makes
    // it a sign of how far the ride has come.
    bool HasFollower() const { return rig->GetComponent<eng::PathFollower>() != nullptr; }
    // Being in the right place is not enough: the rig must also be a child of the car's body, or
    // it would stay behind when the car moves.
    bool InCabin(Car* car) const {
        return Near(rig->transform().position(), car->wheelTargetTransform->transform().position()) &&
               rig->transform().parent() == &car->carParent->transform();
    }
    Color PaintOf(Car* car) { return car->paintables[0]->material()->color(); }

    fs::path dir_;
    eng::EventLog events;
    GameManager* hub = nullptr;
    LevelManager* levels = nullptr;
    UIManager* ui = nullptr;
    ShowroomController* showroom = nullptr;
    PlayerController* player = nullptr;
    AvatarController* avatar = nullptr;
    LevelEndController* end = nullptr;
    GameObject* rig = nullptr;
    GameObject* camera = nullptr;
};

TEST(DragOpponent, FollowsTheRevealedCar) {
    struct Case {
        int revealed;
        std::set<int> allowed;  // every one must come up in the draws
    };
    const Case cases[] = {
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},  // the first car races any other
        {9, {1, 2, 3, 4, 5, 6, 7, 8}},     // the top car any but car 0 and itself
        {4, {3}},                          // a middle car the one below it
        {1, {0}},                          // even car 0, when it is the one below
    };
    eng::Random random(1234);
    for (const Case& c : cases) {
        std::set<int> seen;
        // The draws are collected in a set and compared as a whole, so a forbidden opponent fails
        // the test and so does a missing one. With nine candidates, 500 draws leave next to no
        // chance of missing one, and the fixed seed makes the run repeatable.
        for (int draw = 0; draw < 500; ++draw) seen.insert(LevelEndController::PickDragOpponent(c.revealed, 10, random));
        EXPECT_EQ(seen, c.allowed) << "car " << c.revealed;
    }
    // Car 1 of 2 falls under the top car's rule, not the middle one's: without car 0 and itself
    // nobody is left. The check after it passes an index equal to the car count, which is out of
    // range.
    EXPECT_EQ(LevelEndController::PickDragOpponent(1, 2, random), -1) << "a top car with no car between";
    EXPECT_EQ(LevelEndController::PickDragOpponent(10, 10, random), -1);
}

TEST_F(RevealTest, RevealShowsOneCarAndRecordsIt) {
    for (auto& c : end->carList) EXPECT_FALSE(c->gameObject()->activeSelf()) << "all cars hidden at start";
    eng::random().Seed(7);
    Car* car = Reveal(2, 4);
    ASSERT_EQ(car, end->carList[2].get());
    for (int k = 0; k < 5; ++k) EXPECT_EQ(end->carList[k]->gameObject()->activeSelf(), k == 2);
    EXPECT_EQ(end->carIndexInList, 2);
    EXPECT_EQ(end->enabledDragCar.get(), end->carList[1].get());
    EXPECT_EQ(hub->enabledGarageCar.get(), car);
    EXPECT_EQ(PrefStore::GetInt("Enabled_2", 0), 1);
    EXPECT_EQ(showroom->newCarCandidate, "2;-999;-1;-1;-1");
    EXPECT_EQ(events.Count(eng::EventSink::Analytics, "LevelEdnShowCar:level_5:2"), 1u);
    const eng::LoggedEvent* md = events.Last(eng::EventSink::Channel, "self_ingame");
    ASSERT_NE(md, nullptr);
    EXPECT_EQ(md->attrs, (eng::EventAttrs{{"level", "5"}, {"type", "2"}}));

    // A car model the list has no car for reveals nothing and does not crash.
    end->carList[0]->gameObject()->SetActive(true);
    // The list ends at index 4. Car 0 was switched on by hand just before, to show that the cars
    // are hidden even when there is none to reveal; nothing is recorded for model 12 either.
    EXPECT_EQ(Reveal(12), nullptr);
    EXPECT_FALSE(end->carList[0]->gameObject()->activeSelf());
    EXPECT_EQ(PrefStore::GetInt("Enabled_12", 0), 0);
}

TEST_F(RevealTest, PaintFollowsTheColourRule) {
    struct Case {
        int paint;
        Color colour;
        std::string texture;
    };
    const Case cases[] = {
        {Car::kUnpainted, kAuthored, ""},
        {5, showroom->colorList[5], ""},
        {0, showroom->colorList[0], ""},
        {6, {1, 1, 1, 1}, "coat_gold"},  // the first coating, on white
        {7, {1, 1, 1, 1}, "coat_camo"},
        {8, kAuthored, ""},   // no such coating
        {-3, kAuthored, ""},  // no such colour
    };
    for (const Case& c : cases) {
        // A fresh car for each case, since paint left from the one before would spoil those that
        // expect the authored colour. Coatings are numbered after the six colours: 7 is coating 7
        // - 6 = 1, coat_camo, and 8 would be coating 2, past the end.
        Car* car = MakeCar("Painted");
        car->PaintCar(c.paint);
        const eng::Material* m = car->paintables[0]->material();
        EXPECT_EQ(m->color(), c.colour) << c.paint;
        EXPECT_EQ(m->mainTexture(), c.texture) << c.paint;
    }
}

TEST_F(RevealTest, RideEndsInTheCabinAndOneBlackOut) {
    // Counter 4 is the fifth level, the first with a skip button; the test uses the hiding of that
    // button as a time mark.
    Car* car = Reveal(3, 4);
    const float doorClosed = car->driverDoor->transform().localEulerAngles().y;
    StepSeconds(1.0f);
    EXPECT_TRUE(Near(camera->transform().localPosition(), {0, 0.5f, 0})) << "camera pose over the first second";
    EXPECT_TRUE(SkipShown());
    // This makes 2.5 s since the reveal. The follower has to appear between here and 3.1 s, once
    // the flight to the path start is over.
    StepSeconds(1.5f);
    EXPECT_FALSE(HasFollower()) << "still flying to the path start";
    StepSeconds(0.6f);
    ASSERT_TRUE(HasFollower());
    EXPECT_EQ(car->follower.get(), rig->GetComponent<eng::PathFollower>());
    EXPECT_FLOAT_EQ(car->follower->speed, 5);

    // The path's triggers open the door and lock the rig in; the door closes.
    bool doorOpened = false, skipHidden = false;
    // Stops at the frame that hides the button, or fails after 120 frames. The door is sampled
    // frame by frame because it closes again, and a single look afterwards could miss that it was
    // open.
    for (int f = 0; f < 120 && !skipHidden; ++f) {
        Step();
        doorOpened |= Near(car->driverDoor->transform().localEulerAngles(), kOpenDoor, 0.5f);
        skipHidden = !SkipShown();
    }
    EXPECT_TRUE(doorOpened);
    ASSERT_TRUE(skipHidden) << "the skip button hides when the door starts to close";
    EXPECT_TRUE(InCabin(car));
    EXPECT_FALSE(car->follower->enabled());
    EXPECT_TRUE(Near(car->driverSeat->transform().localPosition(), kSeatIn));
    EXPECT_EQ(ui->levelEndOpenCount, 0);
    StepSeconds(0.5f + 0.4f + 0.1f);
    EXPECT_NEAR(car->driverDoor->transform().localEulerAngles().y, doorClosed, 1e-3f);
    EXPECT_EQ(ui->levelEndOpenCount, 1);
    // Waits on to catch a second opening or a rig that leaves the cabin late.
    StepSeconds(3);
    EXPECT_EQ(ui->levelEndOpenCount, 1);
    EXPECT_TRUE(InCabin(car));
}

// Every shipped car carries the rig along its own path into the cabin and
// ends its ride in one black-out.
TEST_F(RevealTest, EveryShippedCarCompletesItsRide) {
    for (int k = 0; k < 30; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "templates/cars/car_%02d", k);
        SCOPED_TRACE(name);
        std::string error;
        eng::Template tmpl = eng::SceneLoader::LoadTemplate(name, &error);
        ASSERT_TRUE(tmpl) << error;
        // A locked-in rig is a child of its car's body. NewRig therefore runs before the old car
        // is destroyed further down; the other way round, rig would point at an object already
        // destroyed with the car.
        NewRig();
        GameObject* object = world.Instantiate(tmpl, &end->transform());
        ASSERT_NE(object, nullptr);
        Car* car = object->GetComponent<Car>();
        ASSERT_NE(car, nullptr);
        world.DestroyImmediate(end->carList[0]->gameObject());
        end->carList[0] = car;
        ui->levelEndOpenCount = 0;
        Reveal(0);
        StepSeconds(12);
        EXPECT_TRUE(InCabin(car));
        EXPECT_EQ(ui->levelEndOpenCount, 1);
    }
}

TEST_F(RevealTest, SkipButtonOnlyFromTheFifthLevel) {
    for (int looping : {0, 3, 4, 9}) {
        // Hides the button left over from the pass before, so that counter 9 has to show it anew.
        ui->DisableSkipButton();
        Reveal(1, looping);
        EXPECT_EQ(SkipShown(), looping > 3) << looping;
    }
}

TEST_F(RevealTest, SkipLeavesTheRigInTheCabinAndOpensTheLevelEndOnce) {
    struct Case {
        const char* stage;
        float at;      // seconds after the reveal
        bool onPath;   // the follower exists when the skip comes
    };
    // The times follow the stages of the ride: the camera pose in the first second, the flight
    // until the follower appears between 2.5 and 3.1 s, then the path and the lock-in. 3.05 falls
    // just after the path begins, so a change to the earlier durations means new times here.
    const Case cases[] = {
        {"during the camera pose", 0.5f, false},
        {"flying to the path start", 2.0f, false},
        {"on the path", 3.05f, true},
        {"during the lock-in", 3.9f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        NewRig();
        // The skip changes the car's seat and takes the rig in, so the next stage gets a new car
        // 4. The rig was replaced first, as it may hang under the old car.
        world.DestroyImmediate(end->carList[4]->gameObject());
        end->carList[4] = MakeCar("Fresh");
        ui->levelEndOpenCount = 0;
        Car* car = Reveal(4, 5);
        StepSeconds(c.at);
        ASSERT_TRUE(SkipShown());
        EXPECT_EQ(HasFollower(), c.onPath);
        // Drops the events of the reveal and of earlier stages, so that the press is counted
        // alone.
        events.Clear();
        ui->SkipAnimationClicked();
        EXPECT_FALSE(SkipShown());
        EXPECT_EQ(events.Count(eng::EventSink::Analytics, "SkipAnimationClicked:level_6:4"), 1u);
        // No frame is stepped between the press and this check: the skip puts the seat in place at
        // once and does not leave it to a tween.
        EXPECT_TRUE(Near(car->driverSeat->transform().localPosition(), kSeatIn));
        StepSeconds(0.5f);
        // Holds for the early stages too, where no follower existed at the press: half a second
        // later there is one, and it is switched off, so it does not carry the rig along the path.
        ASSERT_TRUE(HasFollower());
        EXPECT_FALSE(car->follower->enabled());
        EXPECT_TRUE(InCabin(car));
        // Long enough for leftovers of the ride to act: a tween or path trigger that survived the
        // skip would move the rig, or open the level end a second time.
        StepSeconds(6);
        EXPECT_TRUE(InCabin(car)) << "nothing pending pulls the rig out";
        EXPECT_NEAR(car->driverDoor->transform().localEulerAngles().y, 0, 1e-3f);
        EXPECT_EQ(ui->levelEndOpenCount, 1);
        ui->SkipAnimationClicked();  // a late press changes nothing
        StepSeconds(1);
        EXPECT_EQ(ui->levelEndOpenCount, 1);
    }
}

TEST_F(RevealTest, LightsFlashHalfOfEverySecondExceptOnTheRacingModel) {
    for (const char* name : {"Roadster", Car::kRacingModelName}) {
        SCOPED_TRACE(name);
        Car* car = MakeCar(name);
        Step();
        // The car's own start has enlarged the halo to 1.5 in the step above.
        EXPECT_EQ(car->blinkerSemiSpheres[0]->transform().localScale(), (Vector3{1.5f, 1.5f, 1.5f}));
        car->StartRotate();
        int lit = 0, lensLit = 0;
        const int frames = 180;
        for (int f = 0; f < frames; ++f) {
            Step();
            // A frame counts as lit when halo and lamp are on together. Of 180 frames about 90
            // must be, with a margin of 2 for where the frames fall against the switching; the
            // lens colour has to match that count exactly.
            lit += car->blinkerSemiSpheres[0]->activeSelf() && car->blinkerPointLights[0]->activeSelf();
            lensLit += car->blinkerFarRenderers[0]->material()->color() == car->blinkerLitColor;
        }
        const bool racing = car->carName == Car::kRacingModelName;
        EXPECT_EQ(car->blinking, !racing);
        EXPECT_NEAR(lit, racing ? 0 : frames / 2, 2);
        EXPECT_EQ(lensLit, lit);
        car->StopBlinks();
        EXPECT_FALSE(car->blinkerSemiSpheres[0]->activeSelf());
        EXPECT_FALSE(car->blinkEnabled);
    }
}

TEST_F(RevealTest, KeptCarTurnsBackAndDrivesOffWithSpinningTyres) {
    Car* car = Reveal(2);
    eng::Transform& body = car->carParent->transform();
    // Gives RotateToInitial a turn to undo. The smoke and the drive along z are checked after 1.1
    // s, when the body faces forward again.
    body.SetLocalEulerAngles({0, 50, 0});  // the podium turned it
    car->RotateToInitial();
    StepSeconds(1.1f);
    EXPECT_NEAR(body.eulerAngles().y, 0, 1e-3f);
    EXPECT_TRUE(car->wheelSmoke->isPlaying());
    const float z = car->tyre1->transform().localEulerAngles().z;
    StepSeconds(0.5f);
    EXPECT_GT(body.position().z, 0.5f);
    EXPECT_NE(car->tyre1->transform().localEulerAngles().z, z);

    // The race spin runs as two named tweens, one per tyre; asking by name shows that stopping
    // ends both.
    car->RotateTyresRace();
    EXPECT_TRUE(eng::Tween::IsTweening("RotateTyre01"));
    EXPECT_TRUE(eng::Tween::IsTweening("RotateTyre02"));
    car->StopRotateTyres();
    EXPECT_FALSE(eng::Tween::IsTweening("RotateTyre01"));
    EXPECT_FALSE(eng::Tween::IsTweening("RotateTyre02"));
}

TEST_F(RevealTest, PopEffectRestartsOneSpriteAfterAnother) {
    GameObject* screen = world.CreateObject("Pops");
    auto* pops = screen->AddComponent<RandomCarEffect>();
    for (int k = 0; k < 4; ++k) {
        GameObject* sprite = world.CreateObject("Sprite" + std::to_string(k), &screen->transform());
        sprite->transform().SetLocalScale({0, 0, 0});
        pops->SpriteObjects.push_back(sprite);
    }
    pops->ChangeFrequence = 0.5f;
    pops->SequenceSpeed = 0.2f;
    auto scale = [&](int k) { return pops->SpriteObjects[static_cast<size_t>(k)]->transform().localScale().x; };
    StepSeconds(1.05f);
    ASSERT_TRUE(pops->ListInit);
    EXPECT_EQ(pops->Seqs.size(), 4u);
    // With the list built after about 1 s, the sprites start half a second apart, at about 1.5, 2,
    // 2.5 and 3 s, and grow for 0.2 s. At 1.8 s sprite 0 is full and sprite 1 untouched, at 2.3 s
    // sprite 1 is full, and at 3.3 s the last one has started and the index is back at 0.
    StepSeconds(0.5f + 0.25f);
    EXPECT_NEAR(scale(0), 1, 1e-3f);
    EXPECT_EQ(scale(1), 0);
    StepSeconds(0.5f);
    EXPECT_NEAR(scale(1), 1, 1e-3f);
    StepSeconds(1.0f);
    EXPECT_EQ(pops->SlotIndex, 0) << "back to the first sprite after the last";
}

}  // namespace
