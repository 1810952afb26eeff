// The autoplay bot before the glove offer that may cover the start screen:
// it reads it and declines once the decline button shows (it comes a moment
// later), as a player keeping the gloves they have would.
#include "app/autoplay_bot.h"
#include "platform/world.h"

namespace {

constexpr const char* kPanel = "UI/GloveUnlockPanel";
constexpr const char* kDecline = "UI/GloveUnlockPanel/Box/NotBtn";
constexpr float kReadSeconds = 0.6f;

}  // namespace

bool AutoplayBot::PlayGloveOffer() {
    eng::GameObject* panel = world_.Find(kPanel);
    if (!panel || !panel->activeInHierarchy()) {
        gloveSeen_ = 0;
        return false;
    }
    gloveSeen_ += world_.time().deltaTime;
    eng::Vector2 at;
    if (gloveSeen_ >= kReadSeconds && Pressable(kDecline, &at)) {
        Down(at);
        pressing_ = true;
        gloveSeen_ = 0;
    }
    return true;
}
