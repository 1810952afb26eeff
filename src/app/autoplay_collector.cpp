// The autoplay bot before the collector's offer, which may open as it enters
// the showroom: it reads the offer a moment and declines it, so the cars it
// came to see stay on their podiums (selling them is the level end's
// business). The panel takes every touch while it is open, so the walk
// waits for it.
#include "app/autoplay_bot.h"
#include "platform/world.h"

namespace {

constexpr const char* kPanel = "UI/CollectorPanel";
constexpr const char* kDecline = "UI/CollectorPanel/Box/NotBtn";
constexpr float kReadSeconds = 0.6f;

}  // namespace

bool AutoplayBot::PlayCollectorOffer(float* seen) {
    eng::GameObject* panel = world_.Find(kPanel);
    if (!panel || !panel->activeInHierarchy()) {
        *seen = 0;
        return false;
    }
    if (fingerDown_) Up();
    *seen += world_.time().deltaTime;
    if (*seen >= kReadSeconds && PressAt(kDecline)) {
        *seen = 0;
        collectorDeclined_ = true;
    }
    return true;
}
