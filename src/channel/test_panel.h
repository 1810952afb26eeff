#pragma once
// The testers' panel: a close button, a button that turns every video into
// an immediate reward (the channel facade's skip-video switch) and one that
// adds 100,000,000 money. The last two are development tools: they exist
// only in a development run (--dev); in any other run they are destroyed as
// the panel wakes, and the panel hides itself.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"

class TestPanel : public eng::Component {
public:
    static constexpr float kTestMoney = 100'000'000;

    eng::Ref<eng::Button> close;
    eng::Ref<eng::Button> SkipVideo;
    eng::Ref<eng::Button> AddMoney;

    void Awake() override;
    void Start() override;

    void VisitFields(eng::FieldVisitor& v) override;
};
