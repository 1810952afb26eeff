/*
 * Strips the panel down in ordinary runs and wires its buttons in development ones. Awake destroys
 * the two tool buttons and nulls their references, which is why Start checks each reference before
 * adding a listener.
 */
#include "channel/test_panel.h"

#include "ads_analytics/quil_console_controller.h"
#include "channel/ad.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"

void TestPanel::Awake() {
    if (QuilConsoleController::IsDevelopmentRun()) return;
    for (eng::Ref<eng::Button>* tool : {&SkipVideo, &AddMoney}) {
        if (eng::Button* b = tool->get()) world().Destroy(b->gameObject());
        *tool = nullptr;
    }
    gameObject()->SetActive(false);
}

void TestPanel::Start() {
    eng::Ref<TestPanel> self(this);
    // The listener holds a Ref and resolves it on each click, so a click that comes after the
    // panel is gone does nothing.
    if (eng::Button* b = close.get()) b->AddListener([self] {
        if (TestPanel* p = self.get()) p->gameObject()->SetActive(false);
    });
    if (eng::Button* b = SkipVideo.get()) b->AddListener([] { AD::isSkipVideo = true; });
    if (eng::Button* b = AddMoney.get()) b->AddListener([] {
        GameManager* hub = GameManager::instance.get();
        if (EconomyManager* economy = hub ? hub->economyManager.get() : nullptr)
            economy->SetGlobalMoney(economy->GlobalMoney() + kTestMoney);
    });
}

void TestPanel::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "close", close);
    eng::Field(v, "SkipVideo", SkipVideo);
    eng::Field(v, "AddMoney", AddMoney);
}
