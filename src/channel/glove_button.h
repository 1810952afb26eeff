#pragma once
// The video badge of one glove skin: for a glove not yet owned, its video
// button is shown exactly while the glove's video is ready (hidden with no
// network), and its video icons only while the channel's video-icon switch
// is on. Online it checks again every 10 s; an owned glove needs no check.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

class GloveButton : public eng::Component {
public:
    static constexpr float kCheckPeriod = 10.0f;

    int GloveId = 0;
    std::vector<int> ActivatedList{1, 0, 0, 0, 0, 0};  // ownership, refreshed from the store
    bool NotCheck = false;                            // runtime: owned, nothing to check
    float checkTime = 0;
    std::string adName = "skin_mfzs";
    eng::Ref<eng::GameObject> AdButton;                // the video button
    std::vector<eng::Ref<eng::GameObject>> CloseObj;   // its video icons

    void OnEnable() override;
    void Update() override;

    void VisitFields(eng::FieldVisitor& v) override;

private:
    bool Owned();
    void Check();
};
