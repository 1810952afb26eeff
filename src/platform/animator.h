#pragma once
// Animators: state machines of keyframed clips, authored as data on the
// component in the scene file.
//
//   {"type": "Animator", "defaultState": "Idle",
//    "states": [
//      {"name": "Idle", "duration": 1, "loop": true},
//      {"name": "Release", "duration": 0.5,
//       "tracks": [{"path": "Fingers/Index",
//                   "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0.2, 0]}],
//                   "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [-40, 0, 0]}],
//                   "scale":    [...]}],
//       "events": [{"time": 0.25, "call": {"ref": ".", "op": "Snap"}}]}],
//    "transitions": [
//      {"from": "Idle", "to": "Release", "trigger": "release"},
//      {"from": "Release", "to": "Idle", "atEnd": true},
//      {"from": "*", "to": "Walk", "bool": "Walk"},
//      {"from": "Walk", "to": "Idle", "bool": "Walk", "boolValue": false}]}
//
// A track animates the local position, rotation (Euler degrees, interpolated
// per angle) and scale of the object at `path` below the animator's object
// ("" or "." is the object itself); a property without keys is left alone.
// Sampling is linear between keys and holds the first and last key outside
// them. A looping state wraps; a state that does not loop holds its last
// pose, so at its end the animated objects sit at their last keys.
//
// Each frame, in the media service phase, an enabled animator on an active
// object: enters its default state if it has none yet, moves the state's
// time on (not in the frame the state was entered), fires the events it
// passed, takes at most one transition, and samples its current state.
// Transitions are tried in list order; one fires when all of its conditions
// hold: its trigger is set (the trigger is then used up), its bool has the
// given value, and with "atEnd" the state has played to its end. "from" is a
// state name, or "*" (or nothing) for any state. A transition into the state
// that is already playing needs a trigger, so a bool that stays true does not
// restart its state every frame. Triggers that no transition uses stay set
// until one does or ResetTrigger clears them.
//
// A disabled animator (or one on an inactive object) does not advance and
// keeps its state and pose; parameters may still be set.
#include <string>
#include <string_view>
#include <vector>

#include "platform/call.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/vec.h"

namespace eng {

template <class T>
class ComponentType;

struct AnimKey {
    float time = 0;
    Vector3 value;
    void Visit(FieldVisitor& v) {
        Field(v, "time", time);
        Field(v, "value", value);
    }
};

struct AnimTrack {
    std::string path;
    std::vector<AnimKey> position;
    std::vector<AnimKey> rotation;  // Euler degrees
    std::vector<AnimKey> scale;
    void Visit(FieldVisitor& v) {
        Field(v, "path", path);
        Field(v, "position", position);
        Field(v, "rotation", rotation);
        Field(v, "scale", scale);
    }
};

struct AnimEvent {
    float time = 0;
    Call call;
    void Visit(FieldVisitor& v) {
        Field(v, "time", time);
        Field(v, "call", call);
    }
};

struct AnimState {
    std::string name;
    float duration = 1;
    bool loop = false;
    float speed = 1;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;
    void Visit(FieldVisitor& v) {
        Field(v, "name", name);
        Field(v, "duration", duration);
        Field(v, "loop", loop);
        Field(v, "speed", speed);
        Field(v, "tracks", tracks);
        Field(v, "events", events);
    }
};

struct AnimTransition {
    std::string from;  // a state, or "*" / "" for any state
    std::string to;
    std::string trigger;
    std::string boolName;
    bool boolValue = true;
    bool atEnd = false;
    void Visit(FieldVisitor& v) {
        Field(v, "from", from);
        Field(v, "to", to);
        Field(v, "trigger", trigger);
        Field(v, "bool", boolName);
        Field(v, "boolValue", boolValue);
        Field(v, "atEnd", atEnd);
    }
};

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // Whether the trigger is set and not yet used up by a transition.
    bool GetTrigger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // false when never set

    // Switches to a state at its start; an unknown name is refused with a
    // warning.
    void Play(const std::string& stateName);
    // The state playing ("" before the first frame, or with no states).
    const std::string& currentStateName() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    // Seconds into the current state, and that over its duration (a looping
    // state counts its loops: 2.25 is a quarter into the third pass).
    float stateTime() const { return static_cast<float>(time_); }
    float normalizedTime() const;

    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    bool unscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool u) { unscaledTime_ = u; }

    const std::vector<AnimState>& states() const { return states_; }
    const std::vector<AnimTransition>& transitions() const { return transitions_; }
    // Replaces the controller data (code-built animators, tools).
    void SetController(std::vector<AnimState> states, std::vector<AnimTransition> transitions,
                       std::string defaultState = {});

    void VisitFields(FieldVisitor& v) override;
    void CheckRules(RuleChecker& r) const override;
    static void Declare(ComponentType<Animator>& t);

    // Moves every enabled animator of the world on by one frame.
    static void StepAll(World& world);

private:
    struct Param {
        std::string name;
        bool value = false;
    };
    int FindState(std::string_view name) const;
    void Enter(int state);
    void Step(double dt, uint64_t frame);
    void FireEvents(double from, double to, bool includeStart);
    bool TryTransition();
    void Sample();
    Transform* Target(size_t stateIndex, size_t trackIndex);
    static bool Has(const std::vector<Param>& list, std::string_view name);

    std::vector<AnimState> states_;
    std::vector<AnimTransition> transitions_;
    std::string defaultState_;
    float speed_ = 1;
    bool unscaledTime_ = false;

    std::vector<Param> triggers_;  // set ones only
    std::vector<Param> bools_;
    int current_ = -1;
    double time_ = 0;
    uint64_t enteredFrame_ = 0;
    bool enteredThisStep_ = false;
    uint64_t entries_ = 0;  // states entered so far; an event that switches state ends its pass
    // Targets per state and track, resolved on first use and again once gone.
    std::vector<std::vector<Ref<GameObject>>> targets_;
};

}  // namespace eng
