#include "platform/handle.h"

namespace eng {

std::vector<HandleTable::Slot>& HandleTable::slots() {
    static std::vector<Slot> s(1);  // slot 0 is the null handle
    return s;
}

std::vector<uint32_t>& HandleTable::freeList() {
    static std::vector<uint32_t> f;
    return f;
}

uint32_t HandleTable::Acquire(Object* obj) {
    auto& s = slots();
    auto& f = freeList();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[index].ptr = obj;
    return index;
}

void HandleTable::Release(uint32_t index) {
    auto& slot = slots()[index];
    slot.ptr = nullptr;
    // A new generation makes every handle to the old occupant read null.
    if (++slot.generation == 0) slot.generation = 1;
    freeList().push_back(index);
}

}  // namespace eng
