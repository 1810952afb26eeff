#pragma once
// A closed part of the hall that opens from a level on: until the looping
// counter reaches blockageLiftLevel it shows "解锁关卡 " + the level number
// (lift level + 1) and blocks the way; once open it never closes again.
#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
class Collider;
class Text;
}  // namespace eng

class AreaBlocker : public eng::Component {
public:
    int blockageLiftLevel = 0;                  // looping counter from which it is open
    eng::Ref<eng::Collider> blockageObstacle;   // the volume that stops the character
    eng::Ref<eng::GameObject> blockageVisuals;
    eng::Ref<eng::Text> levelText;

    void Awake() override;

    void CheckLevelForLBlockage();
    void DisableBlockage();

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<AreaBlocker>& t);
};
