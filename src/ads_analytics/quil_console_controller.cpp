/*
 * Registers the developer console's sliders, toggles, colours and buttons, and keeps the values
 * tuned there alive across level loads. Start records the scene's sky and fog colours and then
 * registers the entries; OnDestroy removes them by owner. Each player handed to
 * SetPlayerControllerReference supplies the defaults that a reset returns to, and then receives
 * the selected values. The setters write to the live player or camera and to the selected copies
 * together, so InitPlayerPropertiesAfterLoad can write the same tuning again after a load. Ads,
 * levels and money are reached through the GameManager instance, looked up at each use.
 */
#include "ads_analytics/quil_console_controller.h"

#include "ads_analytics/ad_manager.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "platform/world.h"
#include "runner/avatar_controller.h"
#include "runner/player_controller.h"

namespace {

// A float holds this amount exactly, although neighbouring floats of this size are 8 apart.
constexpr float kMoneyGift = 100'000'000;

GameManager* Hub() { return GameManager::instance.get(); }
// Null while there is no GameManager or it has no ad manager, so callers test the result each time
// and don't keep it.
AdManager* Ads() {
    GameManager* hub = Hub();
    return hub ? hub->adManager.get() : nullptr;
}
LevelManager* Levels() {
    GameManager* hub = Hub();
    return hub ? hub->levelManager.get() : nullptr;
}

// The sky's colour as drawn: the material's own, or the default sky's for
// what it does not set.
eng::Color SkyColour(const char* property) {
    // The string_view makes this a comparison of characters; two plain const char pointers would
    // compare addresses. A name that is neither top nor horizon is answered with the bottom
    // colour.
    if (property == std::string_view(eng::Material::kSkyTop)) return eng::RenderSettings::skyTopColor();
    if (property == std::string_view(eng::Material::kSkyHorizon)) return eng::RenderSettings::skyHorizonColor();
    return eng::RenderSettings::skyBottomColor();
}

// Writes into the material now installed as the skybox. Without a skybox the colour is dropped.
void SetSkyColour(const char* property, eng::Color c) {
    if (eng::MaterialPtr sky = eng::RenderSettings::skybox()) sky->SetColor(property, c);
}

}  // namespace

// The flag lives in the console itself, so it doesn't depend on an instance of this controller.
bool QuilConsoleController::IsDevelopmentRun() { return eng::Console::DevelopmentRun(); }
void QuilConsoleController::SetDevelopmentRun(bool on) { eng::Console::SetDevelopmentRun(on); }

// The colours are read before the entries exist, so no console slider of this controller can have
// changed them yet. The fog colour taken here is the one ResetToDefaultColor restores.
void QuilConsoleController::Start() {
    skyTopColor = eng::RenderSettings::skyTopColor();
    skyMiddleColor = eng::RenderSettings::skyHorizonColor();
    skyBottomColor = eng::RenderSettings::skyBottomColor();
    defaultFogColor = eng::RenderSettings::fogColor();
    RegisterEntries();
}

// Every entry was added with this object as its owner, which is how one call finds them all.
void QuilConsoleController::OnDestroy() { eng::Console::Get().RemoveAll(this); }

// ---- the tuned player ---------------------------------------------------------------------------

eng::GameObject* QuilConsoleController::Camera() const {
    // Follows player, avatar, camera and gives null at the first missing link. Nothing is cached,
    // so after the player is replaced the callers get the new player's camera.
    PlayerController* player = _playerControllerReference.get();
    AvatarController* avatar = player ? player->avatarReference.get() : nullptr;
    return avatar ? avatar->cameraReference.get() : nullptr;
}

// Must be called while the player still has its own values, because the defaults are read from it
// before the tuning is written over them. Null just clears the reference and leaves defaults and
// selected values alone.
void QuilConsoleController::SetPlayerControllerReference(PlayerController* player) {
    _playerControllerReference = player;
    if (!player) return;
    if (eng::GameObject* camera = Camera()) {
        defaultCameraPosition = camera->transform().localPosition();
        defaultCameraRotation = camera->transform().localEulerAngles();
    }
    defaultSideMovementSpeed = player->sideMovementSpeed;
    defaultRotationSpeed = player->_rotateSpeed;
    // Only the first player seeds the selected values; later ones receive them. If the first
    // player moves at 10 and the console sets 12, the next player may arrive with 10 but leaves
    // this method with 12.
    if (firstTimeCharReference) {
        firstTimeCharReference = false;
        selectedCameraPosition = defaultCameraPosition;
        selectedCameraRotation = defaultCameraRotation;
        selectedPlayerSpeed = player->movementSpeed;
        selectedSideMovementSpeed = player->sideMovementSpeed;
        selectedRotationSpeed = player->_rotateSpeed;
    }
    // Comes last, since it overwrites the very fields that were copied above.
    InitPlayerPropertiesAfterLoad();
}

