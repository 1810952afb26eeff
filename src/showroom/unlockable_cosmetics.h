#pragma once
// A piece of furniture of the hall, locked (its silhouette) until unlocked by
// the "dj_mfzs" rewarded video its ring asks for, or, where the remote switch
// says so, by a free button shown while the character stands in the ring.
// The unlock is saved as "Cosmetics_" + unlockAreaName = 1.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"

namespace eng {
template <class T>
class ComponentType;
class Button;
class Image;
class ParticleSystem;
class SphereCollider;
}  // namespace eng

class UnlockableCosmetics : public eng::Component {
public:
    static constexpr const char* kVideoKey = "dj_mfzs";
    static constexpr float kPopSeconds = 0.8f;
    static inline const eng::Vector3 kOutOfReach{1000, 1000, 1000};

    std::string unlockAreaName;
    std::string prefsKey;  // "Cosmetics_" + unlockAreaName
    eng::Ref<eng::GameObject> fillObject;
    eng::Ref<eng::Image> fillImage;
    float fillTime = 1.5f;
    float filltimeSpent = 0;
    bool timerStarted = false;
    eng::Ref<eng::SphereCollider> interactionCollider;
    eng::Ref<eng::GameObject> silhouetteObject;
    eng::Ref<eng::GameObject> unlockedObject;
    eng::Ref<eng::Button> unlockButton;
    bool interactionCompleted = false;  // this visit to the ring asked for its video
    eng::Ref<eng::ParticleSystem> confettiParticle;
    bool unlockWithFill = true;  // video (true) or button (false); the remote switch overrides it

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

    // Unlocked in an earlier run: shown at once, the ring out of reach.
    void UnlockImmidiate();
    // Unlocks with a pop and saves it.
    void UnlockAfterReward();
    void UnlockButtonClicked();

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<UnlockableCosmetics>& t);

private:
    void MoveRingOutOfReach();
    void BindButton();
    void UnbindButton(bool hide);
};
