#pragma once
// Screen elements that make room on tall screens. The first three act on
// start and only when the start-up controller (GameController) says the
// screen is tall (isFitScreen) or that message panels may move (isFitMSG):
//   SetFitScreen             moves down by offset + ExtraOffset;
//   SetFitScreen_ScrollView  moves down by offset and grows shorter by as much;
//   SetFitMsg_Up             moves up by offset.
// SetFitScreen_Msg scales a message panel down on any screen taller than
// 9:16 landscape, on creation: by 1 - (height / width - 0.5625), never
// below 0.8, so every portrait screen gets 0.8.
#include "platform/fields.h"
#include "platform/object.h"

class SetFitScreen : public eng::Component {
public:
    float offset = 60;
    float ExtraOffset = 0;
    void Start() override;
    void VisitFields(eng::FieldVisitor& v) override {
        eng::Field(v, "offset", offset);
        eng::Field(v, "ExtraOffset", ExtraOffset);
    }
};

class SetFitScreen_ScrollView : public eng::Component {
public:
    float offset = 60;
    void Start() override;
    void VisitFields(eng::FieldVisitor& v) override { eng::Field(v, "offset", offset); }
};

class SetFitMsg_Up : public eng::Component {
public:
    float offset = 50;
    void Start() override;
    void VisitFields(eng::FieldVisitor& v) override { eng::Field(v, "offset", offset); }
};

class SetFitScreen_Msg : public eng::Component {
public:
    static constexpr float kWideRatio = 0.5625f;
    static constexpr float kMinScale = 0.8f;
    void Awake() override;
    // The factor for a screen of this height over width.
    static float ScaleFor(float ratio);
};
