#pragma once
// Pictures of play (--pictures DIR): a picture of each view the first time
// it is shown, taken once the view has settled (or as it was left, when
// that came sooner), named after the view in the order met
// ("03_level_end.png"). One process plays on through several
// levels, so the pictures show the game as it plays, not fresh starts.
//
// ShownView names what the screen shows now, read off the scene the way a
// player reads the screen: the topmost panel or screen that is up.
#include <map>
#include <set>
#include <string>

#include "platform/world.h"

// The name of the view on the screen: "start_screen", "running_level",
// "reveal", "level_end", "wheel", "sold", "after_keep", "race_offer",
// "bonus_offer", "collector_offer", "glove_offer", "car_close_up",
// "hall_walk", "settings", "exit_panel"; empty while nothing is loaded.
std::string ShownView(eng::World& world);

class ViewPictures final : public eng::Service {
public:
    ViewPictures(eng::World& world, std::string dir) : world_(world), dir_(std::move(dir)) {}
    void OnRender() override;

    // A view is pictured once it has been on the screen this long; one the
    // player leaves sooner keeps its last frame, if it was up this long.
    static constexpr float kSettleSeconds = 0.8f;
    static constexpr float kMinSeconds = 0.25f;
    static constexpr float kRunSeconds = 6.0f;
    static constexpr float kWalkSeconds = 2.0f;  // the hall is pictured on the way to a podium

private:
    eng::World& world_;
    std::string dir_;
    std::string view_;
    float shownFor_ = 0;
    std::set<std::string> taken_;             // pictured, or left after a picture was written
    std::map<std::string, size_t> numbers_;   // the order in which views were first written
};

// Adds the picture taker (and the engine's screenshot requests) to a world.
void InstallViewPictures(eng::World& world, const std::string& dir);
