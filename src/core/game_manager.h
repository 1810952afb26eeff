#pragma once
// The hub of the main scene: the one long-lived object through which every
// class reaches every manager. It starts the game (the saved level, the
// banner, the upgrade buttons) and handles the back key.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/render.h"

namespace eng {
template <class T>
class ComponentType;
}

class LevelManager;
class UIManager;
class EconomyManager;
class UpgradeController;
class ShowroomController;
class CharMovement;
class LevelEconomy;
class AdManager;
class CustomizationController;
class QuilConsoleController;
class GarageValueSlider;
class SoundManager;
class DragRaceController;
class RatingPanelController;
class PlayerController;
class Car;

class GameManager : public eng::Component {
public:
    // The single hub; null until the main scene's hub wakes, and again once
    // it is gone.
    static inline eng::Ref<GameManager> instance;

    eng::Ref<LevelManager> levelManager;
    eng::Ref<UIManager> uiManager;
    eng::Ref<EconomyManager> economyManager;
    eng::Ref<UpgradeController> upgradeController;
    eng::Ref<ShowroomController> showroomController;
    eng::Ref<CharMovement> showroomCharReference;
    eng::Ref<LevelEconomy> levelEconomy;
    eng::Ref<AdManager> adManager;
    eng::Ref<CustomizationController> customizationController;
    eng::Ref<QuilConsoleController> quilConsoleController;
    eng::Ref<GarageValueSlider> garageValueSlider;
    eng::Ref<SoundManager> soundManager;
    eng::Ref<DragRaceController> dragRaceController;
    eng::Ref<RatingPanelController> ratingPanelController;

    eng::MaterialPtr defaultSky;
    eng::MaterialPtr bonusSky;
    // Alternative skies of later levels, paired by index with fogList; the
    // first four are used.
    std::vector<eng::MaterialPtr> skyboxList;
    std::vector<eng::Color> fogList;
    eng::Color defaultFogColor{0.5f, 0.5f, 0.5f, 1};
    eng::Color bonusFogColor{0.5f, 0.5f, 0.5f, 1};

    // Runtime state shared through the hub.
    eng::Ref<PlayerController> playerControllerReference;  // the live runner player
    eng::Ref<Car> enabledGarageCar;                        // the car shown at the level end
    bool newLevelReady = false;     // a level is live and its run has not finished
    bool interIsInProgress = false; // an interstitial is about to show or on screen
    bool muted = false;             // sound switched off

    void Awake() override;
    void Start() override;
    void Update() override;

    // The start sequence's level load: fromStart loads the saved level, else
    // the next one.
    void LoadNextLevel(bool fromStart);
    // The next level, with the start-screen hint back.
    void LoadNextLevel();
    void GameEnded();
    void EnableShowroomCharacter();

    // A key drawn with probability proportional to its weight, in the
    // weights' own order; the default key when no weight is positive (an
    // empty map, all weights 0). Weights are (key, int weight) pairs: a map
    // or a vector of pairs.
    template <class Weights>
    static auto weightedRandom(const Weights& weights) {
        using Key = std::remove_cvref_t<decltype(std::begin(weights)->first)>;
        int64_t sum = 0;
        for (const auto& [key, weight] : weights) sum += weight;
        int64_t r = 0;
        if (sum > 0) {
            int top = static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
            r = eng::random().Range(0, top);
        }
        for (const auto& [key, weight] : weights) {
            r -= weight;
            if (r < 0) return Key(key);
        }
        return Key{};
    }

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<GameManager>& t);

private:
    bool IsTheHub() const { return instance.get() == this; }
};
