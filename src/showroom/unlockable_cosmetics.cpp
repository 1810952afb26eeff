/*
 * Runs one lockable piece of furniture from the character's step into its ring to the saved
 * unlock. Trigger events start and stop the ring's timer, and Update advances it. In video mode a
 * full ring requests the video, whose callback unlocks; in button mode the press unlocks. Both
 * paths end in UnlockAfterReward, which writes the flag that Awake reads at the next start. Awake
 * must run first, because it builds the key that the save uses.
 */
#include "showroom/unlockable_cosmetics.h"

#include "channel/ad.h"
#include "core/dvr.h"
#include "core/pref_store.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "showroom/fill_ring.h"
#include "showroom/unlock_save.h"

void UnlockableCosmetics::Awake() {
    fill_ring::ShowVideoBadge(*gameObject());
    fill_ring::SetFill(fillImage.get(), 0);
    if (eng::GameObject* s = silhouetteObject.get()) s->SetActive(true);
    if (eng::GameObject* u = unlockedObject.get()) u->SetActive(false);
    prefsKey = "Cosmetics_" + unlockAreaName;
    // The key has to be built before this read. A saved unlock replaces the locked look set just
    // above, so these steps cannot be swapped.
    if (unlock_save::ReadFlag(prefsKey)) UnlockImmidiate();
    unlockWithFill = DVR::IfInitialised(&DVR::FURNITURE_RV_ON, unlockWithFill);
    if (!unlockWithFill) BindButton();
}

// Shifts only the collider's centre, so the furniture itself does not move while its trigger
// leaves the character's path.
void UnlockableCosmetics::MoveRingOutOfReach() {
    if (eng::SphereCollider* c = interactionCollider.get()) c->center = kOutOfReach;
    if (eng::GameObject* f = fillObject.get()) f->SetActive(false);
    fill_ring::HideVideoBadge(*gameObject());
}

// Writes nothing to the store: Awake calls it when the flag is already 1. Calling it for a new
// unlock would show the piece for this run only.
void UnlockableCosmetics::UnlockImmidiate() {
    if (eng::GameObject* s = silhouetteObject.get()) s->SetActive(false);
    if (eng::GameObject* u = unlockedObject.get()) u->SetActive(true);
    MoveRingOutOfReach();
}

void UnlockableCosmetics::UnlockAfterReward() {
    if (eng::GameObject* s = silhouetteObject.get()) s->SetActive(false);
    if (eng::GameObject* u = unlockedObject.get()) {
        // A second unlock while the pop runs starts it over from nothing.
        eng::Tween::Kill(u->transform(), true);
        // Read before the scale is zeroed, since this is the size the pop grows back to. Killing
        // the old pop comes earlier still, or a half-grown scale could become the target.
        const eng::Vector3 scale = u->transform().localScale();
        u->transform().SetLocalScale({0, 0, 0});
        u->SetActive(true);
        eng::Tween::Scale(u->transform(), scale, kPopSeconds).SetEase(eng::Ease::OutBounce);
    }
    MoveRingOutOfReach();
    PrefStore::SetInt(prefsKey, 1);
    if (eng::ParticleSystem* confetti = confettiParticle.get()) confetti->Play();
}

// Unlocks with no video, then drops the listener so a further press does nothing until the button
// is bound again.
void UnlockableCosmetics::UnlockButtonClicked() {
    UnlockAfterReward();
    UnbindButton(true);
}

void UnlockableCosmetics::BindButton() {
    if (eng::Button* b = unlockButton.get()) {
        // Awake and each entry into the ring both bind. Without this clearing, the first visit
        // would leave two listeners and one press would unlock twice.
        b->RemoveAllListeners();
        b->AddListener([self = eng::Ref<UnlockableCosmetics>(this)] {
            if (UnlockableCosmetics* c = self.get()) c->UnlockButtonClicked();
        });
    }
}

void UnlockableCosmetics::UnbindButton(bool hide) {
    if (eng::Button* b = unlockButton.get()) {
        b->RemoveAllListeners();
        if (hide) b->gameObject()->SetActive(false);
    }
}

void UnlockableCosmetics::Update() {
    if (!fill_ring::Step(timerStarted, filltimeSpent, fillTime, fillImage.get())) return;
    // In button mode a full ring does nothing more; in video mode one visit makes one request.
    if (!unlockWithFill || interactionCompleted) return;
    // Set before the request goes out, so a later frame of the same visit cannot ask for a second
    // video.
    interactionCompleted = true;
    eng::Ref<UnlockableCosmetics> self(this);
    AD::OpenVideo(kVideoKey, [self] {
        if (UnlockableCosmetics* c = self.get()) c->UnlockAfterReward();
    });
}

void UnlockableCosmetics::OnTriggerEnter(eng::Collider* other) {
    if (!fill_ring::IsPlayer(other)) return;
    fill_ring::Enter(timerStarted, filltimeSpent);
    // Leaving the ring removed the listener, so it is bound anew before the button is shown.
    if (!unlockWithFill && unlockButton) {
        BindButton();
        unlockButton->gameObject()->SetActive(true);
    }
}

void UnlockableCosmetics::OnTriggerExit(eng::Collider* other) {
    if (!fill_ring::IsPlayer(other)) return;
    fill_ring::Exit(timerStarted, filltimeSpent, fillImage.get());
    // A failed or skipped video is asked for again on the next visit.
    interactionCompleted = false;
    if (!unlockWithFill) UnbindButton(true);
}

// The key, the timer state and interactionCompleted are left out: they are run-time values that
// start afresh.
void UnlockableCosmetics::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "unlockAreaName", unlockAreaName);
    eng::Field(v, "fillObject", fillObject);
    eng::Field(v, "fillImage", fillImage);
    eng::Field(v, "fillTime", fillTime);
    eng::Field(v, "interactionCollider", interactionCollider);
    eng::Field(v, "silhouetteObject", silhouetteObject);
    eng::Field(v, "unlockedObject", unlockedObject);
    eng::Field(v, "unlockButton", unlockButton);
    eng::Field(v, "confettiParticle", confettiParticle);
    eng::Field(v, "unlockWithFill", unlockWithFill);
}

void UnlockableCosmetics::CheckRules(eng::RuleChecker& r) const {
    // Pieces with empty names would share the key "Cosmetics_", so unlocking one would show them
    // all unlocked at the next start.
    r.Require(!unlockAreaName.empty(), "unlockAreaName", "must not be empty: the unlock is saved under it");
}

void UnlockableCosmetics::Declare(eng::ComponentType<UnlockableCosmetics>& t) {
    t.Op("UnlockImmidiate", &UnlockableCosmetics::UnlockImmidiate)
        .Op("UnlockAfterReward", &UnlockableCosmetics::UnlockAfterReward)
        .Op("UnlockButtonClicked", &UnlockableCosmetics::UnlockButtonClicked);
}
