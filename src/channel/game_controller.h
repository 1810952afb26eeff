#pragma once
// The start-up controller: the first object of the loader scene, kept for
// the whole run. On creation it reports "app_loading_show", sets the frame
// rate, checks the network (which sets the channel flags and reads the
// channel's switches and configuration file), notes whether the screen is
// tall (at least twice as high as wide) and, in a material build, turns on
// the skip-video switch. While offline it looks for the network every 15 s.
// It hosts NetServe's stepped routines.
#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
}

class GameController : public eng::Component {
public:
    static constexpr int kFrameRate = 60;
    static constexpr double kNetworkRecheckSeconds = 15;
    static constexpr float kFitScreenDrop = 80;   // canvas units a tall screen moves fitted UI down
    static constexpr float kReviewMoney = 1e9f;  // the review package's grant, and its ceiling

    // The scene's controller, looked up on first use and cached; null when
    // there is none.
    static GameController* Instance();

    bool isFitScreen = false;    // height / width, in whole numbers, is 2 or more
    bool isFitMSG = true;        // message panels may move for tall screens
    bool isSuCaiPakage = false;  // a material build: every video is skipped
    double checkTime = 0;        // seconds offline since the last network check

    void Awake() override;
    void Update() override;

    // Moves the transform 80 units down on a tall screen.
    void FitScreen(eng::Transform& transform) const;
    // The review package ("common" channel): videos are skipped, and once the
    // hub exists the money is raised by a billion unless it is above that.
    void UsePingCePackage();

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<GameController>& t);

private:
    eng::Routine GrantReviewMoney();
    static inline eng::Ref<GameController> instance_;
};
