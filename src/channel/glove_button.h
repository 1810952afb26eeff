#pragma once
// A locked glove's video button on the glove selection panel. Each time it
// is enabled it reads the saved ownership flags: for an owned glove it does
// nothing more. Otherwise the button object is shown exactly while its
// video is ready, checked on enabling and, while online, every 10 s of game
// time; offline the AdButton is hidden, and online with the channel's
// video-icon switch off the video icons (CloseObj) are hidden. A button
// that hid itself gets no updates until it is enabled again.
#include <string>
#include <vector>

#include "channel/ad_data.h"
#include "platform/fields.h"
#include "platform/object.h"

class GloveButton : public eng::Component {
public:
    static constexpr float kCheckSeconds = 10;

    int GloveId = 0;
    std::vector<int> ActivatedList{1, 0, 0, 0, 0, 0};
    bool NotCheck = false;  // the glove is owned: no checks
    float checkTime = 0;
    std::string adName{ADData::skin_mfzs};
    eng::Ref<eng::GameObject> AdButton;
    std::vector<eng::Ref<eng::GameObject>> CloseObj;  // the video icons

    void OnEnable() override;
    void Update() override;
    void Check();

    void VisitFields(eng::FieldVisitor& v) override;
};
