#pragma once
// Picks the preview clip of the bonus offer: the clips come in list order,
// one per offer, starting from the first at every start of the game.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/video.h"

class RandomVideoSelector : public eng::Component {
public:
    std::vector<std::string> videoList;   // clip names
    eng::Ref<eng::VideoPlayer> videoPlayer;
    int selectedVideoIndex = 0;           // runtime: the next clip to give

    // Gives the player the next clip of the list, then moves on (back to the
    // first after the last).
    void SelectRandomVideo();

    void VisitFields(eng::FieldVisitor& v) override {
        eng::Field(v, "videoList", videoList);
        eng::Field(v, "videoPlayer", videoPlayer);
    }
    void CheckRules(eng::RuleChecker& r) const override { r.NotEmpty(videoList, "videoList"); }
};
