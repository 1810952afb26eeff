#pragma once
// The channel's collector offer: when the player enters the showroom, a
// collector offers to buy one of the hall's cars for a multiple of its price
// (2, 3, 5, 8 or 10 times, drawn by weight) after a "coin_mfzs" video.
//
// The offer needs the video ready, at least two kept cars, the level list
// index at 2 or more, and 90 s of network time since the last offer
// ("LastShowTime", saved in one invariant text form; older culture-formed
// text is still read, and text that reads neither way counts as long ago).
// The car shown is the car sold: the offer draws one of the roster's cars
// that stand on a podium and keeps that podium. A preview of the car turns
// under the panel's camera, drawn into a 256 x 256 picture.
//
// Declining shows the "level_up" plaque. A video that fails leaves the panel
// open with both buttons.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "channel/ad_data.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace eng {
template <class T>
class ComponentType;
}

class ShowRoomItem;

class CollectorPanel : public eng::Component {
public:
    static constexpr std::string_view kVideo = ADData::coin_mfzs;
    static constexpr std::string_view kDeclinePlaque = ADData::level_up;
    static constexpr const char* kLastShowKey = "LastShowTime";
    static constexpr double kSpacingSeconds = 90;
    static constexpr int kMinCars = 2;
    static constexpr int kMinLevelIndex = 2;
    static constexpr int kPictureSize = 256;
    static constexpr const char* kPictureName = "collector_preview";

    eng::Ref<eng::Button> VideoBuyBtn;
    eng::Ref<eng::Button> NotBtn;
    eng::Ref<eng::GameObject> CarModelParent;  // the preview car goes here; its parent holds the camera
    eng::Ref<eng::Text> sellText;
    eng::Ref<eng::Text> multipleText;
    eng::Ref<eng::RawImage> carImage;           // shows the preview camera's picture
    // Multiple -> weight, in draw order; filled with the offer's weights when empty.
    std::vector<std::pair<int, int>> MultipleWeight;

    // runtime
    eng::Ref<ShowRoomItem> curShowroomItem;  // the podium whose car is offered
    float sellPrice = 0;
    int multiple = 0;
    eng::Ref<eng::GameObject> car;  // the preview car

    // Offers a car of the hall when the rules above allow one.
    void ShowPanel();
    // Accept: the multiplied sale after the video.
    void videoUnlock();
    // Decline.
    void Not();

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<CollectorPanel>& t);

private:
    void Wire();
    void Sold();
    void Close();
    // Seconds from the saved last offer to now; a very large number when
    // there is none or it cannot be read.
    double SecondsSinceLastShow() const;
    eng::GameObject* CameraHolder() const;
    bool wired_ = false;
};
