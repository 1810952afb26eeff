#pragma once
// What the autoplay bot needs to know of the hall's video rings.
#include <optional>
#include <string>

#include "platform/vec.h"

namespace eng {
class World;
}  // namespace eng

namespace autoplay {

struct VideoRing {
    eng::Vector3 position;
    std::string name;  // the ring's area name, for the level line
    float fillTime = 0;
};

// The first ring, in a fixed order (furniture, the video podium, the special
// cars), whose unlock is still to come and that is shown now.
std::optional<VideoRing> NextVideoRing(eng::World& world);
// What the ring named `name` has come to: "unlocked", "still locked" or "n/2".
std::string VideoRingOutcome(eng::World& world, const std::string& name);

}  // namespace autoplay
