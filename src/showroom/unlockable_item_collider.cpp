/*
 * Turns time spent in a podium's ring into a video request. Trigger events start and stop the
 * timer, Update advances it, and a completed fill opens the video. The reward goes to the linked
 * podium, which decides whether to open; this component saves nothing itself.
 */
#include "showroom/unlockable_item_collider.h"

#include "channel/ad.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "showroom/fill_ring.h"
#include "showroom/unlockable_item.h"

void UnlockableItemCollider::Awake() {
    currentMoneyPrefs = unlockAreaName + "current_money";
    fill_ring::ShowVideoBadge(*gameObject());
    fill_ring::SetFill(fillImage.get(), 0);
}

void UnlockableItemCollider::Update() {
    if (!fill_ring::Step(timerStarted, filltimeSpent, fillTime, fillImage.get())) return;
    // The podium may be gone by the time the video answers.
    eng::Ref<UnlockableItem> item = linkedUnlockableItem;
    // Captures the podium and not this ring, so the reward still reaches the podium if the ring is
    // gone by then.
    AD::OpenVideo(kVideoKey, [item] {
        if (UnlockableItem* i = item.get()) i->PlayerInteractionCompleted();
    });
}

void UnlockableItemCollider::OnTriggerEnter(eng::Collider* other) {
    // Other colliders are ignored, so only the character can start the timer.
    if (fill_ring::IsPlayer(other)) fill_ring::Enter(timerStarted, filltimeSpent);
}

void UnlockableItemCollider::OnTriggerExit(eng::Collider* other) {
    if (fill_ring::IsPlayer(other)) fill_ring::Exit(timerStarted, filltimeSpent, fillImage.get());
}

void UnlockableItemCollider::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "unlockAreaName", unlockAreaName);
    eng::Field(v, "fillObject", fillObject);
    eng::Field(v, "fillImage", fillImage);
    eng::Field(v, "fillTime", fillTime);
    eng::Field(v, "linkedUnlockableItem", linkedUnlockableItem);
    eng::Field(v, "isRewarded", isRewarded);
    eng::Field(v, "VideoIcon", VideoIcon);
}

