// The autoplay bot and the parts tutorial of its first close-up view: it
// presses the control the shown arrow points at (the rim list, the first
// rim, back, close), as a player following the arrows would.
#include <utility>

#include "app/autoplay_bot.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "showroom/showroom_tutorial_controller.h"

namespace {
constexpr float kReadArrowSeconds = 0.5f;  // a player's glance at an arrow before pressing
}  // namespace

bool AutoplayBot::PlayShowroomTutorial(bool* closed) {
    ShowroomTutorialController* t = world_.FindObjectOfType<ShowroomTutorialController>();
    if (!t) return false;
    const std::pair<const eng::Ref<eng::GameObject>*, const eng::Ref<eng::Button>*> steps[] = {
        {&t->arrow1, &t->selectRimButton},
        {&t->arrow2, &t->firstRimButton},
        {&t->arrow3, &t->backButton},
        {&t->arrow4, &t->closeButton},
    };
    for (const auto& [arrow, button] : steps) {
        if (!*arrow || !(*arrow)->activeInHierarchy()) continue;
        tutorialArrowSeen_ += world_.time().unscaledDeltaTime;
        if (tutorialArrowSeen_ >= kReadArrowSeconds && *button && PressAt((*button)->gameObject()->Path().c_str())) {
            tutorialArrowSeen_ = 0;
            if (button == &t->closeButton) *closed = true;
        }
        return true;
    }
    return false;
}
