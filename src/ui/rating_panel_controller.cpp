#include "ui/rating_panel_controller.h"

void StarButton::Start() {
    eng::Ref<StarButton> self(this);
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
