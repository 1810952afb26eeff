#pragma once
// The channel's glove offer on the start screen: the first glove not yet
// owned, given for the "extra_mfzs" video. It is offered when the
// start-of-level buttons appear, never at a level index that is a multiple
// of 5 and only while the video is ready; of those opportunities, the second
// and then every second one (fourth, sixth, ...) show it. The counters
// persist ("startLevel": opportunities so far; "interalLevel": those after
// the second). The decline button appears 2 s after the panel; declining
// shows the "back" plaque.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"

namespace eng {
template <class T>
class ComponentType;
class Button;
class Image;
}  // namespace eng

class GloveSelectionHandler;

class GloveUnlockPanel : public eng::Component {
public:
    static constexpr const char* kVideoKey = "extra_mfzs";
    static constexpr float kDeclineDelay = 2.0f;

    std::vector<int> ActivatedList;        // one flag per glove, 1 = owned
    std::vector<std::string> GloveIcons;   // the gloves' pictures
    std::vector<eng::Color> GloveIconColors;  // their tints (white where none is given)
    eng::Ref<eng::Image> GloveImage;
    eng::Ref<eng::Button> VideoBuyBtn;
    eng::Ref<eng::Button> NotBtn;
    int gloveID = -1;                      // runtime: the glove offered, -1 none
    eng::Ref<GloveSelectionHandler> gloveSelectionHandler;

    void Awake() override;
    // Offers a glove when the offer's rules allow one.
    void ShowPanel();
    void videoUnlock();
    void Not();
    void ShowNotButton();

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<GloveUnlockPanel>& t);

private:
    void Grant();
    bool bound_ = false;
};
