#pragma once
// The root component of a runner level object. Every level template carries
// one; when the level starts it tells the hub that a level is live. Gate
// population and the level-end camera arrive with the runner.
#include "platform/fields.h"
#include "platform/object.h"

class Level : public eng::Component {
public:
    void Start() override;
};
