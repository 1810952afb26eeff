#pragma once
// Generational handles. Every engine object takes a slot in one table; a
// handle remembers the slot and its generation, so a handle to a destroyed
// object reads as null instead of dangling.
#include <cstdint>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace eng {

class Object;

class HandleTable {
public:
    struct Slot {
        Object* ptr = nullptr;
        uint32_t generation = 1;
    };
    static uint32_t Acquire(Object* obj);
    static void Release(uint32_t index);
    static Object* Resolve(uint32_t index, uint32_t generation) {
        auto& s = slots();
        if (index == 0 || index >= s.size()) return nullptr;
        const Slot& slot = s[index];
        return slot.generation == generation ? slot.ptr : nullptr;
    }
    static uint32_t Generation(uint32_t index) { return slots()[index].generation; }

private:
    static std::vector<Slot>& slots();
    static std::vector<uint32_t>& freeList();
};

// Base of everything a handle can point at (game objects and components).
class Object {
public:
    Object() : handleIndex_(HandleTable::Acquire(this)), handleGeneration_(HandleTable::Generation(handleIndex_)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        if (handleIndex_) HandleTable::Release(handleIndex_);
    }

    uint32_t handleIndex() const { return handleIndex_; }
    uint32_t handleGeneration() const { return handleGeneration_; }
    // Makes every handle to this object read null from now on, before the
    // object itself is freed (the world frees destroyed objects in batches).
    void ReleaseHandle() {
        if (!handleIndex_) return;
        HandleTable::Release(handleIndex_);
        handleIndex_ = 0;
        handleGeneration_ = 0;
    }

private:
    uint32_t handleIndex_;
    uint32_t handleGeneration_;
};

// Untyped handle; Ref<T> adds the type.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* obj) {
        if (obj) { index_ = obj->handleIndex(); generation_ = obj->handleGeneration(); }
    }
    Object* GetObject() const { return HandleTable::Resolve(index_, generation_); }
    void Reset() { index_ = 0; generation_ = 0; }
    bool operator==(const RefBase& o) const { return index_ == o.index_ && generation_ == o.generation_; }

protected:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* obj) : RefBase(obj) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : RefBase(other.get()) {}

    // The pointee, or null once it has been destroyed.
    T* get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return RefBase::operator==(o); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    Ref& operator=(const T* obj) { *this = Ref(obj); return *this; }
};

}  // namespace eng
