#include "showroom/showroom_controller.h"

void ShowroomController::CheckPodiumStatus() {}