// Also run by name through Invoke after a level load, so the player or its camera may be absent by
// then and each is tested afresh.
void QuilConsoleController::InitPlayerPropertiesAfterLoad() {
    PlayerController* player = _playerControllerReference.get();
    if (!player) return;
    player->movementSpeed = selectedPlayerSpeed;
    player->sideMovementSpeed = selectedSideMovementSpeed;
    player->_rotateSpeed = selectedRotationSpeed;
    if (eng::GameObject* camera = Camera()) {
        camera->transform().SetLocalPosition(selectedCameraPosition);
        camera->transform().SetLocalEulerAngles(selectedCameraRotation);
    }
}

// ---- console members -----------------------------------------------------------------------------

float QuilConsoleController::UIAlpha() const {
    // Without a canvas group the UI counts as fully visible, the same value the slider's getter
    // falls back to.
    eng::CanvasGroup* group = uiCanvasGroup.get();
    return group ? group->alpha() : 1.0f;
}

void QuilConsoleController::SetUIAlpha(float a) {
    if (eng::CanvasGroup* group = uiCanvasGroup.get()) group->SetAlpha(a);
}

// Axis 0 is x, 1 is y and any other number is z. The position is local to the camera's parent, and
// the two other axes keep their current values.
void QuilConsoleController::SetCameraAxis(int axis, float value) {
    eng::GameObject* camera = Camera();
    if (!camera) return;
    eng::Transform& t = camera->transform();
    eng::Vector3 p = t.localPosition();
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value;
    t.SetLocalPosition(p);
    // After the move the camera is turned back towards the avatar's wheel parent, so sliding it
    // sideways keeps the wheel in view. Without that object the rotation stays as it was.
    PlayerController* player = _playerControllerReference.get();
    AvatarController* avatar = player ? player->avatarReference.get() : nullptr;
    if (eng::GameObject* holder = avatar ? avatar->wheelParent.get() : nullptr)
        t.LookAt(holder->transform().position());
    // Read back after LookAt, so the stored rotation belongs to the stored position and a later
    // load restores both as a pair.
    selectedCameraPosition = t.localPosition();
    selectedCameraRotation = t.localEulerAngles();
}

void QuilConsoleController::ResetCamera() {
    if (eng::GameObject* camera = Camera()) {
        camera->transform().SetLocalPosition(defaultCameraPosition);
        camera->transform().SetLocalEulerAngles(defaultCameraRotation);
    }
    // The selected pose is reset too, even without a camera; otherwise the next
    // InitPlayerPropertiesAfterLoad would bring the tuned pose back.
    selectedCameraPosition = defaultCameraPosition;
    selectedCameraRotation = defaultCameraRotation;
}

void QuilConsoleController::ResetToDefaultColor() {
    // With no default material assigned the current skybox stays, and only the fog is reset.
    if (defaultRegularLevelSkyMaterial) eng::RenderSettings::SetSkybox(defaultRegularLevelSkyMaterial);
    eng::RenderSettings::SetFogColor(defaultFogColor);
}

// The choice is stored even without a player and is written to the next one. While
// firstTimeCharReference is still set, though, that player's own speed replaces it.
void QuilConsoleController::SetMovementSpeed(float v) {
    if (PlayerController* player = _playerControllerReference.get()) player->movementSpeed = v;
    selectedPlayerSpeed = v;
}

void QuilConsoleController::SetHorizontalSpeed(float v) {
    if (PlayerController* player = _playerControllerReference.get()) player->sideMovementSpeed = v;
    selectedSideMovementSpeed = v;
}

void QuilConsoleController::SetWheelRotationSensitivity(float v) {
    if (PlayerController* player = _playerControllerReference.get()) player->_rotateSpeed = v;
    selectedRotationSpeed = v;
}

