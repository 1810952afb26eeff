#include "platform/registry.h"
#include "runner/cam_follower.h"
#include "runner/candy_burst.h"
#include "runner/exit_arrows_script.h"

namespace eng {

// The orbit camera (CameraRotateAround) is registered with the level's
// components, which add it to the level-end camera.
void RegisterRunnerCameraComponents() {
    auto& r = Registry::instance();
    r.Register<CamFollower>("CamFollower");
    r.Register<ExitArrowsScript>("ExitArrowsScript");
    r.Register<CandyBurst>("CandyBurst");
}

}  // namespace eng
