/*
 * Hands the set-up fields of the prompt and its stars to a visitor, and gives each star's button a
 * listener when it starts.
 */
#include "ui/rating_panel_controller.h"

// Run-time state such as selectedStars and alreadyRated is not visited.
void RatingPanelController::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "ratingPanel", ratingPanel);
    eng::Field(v, "starContainer", starContainer);
    eng::Field(v, "stars", stars);
    eng::Field(v, "rateButton", rateButton);
    eng::Field(v, "laterButton", laterButton);
    eng::Field(v, "thankYouText", thankYouText);
    eng::Field(v, "closeButton", closeButton);
    eng::Field(v, "ratingLaunchFirstLevelDelay", ratingLaunchFirstLevelDelay);
    eng::Field(v, "ratingSessionFirstLevelDelay", ratingSessionFirstLevelDelay);
    eng::Field(v, "ratingLaterNextLevelDelay", ratingLaterNextLevelDelay);
}

void StarButton::Start() {
    eng::Ref<StarButton> self(this);
    // The listener holds a reference and checks it, as the star may be gone when pressed. Either
    // way the press changes nothing, and starCount is not read.
    if (eng::Button* b = starButton.get()) b->AddListener([self] {
        StarButton* star = self.get();
        if (!star || !star->ratingPanelController.get()) return;
    });
}

void StarButton::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "ratingPanelController", ratingPanelController);
    eng::Field(v, "starCount", starCount);
    eng::Field(v, "starButton", starButton);
}
