#pragma once
#include "platform/object.h"

// Lives in the loader scene and only starts loading the main scene, the one
// that follows it in the build order.
class MainSceneLoader : public eng::Component {
public:
    void Start() override;
};