// Unlike the speeds, this isn't kept in a selected value, so a new player starts with its own tag
// state.
void QuilConsoleController::SetPriceTagShown(bool shown) {
    if (PlayerController* player = _playerControllerReference.get())
        if (eng::GameObject* tag = player->priceTagObject.get()) tag->SetActive(shown);
}

bool QuilConsoleController::PriceTagShown() const {
    PlayerController* player = _playerControllerReference.get();
    eng::GameObject* tag = player ? player->priceTagObject.get() : nullptr;
    // Reads the tag's own active flag, whatever the state of its parents; a missing tag counts as
    // hidden.
    return tag && tag->activeSelf();
}

// Does nothing until both the GameManager and its economy manager exist.
void QuilConsoleController::Add100M() {
    GameManager* hub = Hub();
    if (EconomyManager* economy = hub ? hub->economyManager.get() : nullptr)
        economy->SetGlobalMoney(economy->GlobalMoney() + kMoneyGift);
}

// Goes through the player's GatePassed instead of setting a field, so the amount is handled as
// that method handles any other.
void QuilConsoleController::AddValue(float amount) {
    if (PlayerController* player = _playerControllerReference.get()) player->GatePassed(amount);
}

void QuilConsoleController::LoadSelectedLevel() {
    LevelManager* levels = Levels();
    if (!levels) return;
    // The console counts levels from 1 and the index from 0: choosing 75 stores 74.
    levels->currentLevelIndex = selectedLevel - 1;
    levels->LoadNextLevel();
    // Waits kReapplyDelay before writing the tuned speeds and camera to whichever player is
    // referenced by then. The string must match the name registered in Declare.
    Invoke("InitPlayerPropertiesAfterLoad", kReapplyDelay);
}

void QuilConsoleController::LoadSelectedBonusLevel() {
    LevelManager* levels = Levels();
    if (!levels) return;
    // Same shift as for normal levels: bonus level 6 is passed as 5.
    levels->LoadBonusLevel(selectedBonusLevel - 1);
    Invoke("InitPlayerPropertiesAfterLoad", kReapplyDelay);
}

void QuilConsoleController::ClearGameData() {
    // The restart follows only a successful wipe. On failure the error is logged and the running
    // game goes on.
    if (!PrefStore::DeleteAll()) {
        eng::log::Error("developer console: the saved game could not be wiped; nothing was restarted");
        return;
    }
    eng::log::Warning("developer console: every saved value was deleted");
    RestartAndroid();
}

// Only files a request with the world, and is also callable by name through Declare.
void QuilConsoleController::RestartAndroid() { world().RequestRestart(); }

// ---- the entries ------------------------------------------------------------------------------------

