#include "app/view_pictures.h"

#include <cstdio>
#include <filesystem>

#include "core/game_manager.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "runner/player_controller.h"
#include "showroom/char_movement.h"

namespace {

// Is the object at this path up: active, and not faded out by its groups
// or, for a graphic, by its colour?
bool Shown(eng::World& world, const char* path) {
    eng::GameObject* obj = world.Find(path);
    if (!obj) return false;
    if (eng::CanvasGroup::Effective(*obj).alpha < 0.5f) return false;
    const eng::Graphic* g = obj->GetComponent<eng::Graphic>();
    return !g || g->EffectiveAlpha() >= 0.5f;
}

// Panels and screens, topmost first: the first one up names the view.
struct View {
    const char* name;
    const char* paths[3];
};
constexpr View kViews[] = {
    {"settings", {"UI/SettingsCanvas/Box"}},
    {"exit_panel", {"UI/ExitPanel"}},
    {"bonus_offer", {"UI/BonusLevelPanel"}},
    {"collector_offer", {"UI/CollectorPanel"}},
    {"glove_offer", {"UI/GloveUnlockPanel"}},
    {"car_close_up", {"UI/ShowroomView/CustomizationCanvas"}},
    {"wheel", {"UI/LevelEnd/SpinWheelUI"}},
    {"race_offer", {"UI/LevelEnd/RaceCanvas/RaceButton"}},
    {"sold", {"UI/LevelEnd/SellScreenNextLevelButton"}},
    {"after_keep", {"UI/LevelEnd/WalkAroundCanvas/NextLevelButton"}},
    {"level_end",
     {"UI/LevelEnd/SellAndKeepCanvas/SellButton", "UI/LevelEnd/OnlySellCanvas/SellButton",
      "UI/LevelEnd/KeepAnywayCanvas/SellButton"}},
};

bool PressBegan() {
    for (int i = 0; i < eng::Input::touchCount(); ++i)
        if (eng::Input::GetTouch(i).phase == eng::TouchPhase::Began) return true;
    return false;
}

}  // namespace

std::string ShownView(eng::World& world) {
    for (const View& v : kViews)
        for (const char* path : v.paths)
            if (path && Shown(world, path)) return v.name;
    GameManager* hub = GameManager::instance.get();
    if (CharMovement* character = hub ? hub->showroomCharReference.get() : nullptr;
        character && character->movementEnabled)
        return "hall_walk";
    PlayerController* player = hub ? hub->playerControllerReference.get() : nullptr;
    if (!player) return "";
    if (player->gameEnded) return "reveal";
    return player->gameStarted ? "running_level" : "start_screen";
}

void ViewPictures::OnRender() {
    const std::string view = ShownView(world_);
    if (view != view_) {
        // A view left early keeps the last frame written of it.
        if (!view_.empty() && shownFor_ >= kMinSeconds) taken_.insert(view_);
        view_ = view;
        shownFor_ = 0;
    } else {
        shownFor_ += world_.time().unscaledDeltaTime;
    }
    // An ad over a paused game is not the view.
    if (view_.empty() || taken_.count(view_) || world_.paused()) return;
    // A press ends the view as it stood: the frame before it is its picture.
    // In the hall a finger on the screen is the walk's joystick, not a press.
    if (numbers_.count(view_) && view_ != "hall_walk" && PressBegan()) {
        taken_.insert(view_);
        return;
    }
    // Written again every frame until the view has settled, since the bot
    // may leave a view before that.
    char name[96];
    auto number = numbers_.try_emplace(view_, numbers_.size() + 1).first->second;
    std::snprintf(name, sizeof name, "%02zu_%s.png", number, view_.c_str());
    if (auto* shots = world_.GetService<eng::ScreenshotRequests>())
        shots->Request((std::filesystem::path(dir_) / name).string());
    // A run is pictured a few gates in.
    if (shownFor_ >= (view_ == "running_level" ? kRunSeconds : view_ == "hall_walk" ? kWalkSeconds : kSettleSeconds)) {
        taken_.insert(view_);
        eng::log::Info("pictured the " + view_);
    }
}

void InstallViewPictures(eng::World& world, const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) eng::log::Error("--pictures: cannot make " + dir + ": " + ec.message());
    if (!world.GetService<eng::ScreenshotRequests>()) world.AddService<eng::ScreenshotRequests>();
    if (!world.GetService<ViewPictures>()) world.AddService<ViewPictures>(world, dir);
}
