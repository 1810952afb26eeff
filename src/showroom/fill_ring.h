#pragma once
// The fill-ring timer every ring of the hall shares (spend areas, podium and
// special-car video rings, furniture, the segway). The character's
// "ShowroomPlayer" volume entering starts the timer from 0; each frame while
// started and not full, the time spent grows and the ring's picture shows
// the fraction; the frame on which it reaches the fill time fires the ring
// once; leaving clears the timer and the picture. Re-entering is the way to
// fire a ring again. The ring components keep the three values as their own
// fields; these functions are the one place that steps them.
namespace eng {
class Collider;
class GameObject;
class Image;
}  // namespace eng

namespace fill_ring {

inline constexpr const char* kPlayerTag = "ShowroomPlayer";
// The ring's video badge, relative to the ring object.
inline constexpr const char* kVideoIconPath = "Canvas/VideoIcon";

// Whether `other` is the character's trigger volume.
bool IsPlayer(const eng::Collider* other);
void Enter(bool& timerStarted, float& filltimeSpent);
void Exit(bool& timerStarted, float& filltimeSpent, eng::Image* fillImage);
// One frame of the timer; true on the frame the ring fills.
bool Step(bool timerStarted, float& filltimeSpent, float fillTime, eng::Image* fillImage);
void SetFill(eng::Image* fillImage, float amount);
// Shows the ring's video badge exactly when the channel's video-icon
// switch is on; a ring without a badge is left alone.
void ShowVideoBadge(eng::GameObject& ring);
// Hides the badge: what the ring offers is unlocked.
void HideVideoBadge(eng::GameObject& ring);

}  // namespace fill_ring
