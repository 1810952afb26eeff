/*
 * Runs the channel's start-up steps on waking, then watches for the network while the game is
 * offline. Awake publishes the instance and makes the first network check; Update repeats the
 * check on a timer until NetServe::isHaveNet is set. UsePingCePackage sets the skip switch at once
 * but leaves the money to a coroutine, because the hub may not exist yet.
 */
#include "channel/game_controller.h"

#include "channel/ad.h"
#include "channel/md.h"
#include "channel/md_data.h"
#include "channel/net_serve.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/scheduler.h"
#include "platform/world.h"

GameController* GameController::Instance() {
    if (GameController* c = instance_.get()) return c;
    if (eng::World* w = eng::World::current()) instance_ = w->FindObjectOfType<GameController>(true);
    return instance_.get();
}

void GameController::Awake() {
    instance_ = this;
    world().DontDestroyOnLoad(gameObject());
    MD::AddMd(MDData::Event_app_loading_show);
    world().time().targetFrameRate = kFrameRate;
    NetServe::IsHaveNet();
    // Whole-number division: 2400 / 1080 gives 2 and counts as tall, while 2159 / 1080 gives 1 and
    // does not.
    isFitScreen = eng::Screen::height() / eng::Screen::width() >= 2;
    if (isSuCaiPakage) AD::isSkipVideo = true;
}

void GameController::Update() {
    if (NetServe::isHaveNet) {
        // Cleared while online, so after a lost connection the full interval passes before the
        // next check.
        checkTime = 0;
        return;
    }
    checkTime += world().time().deltaTime;
    if (checkTime + eng::kStepTolerance >= kNetworkRecheckSeconds) {
        checkTime = 0;
        NetServe::IsHaveNet();
    }
}

void GameController::FitScreen(eng::Transform& transform) const {
    if (!isFitScreen) return;
    eng::Vector3 p = transform.localPosition();
    // The drop is relative to the current position, so a second call on the same transform moves
    // it another 80 units.
    p.y -= kFitScreenDrop;
    transform.SetLocalPosition(p);
}

void GameController::UsePingCePackage() {
    AD::isSkipVideo = true;
    StartCoroutine(GrantReviewMoney());
}

eng::Routine GameController::GrantReviewMoney() {
    co_await eng::WaitUntil{[] { return static_cast<bool>(GameManager::instance); }};
    GameManager* hub = GameManager::instance.get();
    EconomyManager* economy = hub ? hub->economyManager.get() : nullptr;
    if (!economy) co_return;
    // Money is a float: from a few coins the sum rounds to the billion
    // itself, so a later run of this routine (the channel setting runs at
    // every network check) grants again, once.
    const float money = economy->GlobalMoney();
    // From 500 million the balance becomes 1.5 billion, which is above the ceiling, so a later run
    // leaves it alone.
    if (money <= kReviewMoney) economy->SetGlobalMoney(money + kReviewMoney);
}

void GameController::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "isSuCaiPakage", isSuCaiPakage);
    eng::Field(v, "isFitMSG", isFitMSG);
}

void GameController::Declare(eng::ComponentType<GameController>& t) {
    t.Op("UsePingCePackage", &GameController::UsePingCePackage);
}
