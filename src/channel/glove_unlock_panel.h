#pragma once
// The channel's glove offer on the start screen: the first glove the player
// does not own, given away for an "extra_mfzs" video.
//
// Each time the start-of-level buttons appear is an opportunity, except at a
// level list index that is a multiple of 5 or while the video is not ready
// (those move no counter). "startLevel" counts the opportunities; the offer
// comes at the second and then at every second one after it, counted by
// "interalLevel" from the third on. The decline button appears 2 s after the
// panel. Declining shows the "back" plaque.
#include <string>
#include <string_view>
#include <vector>

#include "channel/ad_data.h"
#include "platform/routine.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace eng {
template <class T>
class ComponentType;
}

class GloveUnlockPanel : public eng::Component {
public:
    static constexpr std::string_view kVideo = ADData::extra_mfzs;
    static constexpr std::string_view kDeclinePlaque = ADData::back;
    static constexpr const char* kStartLevelKey = "startLevel";
    static constexpr const char* kIntervalKey = "interalLevel";
    static constexpr const char* kOwnedKey = "GlovesActivated";
    static constexpr const char* kSelectedKey = "SelectedGlove";
    static constexpr float kDeclineDelaySeconds = 2;

    std::vector<int> ActivatedList;          // one per glove, 1 = owned
    std::vector<std::string> GloveIcons;     // the gloves' pictures, by glove
    eng::Ref<eng::Image> GloveImage;
    eng::Ref<eng::Button> VideoBuyBtn;
    eng::Ref<eng::Button> NotBtn;
    int gloveID = -1;                        // the glove offered; -1 = none

    // Counts an opportunity and offers a glove when the rules above allow.
    void ShowPanel();
    // Accept: the glove after the video.
    void videoUnlock();
    // Decline.
    void Not();

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<GloveUnlockPanel>& t);

    // The saved ownership flags laid over `list`: stored entries replace the
    // list's, entries past the stored length keep theirs, and a longer stored
    // array lengthens the list so that writing it back loses nothing.
    static void LoadOwned(std::vector<int>& list);

private:
    void Wire();
    void Granted();
    eng::Routine RevealDecline();
    bool wired_ = false;
};
