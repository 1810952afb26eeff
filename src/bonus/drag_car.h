#pragma once
// The player's car in the drag race: five gears, a rev cursor that climbs
// across the dial while the car accelerates toward the gear's top speed,
// and one shift button. Shifting with the cursor 25 to 55 degrees past the
// top of the dial is perfect ("完美!") and shortens the next gear's
// acceleration by 1 s; shifting anywhere else ("可惜！") lengthens it by 2 s.
// The engine's pitch follows the cursor.
//
// The component sits on the player's lane carrier, which it drives along
// the facing of the car placed on it.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "platform/vec.h"

namespace eng {
template <class T>
class ComponentType;
class AudioSource;
class Text;
}  // namespace eng

class Car;
class DragRaceController;

class DragCar : public eng::Component {
public:
    static constexpr int kGears = 5;
    static constexpr float kCursorRestZ = 80;     // the cursor at rest, left of the top
    static constexpr float kCursorTopZ = 280;     // the end of its climb, right of the top
    static constexpr float kCursorDropTime = 0.15f;
    static constexpr float kEngineVolume = 0.7f;
    static constexpr float kEngineFadeTime = 0.8f;

    // What a shift at a cursor angle earns.
    struct Verdict {
        bool perfect = false;
        float dropZ = 0;        // where the cursor falls back to
        float midPitch = 0;     // the engine pitch it falls back to
        float reachChange = 0;  // seconds added to the next gear's reach time
    };
    // The cursor's local z angle (any value, degrees) as the shift reads
    // it: a in (-360, 0], -280 at rest, -360 at the top, then 0 down to -80.
    static float MappedAngle(float z);
    // The verdict for a cursor at local z angle `z`:
    //   a below -55          "可惜！"  drop to 30, pitch 1.7, +2 s
    //   -55 to below -25     "完美!"   drop to 40, pitch 1.3, -1 s
    //   -25 to 0             "可惜！"  drop to 60, pitch 2.0, +2 s
    static Verdict VerdictFor(float z);
    static constexpr const char* kPerfectText = "完美!";
    static constexpr const char* kBadText = "可惜！";

    // ---- editor fields ----
    eng::Ref<DragRaceController> dragRaceControllerReference;
    std::vector<float> gearMaxSpeedList;   // top speed of each gear, five entries
    std::vector<float> gearReachTimeList;  // seconds to reach it, five entries above 1 s
    float maxRPM = 0;
    eng::Ref<eng::GameObject> rpmCursor;   // the dial's needle, turned about its local z
    eng::Ref<eng::Text> gearText;
    eng::Ref<eng::Text> speedText;
    eng::Ref<Car> assignedCarReference;
    eng::Ref<eng::AudioSource> engineAudioSource;
    float minPitch = 0.8f;
    float midPitch = 1.4f;
    float maxPitch = 2.4f;
    eng::Ref<eng::Text> flyingText;        // the shift verdict
    eng::Color badColor{1, 0.3f, 0.3f, 1};
    eng::Color perfectColor{0.3f, 1, 0.4f, 1};
    eng::Vector3 flyTextInitialPosition;

    // ---- runtime ----
    int currentGear = 0;          // 0 ... 4; the display shows currentGear + 1
    float currentRPM = 0;
    float currentSpeed = 0;       // world units a second
    float currentSpeedInMeterPerSecond = 0;
    float currentMaxSpeed = 0;    // the target of the running acceleration
    float currentReachTime = 0;   // its duration, and the cursor climb's
    eng::SequenceHandle cursorDownSequence;
    eng::SequenceHandle cursorUpSequence;
    eng::SequenceHandle flyTextSequence;
    eng::Vector3 targetRotation;              // the cursor's drop after a shift
    eng::Vector3 rpmTargetUp{0, 0, kCursorTopZ};
    bool moving = false;
    bool finishedRace = false;
    bool tutorialStarted = false;  // the shift hint was triggered

    void Start() override;
    void Update() override;
    void FixedUpdate() override;  // the shift hint, once the cursor passes the top

    void InitializeDragCarToDefaults();
    void StartEngine();
    void FadeOutEngine();
    void StartMovingCar();
    void StopCar();
    // Stops the running acceleration; the speed stays where it is.
    void StopAcceleration();
    // One gear up, judged by where the cursor stands (a sixth press does nothing).
    void GearUp();
    void RPMUp();
    void RPMDown();
    float ConvertMeterPerSecond() const { return currentSpeed / 3600; }
    // The world direction the car drives: the facing of a car placed on the carrier.
    eng::Vector3 DriveDirection() const;
    // The cursor's current local z angle.
    float CursorZ() const;

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<DragCar>& t);

private:
    void RestartAcceleration();
    void BuildVerdictSequence();

    eng::RoutineId acceleration_ = 0;
};
