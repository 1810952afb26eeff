#pragma once
// A locked podium of the hall: shown as a silhouette, with its slot closed,
// until it is unlocked (by money in its spend area, a rewarded video in its
// ring, or keeping a car on it when the hall is full). The unlock is saved
// as "Object_" + id = 1 and never undone.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"

namespace eng {
template <class T>
class ComponentType;
class ParticleSystem;
}  // namespace eng

class ShowRoomItem;

class UnlockableItem : public eng::Component {
public:
    static constexpr float kPopSeconds = 0.8f;
    static inline const eng::Vector3 kOutOfReach{1000, 10000, 1000};

    std::string id;                              // saved as "Object_" + id = 1 once unlocked
    eng::Ref<eng::GameObject> unlockAreaReference;  // the spend area and ring
    bool openByReward = true;                    // a rewarded video may open it
    float unlockMoney = 0;
    float moneyCollected = 0;
    eng::Ref<eng::GameObject> unlockedObject;    // the podium shown once unlocked
    eng::Ref<eng::GameObject> silhouetteObject;  // the locked look
    eng::Ref<ShowRoomItem> linkedShowroomItem;   // the slot it opens
    eng::Ref<eng::ParticleSystem> confettiParticle;
    std::string uniquePrefsKey;
    std::string uniqueCurrentMoneyPrefsKey;

    // Gates the linked slot, and shows the podium at once when it was
    // unlocked before.
    void Awake() override;

    // Whether the saved flag is 1.
    bool GetUnlockedStatus();
    // Reveals the podium with a pop, saves the flag and opens the slot.
    void UnlockObject();
    // As unlocking, without the show: for a podium unlocked in an earlier run.
    void UnlockImmidiate();
    // A rewarded video in the ring completed.
    void PlayerInteractionCompleted();

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<UnlockableItem>& t);

private:
    void OpenSlot();
};
