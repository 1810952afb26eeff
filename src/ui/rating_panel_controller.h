#pragma once
// The rating prompt, with its star buttons, reached through the hub. This
// game asks for no rating: every operation does nothing, and nothing calls
// them; the panel never shows.
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

class RatingPanelController : public eng::Component {
public:
    eng::Ref<eng::GameObject> ratingPanel;
    eng::Ref<eng::GameObject> starContainer;
    std::vector<eng::Ref<eng::GameObject>> stars;
    eng::Ref<eng::Button> rateButton;
    eng::Ref<eng::Button> laterButton;
    eng::Ref<eng::Text> thankYouText;
    eng::Ref<eng::Button> closeButton;
    int ratingLaunchFirstLevelDelay = 0;
    int ratingSessionFirstLevelDelay = 0;
    int ratingLaterNextLevelDelay = 0;
    int selectedStars = 0;
    bool gameLaunchedFirstTime = false;
    bool alreadyRated = false;
    int panelCallTime = 0;

    void CheckRatingPanelShouldBeActivated() {}
    void StarButtonClicked(int) {}
    void InitializeRatingPanel() {}
    void OnRateButtonClicked() {}
    void LateCallThanksUI() {}
    void OnLaterButtonClicked() {}
    void OnCloseButtonClicked() {}
    eng::Routine ReviewPanelRequest() { co_return; }

    void VisitFields(eng::FieldVisitor& v) override;
};

// One star of the rating prompt: its press only checks that it has a
// prompt to report to.
class StarButton : public eng::Component {
public:
    eng::Ref<RatingPanelController> ratingPanelController;
    int starCount = 0;
    eng::Ref<eng::Button> starButton;

    void Start() override;
    void VisitFields(eng::FieldVisitor& v) override;
};