void QuilConsoleController::RegisterEntries() {
    eng::Console& c = eng::Console::Get();
    eng::Ref<QuilConsoleController> ref(this);
    // Every entry reaches this controller through its handle: it is gone
    // with it, and so are the entries.
    auto with = [ref](auto fn) {
        // The generic argument list lets one wrapper serve buttons (no argument), sliders (a
        // float) and toggles (a bool). Once the controller is gone the call does nothing.
        return [ref, fn](auto... args) {
            if (QuilConsoleController* self = ref.get()) fn(*self, args...);
        };
    };
    // The reading counterpart: runs fn on the controller, or returns the fallback when the
    // controller is gone, so a getter always has a value to give.
    auto get = [ref](auto fn, auto fallback) {
        return [ref, fn, fallback]() {
            QuilConsoleController* self = ref.get();
            return self ? fn(*self) : fallback;
        };
    };
    using Q = QuilConsoleController;
    constexpr int kOrder = 10;

    c.AddSlider(this, "UIAlpha", "UI Visibility", 0, 1, get([](Q& q) { return q.UIAlpha(); }, 1.0f),
                with([](Q& q, float v) { q.SetUIAlpha(v); }), kOrder);
    // Time scale belongs to the engine, not to this controller, so plain lambdas are enough.
    c.AddSlider(this, "TimeScale", "Time Scale", 0, 2, [] { return eng::time().timeScale; },
                [](float v) { eng::time().timeScale = v; }, kOrder);

    c.AddColour(this, "SkyboxTopColor", "Sky/Skybox", [] { return SkyColour(eng::Material::kSkyTop); },
                [](eng::Color v) { SetSkyColour(eng::Material::kSkyTop, v); }, kOrder);
    c.AddColour(this, "SkyboxMidColor", "Sky/Skybox", [] { return SkyColour(eng::Material::kSkyHorizon); },
                [](eng::Color v) { SetSkyColour(eng::Material::kSkyHorizon, v); }, kOrder);
    c.AddColour(this, "SkyboxBottomColor", "Sky/Skybox", [] { return SkyColour(eng::Material::kSkyBottom); },
                [](eng::Color v) { SetSkyColour(eng::Material::kSkyBottom, v); }, kOrder);
    c.AddColour(this, "FogColor", "Sky/Fog", [] { return eng::RenderSettings::fogColor(); },
                [](eng::Color v) { eng::RenderSettings::SetFogColor(v); }, kOrder);
    c.AddToggle(this, "CloudsEnabled", "Sky/Couds",
                get([](Q& q) { eng::GameObject* cl = q.clouds.get(); return cl && cl->activeSelf(); }, false),
                with([](Q& q, bool on) {
                    if (eng::GameObject* cl = q.clouds.get()) cl->SetActive(on);
                }),
                kOrder);
    c.AddButton(this, "ResetToDefaultColor", "Sky", with([](Q& q) { q.ResetToDefaultColor(); }), kOrder);

    // Builds the getter for one axis. While there is no camera it shows the selected position,
    // which is what the next camera will be given; 0 is left for a controller that is gone.
    auto axis = [get](int i) {
        return get([i](Q& q) {
            eng::GameObject* cam = q.Camera();
            eng::Vector3 p = cam ? cam->transform().localPosition() : q.selectedCameraPosition;
            return i == 0 ? p.x : i == 1 ? p.y : p.z;
        }, 0.0f);
    };
    // The three axis sliders pass no order and take the console's default, unlike their reset
    // button.
    c.AddSlider(this, "xPosition", "Camera/Camera X", -20, 20, axis(0), with([](Q& q, float v) { q.SetCameraAxis(0, v); }));
    c.AddSlider(this, "yPosition", "Camera/Camera Y", -20, 20, axis(1), with([](Q& q, float v) { q.SetCameraAxis(1, v); }));
    c.AddSlider(this, "zPosition", "Camera/Camera Z", -10, -3, axis(2), with([](Q& q, float v) { q.SetCameraAxis(2, v); }));
    c.AddButton(this, "ResetCamera", "Camera/Position/Reset", with([](Q& q) { q.ResetCamera(); }), kOrder);

    // The ad switches find the manager at each use. Without one they read as off and a change is
    // dropped.
    c.AddToggle(this, "InstantReward", "Ads", [] { AdManager* a = Ads(); return a && a->instantReward; },
                [](bool on) { if (AdManager* a = Ads()) a->instantReward = on; }, kOrder);
    // Set through a method, not a field, because the banner has to be hidden or shown at once.
    c.AddToggle(this, "DisableBanner", "Ads", [] { AdManager* a = Ads(); return a && a->bannerDisabled; },
                [](bool on) { if (AdManager* a = Ads()) a->SetBannerDisabled(on); }, kOrder);
    c.AddToggle(this, "DisableInter", "Ads", [] { AdManager* a = Ads(); return a && a->interDisabled; },
                [](bool on) { if (AdManager* a = Ads()) a->interDisabled = on; }, kOrder);

    c.AddButton(this, "Add100M", "Economy", with([](Q& q) { q.Add100M(); }), kOrder);

    // Takes a pointer to a PlayerController field, so one helper serves three sliders. The
    // fallback covers both a missing controller and a missing player, and each one passed below
    // lies within its slider's range.
    auto player = [get](auto field, float fallback) {
        return get([field, fallback](Q& q) {
            PlayerController* p = q.playerControllerReference();
            return p ? p->*field : fallback;
        }, fallback);
    };
    c.AddSlider(this, "MovementSpeed", "Player", 5, 15, player(&PlayerController::movementSpeed, 10.0f),
                with([](Q& q, float v) { q.SetMovementSpeed(v); }), kOrder);
    c.AddSlider(this, "HorizontalSpeed", "Player", 100, 300, player(&PlayerController::sideMovementSpeed, 100.0f),
                with([](Q& q, float v) { q.SetHorizontalSpeed(v); }), kOrder);
    c.AddSlider(this, "WheelRotationSensitivity", "Player", 1, 10, player(&PlayerController::_rotateSpeed, 1.0f),
                with([](Q& q, float v) { q.SetWheelRotationSensitivity(v); }), kOrder);
    c.AddToggle(this, "DisablePriceTag", "Player/PriceTag", get([](Q& q) { return q.PriceTagShown(); }, false),
                with([](Q& q, bool shown) { q.SetPriceTagShown(shown); }));

    // The slider works in floats. Adding 0.5 before the truncating cast rounds to the nearest
    // level: 7.4 becomes 7 and 7.6 becomes 8. Moving it only stores the number; the button below
    // does the loading.
    c.AddSlider(this, "SelectLevel", "Level", 1, 75, get([](Q& q) { return static_cast<float>(q.selectedLevel); }, 1.0f),
                with([](Q& q, float v) { q.selectedLevel = static_cast<int>(v + 0.5f); }), kOrder);
    c.AddButton(this, "LoadSelectedLevel", "Level", with([](Q& q) { q.LoadSelectedLevel(); }), kOrder);
    c.AddSlider(this, "SelectBonusLevel", "Level", 1, 6,
                get([](Q& q) { return static_cast<float>(q.selectedBonusLevel); }, 1.0f),
                with([](Q& q, float v) { q.selectedBonusLevel = static_cast<int>(v + 0.5f); }), kOrder);
    c.AddButton(this, "LoadSelectedBonusLevel", "Level", with([](Q& q) { q.LoadSelectedBonusLevel(); }), kOrder);

    // Each button copies its own amount into the lambda, since the loop variables are gone by the
    // time it is pressed.
    for (auto [name, amount] : {std::pair{"ValueAdd_5K", 5'000.0f}, std::pair{"ValueAdd_10K", 10'000.0f},
                                std::pair{"ValueAdd_50K", 50'000.0f}, std::pair{"ValueAdd_100K", 100'000.0f}})
        c.AddButton(this, name, "Steering Value", with([add = amount](Q& q) { q.AddValue(add); }), kOrder);

    c.AddButton(this, "GoPortrait", "Screen Orientation",
                [] { eng::Screen::SetOrientation(eng::ScreenOrientation::Portrait); }, kOrder);
    c.AddButton(this, "GoLandScape", "Screen Orientation",
                [] { eng::Screen::SetOrientation(eng::ScreenOrientation::Landscape); }, kOrder);

    // The only entry with a question text, as it deletes the saved game.
    c.AddButton(this, "ClearGameData", "Clear Game Data", with([](Q& q) { q.ClearGameData(); }), kOrder,
                "Delete every saved value (money, cars, levels, settings) and restart the game?");
}

