#pragma once
// Something of the hall bought with money or a video (a podium, furniture).
#include <string>

#include "platform/object.h"

class ShowRoomItem;

class UnlockableItem : public eng::Component {
public:
    std::string id;                          // saved as "Object_" + id = 1 once unlocked
    eng::Ref<ShowRoomItem> linkedShowroomItem; // the slot a podium opens

    // Reveals the item and saves it as unlocked.
    void UnlockObject() {}
};
