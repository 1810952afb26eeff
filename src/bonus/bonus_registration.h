#pragma once
// Registers the bonus rounds' parts: the race cars and the finish line of
// the drag race, and the chest room's chests. The race's controller is
// registered with the managers and the room with the level end, whose
// orders they need.
namespace eng {
void RegisterBonusComponents();
}