// ---- editor fields ------------------------------------------------------------------------------------

void QuilConsoleController::VisitFields(eng::FieldVisitor& v) {
    // Only references that nothing here assigns are exposed; the defaults and selected values are
    // filled in at run time.
    eng::Field(v, "defaultRegularLevelSkyMaterial", defaultRegularLevelSkyMaterial);
    eng::Field(v, "uiCanvasGroup", uiCanvasGroup);
    eng::Field(v, "clouds", clouds);
}

void QuilConsoleController::Declare(eng::ComponentType<QuilConsoleController>& t) {
    // Binds names to methods. Renaming the first one breaks the delayed calls in LoadSelectedLevel
    // and LoadSelectedBonusLevel, which look it up by this string.
    t.Op("InitPlayerPropertiesAfterLoad", &QuilConsoleController::InitPlayerPropertiesAfterLoad)
        .Op("ResetCamera", &QuilConsoleController::ResetCamera)
        .Op("ResetToDefaultColor", &QuilConsoleController::ResetToDefaultColor)
        .Op("LoadSelectedLevel", &QuilConsoleController::LoadSelectedLevel)
        .Op("LoadSelectedBonusLevel", &QuilConsoleController::LoadSelectedBonusLevel)
        .Op("Add100M", &QuilConsoleController::Add100M)
        .Op("RestartAndroid", &QuilConsoleController::RestartAndroid);
}
