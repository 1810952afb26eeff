#pragma once
// The video ring of a locked podium: standing in it until it fills asks for
// the "item_mfzs" rewarded video; a watched video opens the podium (when the
// podium may be opened by video). A failed or skipped video opens nothing;
// walking out and back in asks again.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
class Image;
}  // namespace eng

class UnlockableItem;

class UnlockableItemCollider : public eng::Component {
public:
    static constexpr const char* kVideoKey = "item_mfzs";

    std::string unlockAreaName;
    std::string currentMoneyPrefs;  // unlockAreaName + "current_money"; kept for the record only
    eng::Ref<eng::GameObject> fillObject;
    eng::Ref<eng::Image> fillImage;
    float fillTime = 1.5f;
    float filltimeSpent = 0;
    bool timerStarted = false;
    eng::Ref<UnlockableItem> linkedUnlockableItem;
    bool isRewarded = false;               // not used
    eng::Ref<eng::GameObject> VideoIcon;   // not used: the badge is found at its path

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

    void VisitFields(eng::FieldVisitor& v) override;
};
