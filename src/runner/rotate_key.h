#pragma once
// A chest key lying on the road (tagged "ChestKey"). It turns by one degree
// about its local vertical axis every frame (so 60 degrees a second at 60
// frames a second) and reports "ChestKeyShown:<level tag>" when it starts.
#include "platform/object.h"

class RotateKey : public eng::Component {
public:
    static constexpr float kDegreesPerFrame = 1;

    void Start() override;
    void Update() override;
};
