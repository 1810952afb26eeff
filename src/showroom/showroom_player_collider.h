#pragma once
// The showroom character's trigger volume: standing on a podium offers the
// close-up view of its car, the exit area leaves the hall for the next
// level, and standing in a spend area sends a note of money into it every
// spendTime seconds while there is money (more than 0.5) and the area still
// needs some. The notes come from a pool made on creation.
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/template.h"

namespace eng {
template <class T>
class ComponentType;
}  // namespace eng

class CharMovement;
class Money;
class MoneyUnlockableCollider;
class ShowRoomItem;

class ShowroomPlayerCollider : public eng::Component {
public:
    static constexpr const char* kPodiumTag = "Podium";
    static constexpr const char* kEscapeTag = "ShowroomEscape";
    static constexpr const char* kSpendAreaTag = "SpendArea";
    static constexpr float kMinMoneyToSpend = 0.5f;
    static constexpr float kMaxNote = 1000;

    eng::Ref<ShowRoomItem> interactedShowroomItem;
    eng::Ref<MoneyUnlockableCollider> interactedUnlockable;
    float spendTime = 0.1f;
    float timeLeft = 0;
    eng::Ref<eng::GameObject> moneySpawnPoint;
    int poolCount = 8;
    eng::Template pooledObject;
    std::vector<eng::Ref<eng::GameObject>> pool;
    bool inSpendArea = false;
    eng::Ref<CharMovement> charMovement;

    // The pool holds at least as many notes as can fly at once (a flight
    // over spendTime, rounded up, and one more), whatever the editor says.
    int PoolSizeNeeded() const;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

    void SpendMoney();
    // A free (hidden) note moved to the spawn point and shown, or null when
    // every note is in flight.
    eng::GameObject* GetFromPool();
    void PoolObjects();

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<ShowroomPlayerCollider>& t);
};
