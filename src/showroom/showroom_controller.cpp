#include "showroom/showroom_controller.h"

void ShowroomController::CheckPodiumStatus() {}

void ShowroomController::GenerateShowroomCar(int carIndex, int colorIndex) {
    newCarModelIndex = carIndex;
    newCarColorIndex = colorIndex;
    newCarCandidate = std::to_string(carIndex) + ";" + std::to_string(colorIndex) + ";-1;-1;-1";
    alreadyHaveCar = false;
    showroomFull = false;
}
