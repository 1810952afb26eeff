#pragma once
// The parked segway's ring: filling it asks for the "dj_mfzs" rewarded video
// (or, where the remote switch says so, shows a free button), and the
// character rides the segway for the rest of this visit. Nothing is saved.
#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
class Button;
class Image;
class SphereCollider;
}  // namespace eng

class CharMovement;

class UnlockableSegway : public eng::Component {
public:
    static constexpr const char* kVideoKey = "dj_mfzs";

    eng::Ref<CharMovement> charMovement;
    eng::Ref<eng::Image> fillImage;
    float fillTime = 1.5f;
    float filltimeSpent = 0;
    bool timerStarted = false;
    eng::Ref<eng::SphereCollider> interactionCollider;
    eng::Ref<eng::Button> unlockButton;
    bool interactionCompleted = false;
    bool unlockWithFill = true;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

    // The character mounts the segway; the ring is reset for a later visit.
    void DriveAfterReward();
    void UnlockButtonClicked();

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<UnlockableSegway>& t);

private:
    void BindButton();
    void UnbindButton(bool hide);
};
