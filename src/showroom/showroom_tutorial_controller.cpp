/*
 * Drives the tutorial by the player's own clicks: Awake hooks each step method to the button that
 * the step before it left enabled. No step number is kept, so the order rests on which buttons are
 * interactive. Each step shows its arrow and resets the locks, and EndTutorial opens every button,
 * saves the completion and takes the listeners off again.
 */
#include "showroom/showroom_tutorial_controller.h"

#include <initializer_list>

#include "core/pref_store.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace {

// Takes pointers so that a call can name its buttons in braces without copying the refs; buttons
// that are not assigned are skipped.
void Interactable(std::initializer_list<const eng::Ref<eng::Button>*> buttons, bool on) {
    for (const auto* b : buttons)
        if (eng::Button* button = b->get()) button->SetInteractable(on);
}

void Interactable(const std::vector<eng::Ref<eng::Button>>& buttons, bool on) {
    for (const auto& b : buttons)
        if (eng::Button* button = b.get()) button->SetInteractable(on);
}

}  // namespace

bool ShowroomTutorialController::Completed() { return PrefStore::GetInt(kCompletedKey) != 0; }

void ShowroomTutorialController::Awake() {
    // Comes before the completion test, so the arrows are hidden for a player who has already
    // finished too.
    DisableAllArrows();
    if (Completed()) return;
    // Each button starts the step after its own click: viewing the car starts step 1, which points
    // at selectRimButton, whose click starts step 2, and so on to closeButton.
    Listen(viewCarButton, &ShowroomTutorialController::StartTutorialStep1);
    Listen(selectRimButton, &ShowroomTutorialController::StartTutorialStep2);
    Listen(firstRimButton, &ShowroomTutorialController::StartTutorialStep3);
    Listen(backButton, &ShowroomTutorialController::StartTutorialStep4);
    Listen(closeButton, &ShowroomTutorialController::EndTutorial);
}

void ShowroomTutorialController::Listen(const eng::Ref<eng::Button>& button, void (ShowroomTutorialController::*step)()) {
    eng::Button* b = button.get();
    if (!b) return;
    // The callback holds a Ref instead of a bare this, so a click that comes after the component
    // is gone does nothing.
    const int id = b->AddListener([self = eng::Ref<ShowroomTutorialController>(this), step] {
        if (ShowroomTutorialController* t = self.get()) (t->*step)();
    });
    // The id is kept so that EndTutorial can remove exactly this listener and leave the button's
    // other ones in place.
    listeners_.push_back({button, id});
}

void ShowroomTutorialController::DisableAllArrows() {
    for (const auto* a : {&arrow1, &arrow2, &arrow3, &arrow4})
        if (eng::GameObject* arrow = a->get()) arrow->SetActive(false);
}

void ShowroomTutorialController::Show(const eng::Ref<eng::GameObject>& arrow) {
    DisableAllArrows();
    if (eng::GameObject* a = arrow.get()) a->SetActive(true);
}

void ShowroomTutorialController::StartTutorialStep1() {
    Show(arrow1);
    Interactable({&selectRimButton}, true);
    // sellButton is locked here alone; the later steps do not touch it, so it stays locked until
    // EndTutorial.
    Interactable({&selectSpoilerButton, &selectWindowButton, &closeButton, &backButton, &sellButton}, false);
}

void ShowroomTutorialController::StartTutorialStep2() {
    Show(arrow2);
    Interactable({&firstRimButton}, true);
    // Locking selectRimButton, whose click led here, keeps a second click from starting this step
    // again.
    Interactable({&selectRimButton, &selectSpoilerButton, &selectWindowButton, &closeButton, &backButton}, false);
    Interactable(otherRimButtons, false);
}

void ShowroomTutorialController::StartTutorialStep3() {
    Show(arrow3);
    Interactable({&backButton}, true);
    Interactable({&selectRimButton, &selectSpoilerButton, &selectWindowButton, &closeButton, &firstRimButton}, false);
    Interactable(otherRimButtons, false);
}

void ShowroomTutorialController::StartTutorialStep4() {
    Show(arrow4);
    Interactable({&closeButton}, true);
    // Repeats locks that earlier steps have set, so apart from sellButton the state does not
    // depend on them having run.
    Interactable({&selectRimButton, &selectSpoilerButton, &selectWindowButton, &backButton, &firstRimButton}, false);
    Interactable(otherRimButtons, false);
}

void ShowroomTutorialController::EndTutorial() {
    DisableAllArrows();
    Interactable({&firstRimButton, &selectRimButton, &selectSpoilerButton, &selectWindowButton, &closeButton, &backButton,
                  &viewCarButton, &sellButton},
                 true);
    Interactable(otherRimButtons, true);
    // Written at the end alone: a player who quits halfway begins again at step 1 after the next
    // Awake.
    PrefStore::SetInt(kCompletedKey, 1);
    // Completed is tested just in Awake, so without this removal the next click on viewCarButton
    // would start step 1 again in the same session.
    for (const Listener& l : listeners_)
        if (eng::Button* b = l.button.get()) b->RemoveListener(l.id);
    listeners_.clear();
}

void ShowroomTutorialController::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "viewCarButton", viewCarButton);
    eng::Field(v, "selectRimButton", selectRimButton);
    eng::Field(v, "firstRimButton", firstRimButton);
    eng::Field(v, "backButton", backButton);
    eng::Field(v, "closeButton", closeButton);
    eng::Field(v, "selectSpoilerButton", selectSpoilerButton);
    eng::Field(v, "selectWindowButton", selectWindowButton);
    eng::Field(v, "sellButton", sellButton);
    eng::Field(v, "otherRimButtons", otherRimButtons);
    eng::Field(v, "arrow1", arrow1);
    eng::Field(v, "arrow2", arrow2);
    eng::Field(v, "arrow3", arrow3);
    eng::Field(v, "arrow4", arrow4);
}

void ShowroomTutorialController::Declare(eng::ComponentType<ShowroomTutorialController>& t) {
    t.Op("StartTutorialStep1", &ShowroomTutorialController::StartTutorialStep1)
        .Op("StartTutorialStep2", &ShowroomTutorialController::StartTutorialStep2)
        .Op("StartTutorialStep3", &ShowroomTutorialController::StartTutorialStep3)
        .Op("StartTutorialStep4", &ShowroomTutorialController::StartTutorialStep4)
        .Op("EndTutorial", &ShowroomTutorialController::EndTutorial)
        .Op("DisableAllArrows", &ShowroomTutorialController::DisableAllArrows);
}
