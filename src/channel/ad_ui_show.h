#pragma once
// Hides a video offer's parts when they cannot be used, each time it is
// enabled: offline the whole video button goes; online with the channel's
// video-icon switch off ("vlogo"), only the video icons go.
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

class ADUiShow : public eng::Component {
public:
    eng::Ref<eng::GameObject> AdButton;
    std::vector<eng::Ref<eng::GameObject>> CloseObj;  // the video icons

    void OnEnable() override;

    void VisitFields(eng::FieldVisitor& v) override {
        eng::Field(v, "AdButton", AdButton);
        eng::Field(v, "CloseObj", CloseObj);
    }
};
