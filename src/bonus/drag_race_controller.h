#pragma once
// The drag race that ends a bonus level. The strip lives in the main scene
// and serves every race: the level's revealed car and its opponent (picked
// by the level end) are put on the two lane carriers, the start lights
// count down "3", "2", "1", "GO!", and the player shifts up through five
// gears against an opponent with one fixed acceleration. The first car
// through the finish wins half the car's worth (doubled by a video); a loss
// pays nothing. The next button returns to the keep-or-sell decision.
//
// The race's slow-motion shift hint (time scale 0.2) ends with the first
// gear-up press, with the race's result, and with any level load.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"

namespace eng {
template <class T>
class ComponentType;
class Button;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace eng

class Car;
class DragCar;
class DragRaceFinishCollider;
class EnemyDragCar;

class DragRaceController : public eng::Component {
public:
    static constexpr const char* kTutorialKey = "DragTutorialCompleted";
    static constexpr const char* kDoubleVideo = "double_mfzs";
    static constexpr float kHintTimeScale = 0.2f;
    static constexpr float kWinShare = 0.5f;  // of the car's worth
    // A race car's local Euler angles on its lane carrier; the carrier
    // drives along the car's facing.
    static constexpr eng::Vector3 kCarOnCarrierEuler{0, -90, 0};

    // ---- editor fields ----
    eng::Ref<eng::GameObject> enemyStartPosition;
    eng::Ref<eng::GameObject> playerStartPosition;
    eng::Ref<eng::GameObject> enemyCarParent;   // the opponent's lane carrier
    eng::Ref<eng::GameObject> playerCarParent;  // the player's lane carrier
    eng::Ref<eng::GameObject> finishTransform;
    eng::Ref<eng::GameObject> dragCameraReference;
    eng::Ref<eng::GameObject> dragCameraDefaultParent;
    eng::Vector3 dragCameraDefaultPosition;
    eng::Ref<eng::GameObject> dragTutorialHolder;  // the shift hint
    eng::Ref<eng::GameObject> rpmCanvas;           // the dial, gear and speed, gear-up button
    eng::Ref<eng::GameObject> raceEndCanvas;       // the result screen
    eng::Ref<eng::GameObject> youWinText;
    eng::Ref<eng::GameObject> youLoseText;
    eng::Ref<eng::Text> winMoneyText;
    eng::Ref<eng::Button> doubleRewardButton;
    eng::Ref<eng::Button> nextButton;
    eng::Ref<eng::Button> noThanksButton;
    eng::Ref<DragCar> playerCarReference;
    eng::Ref<EnemyDragCar> enemyCarReference;
    eng::Ref<eng::Text> countDownText;
    eng::Ref<eng::GameObject> redLightBlock;  // the start lights' covers
    eng::Ref<eng::GameObject> yellowLightBlock;
    eng::Ref<eng::GameObject> greenLightBlock;
    eng::Ref<eng::GameObject> roadSlider;     // the progress bar
    eng::Ref<eng::RectTransform> playerPin;
    eng::Ref<eng::RectTransform> enemyPin;
    float startPointX = 0;  // the pins' anchored x at the start
    float endPointX = 0;    // and at the finish
    eng::Ref<eng::ParticleSystem> winParticle;
    std::vector<eng::Ref<eng::GameObject>> opponentList;
    eng::Ref<DragRaceFinishCollider> finishColliderReference;
    eng::Ref<eng::Button> gearUpButton;
    eng::Ref<DragCar> selectedOpponent;

    // ---- runtime ----
    float pointDistance = 0;
    eng::Ref<Car> selectedPlayerCar;  // the revealed car, racing
    eng::Ref<Car> selectedEnemyCar;   // its opponent
    float winMoney = 0;
    float roadLength = 0;
    float playerDistanceToFinish = 0;
    float enemyDistanceToFinish = 0;
    bool isRacing = false;
    bool dragTutorialCompleted = false;

    void Start() override;
    void LateUpdate() override;  // the progress pins

    // ---- set-up (the UI's race view switch) ----
    void InitializeDragScene();
    void PlaceEnemyToPosition();
    // Puts the revealed car on the player's lane and starts the countdown.
    void PlacePlayerToPosition(eng::GameObject* playerCar);
    void DragRaceSceneReady();
    void ResetDragRace();
    void StartDragRace();

    // ---- the shift hint ----
    void ShowDragTutorial();
    void OnGearUpButtonClicked();

    // ---- results ----
    void WinCondition();
    void LoseCondition();
    void LateActivateWinCanvas();
    void LateActivateLoseCanvas();
    void LateActivateNoThanksButton();
    void OnRewardButtonClick();
    void OnRewarded();
    void OnNoThanksButtonClick();
    void LateActivateNextButton();
    void OnNextButtonClick();

    // ---- leaving ----
    void SetCameraToDefaultParentAndDeactivate();
    void DisableDragCamera();
    // Every level load: both race cars of the last race go, and a hint's
    // slow motion ends.
    void DisableCars();

    // The design event name + ":" + level tag + ":" + revealed car index,
    // valued at the player's worth.
    void RecordDragAnalytics(const std::string& initialString);
    // The pin's anchored x for a car `distance` from the finish.
    float PinX(float distance) const;

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<DragRaceController>& t);

private:
    eng::Routine CountDown();
    void SetPinsToStart();
    // The race camera stops following: it stays where it is, under its default parent.
    void DetachCamera();
    // The hint goes and time runs at its normal pace again.
    void EndSlowMotion();
    void StopBothCars();

    eng::RoutineId countDown_ = 0;
};
