/*
 * Offers a ride on the segway through a ring that works by video or by button. Trigger events
 * drive the timer, Update requests the video when the ring is full, and both the video's callback
 * and the button end in DriveAfterReward. As nothing is saved and the ring stays in place, the
 * ride can be earned again.
 */
#include "showroom/unlockable_segway.h"

#include "channel/ad.h"
#include "core/dvr.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "showroom/char_movement.h"
#include "showroom/fill_ring.h"

void UnlockableSegway::Awake() {
    fill_ring::ShowVideoBadge(*gameObject());
    fill_ring::SetFill(fillImage.get(), 0);
    unlockWithFill = DVR::IfInitialised(&DVR::SEGWAY_RV_ON, unlockWithFill);
    if (!unlockWithFill) BindButton();
}

void UnlockableSegway::DriveAfterReward() {
    if (CharMovement* c = charMovement.get()) c->RewardedSegway();
    // The same reset as walking out, needed because the character may still be standing in the
    // ring when the reward arrives.
    fill_ring::Exit(timerStarted, filltimeSpent, fillImage.get());
    // Lets the next completed fill ask for a video again.
    interactionCompleted = false;
}

void UnlockableSegway::UnlockButtonClicked() {
    DriveAfterReward();
    UnbindButton(true);
}

void UnlockableSegway::BindButton() {
    if (eng::Button* b = unlockButton.get()) {
        // Awake and each entry both bind; clearing first keeps one press from starting the ride
        // twice.
        b->RemoveAllListeners();
        b->AddListener([self = eng::Ref<UnlockableSegway>(this)] {
            // The button may outlive this component, so the reference is checked at the press.
            if (UnlockableSegway* s = self.get()) s->UnlockButtonClicked();
        });
    }
}

void UnlockableSegway::UnbindButton(bool hide) {
    if (eng::Button* b = unlockButton.get()) {
        b->RemoveAllListeners();
        if (hide) b->gameObject()->SetActive(false);
    }
}

void UnlockableSegway::Update() {
    if (!fill_ring::Step(timerStarted, filltimeSpent, fillTime, fillImage.get())) return;
    if (!unlockWithFill || interactionCompleted) return;
    // Marks the visit as used before asking, so it makes no second request while the video is
    // open.
    interactionCompleted = true;
    AD::OpenVideo(kVideoKey, [self = eng::Ref<UnlockableSegway>(this)] {
        if (UnlockableSegway* s = self.get()) s->DriveAfterReward();
    });
}

void UnlockableSegway::OnTriggerEnter(eng::Collider* other) {
    if (!fill_ring::IsPlayer(other)) return;
    fill_ring::Enter(timerStarted, filltimeSpent);
    if (!unlockWithFill && unlockButton) {
        BindButton();
        unlockButton->gameObject()->SetActive(true);
    }
}

void UnlockableSegway::OnTriggerExit(eng::Collider* other) {
    if (!fill_ring::IsPlayer(other)) return;
    fill_ring::Exit(timerStarted, filltimeSpent, fillImage.get());
    // Without this, a failed or skipped video would block requests on later visits.
    interactionCompleted = false;
    if (!unlockWithFill) UnbindButton(true);
}

void UnlockableSegway::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "charMovement", charMovement);
    eng::Field(v, "fillImage", fillImage);
    eng::Field(v, "fillTime", fillTime);
    eng::Field(v, "interactionCollider", interactionCollider);
    eng::Field(v, "unlockButton", unlockButton);
    eng::Field(v, "unlockWithFill", unlockWithFill);
}

void UnlockableSegway::Declare(eng::ComponentType<UnlockableSegway>& t) {
    t.Op("DriveAfterReward", &UnlockableSegway::DriveAfterReward).Op("UnlockButtonClicked", &UnlockableSegway::UnlockButtonClicked);
}
