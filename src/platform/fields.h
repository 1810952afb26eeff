#pragma once
// Editor fields. A component lists its fields once in VisitFields; the scene
// loader fills them from files, the validator checks them, the developer
// console shows them. Supported: numbers, bools, strings, vectors, colours,
// rotations (Euler degrees in files), handles to objects or components,
// templates, bound operations, nested structs and lists of any of these.
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/call.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/template.h"
#include "platform/vec.h"

namespace eng {

// How to find a handle's target on a game object named by a reference.
struct RefKind {
    const std::type_info* type;              // GameObject or a component type
    Object* (*resolve)(GameObject& target);  // null when the object lacks it
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    // A name of nullptr means "the current list element".
    virtual void Int(const char* name, int& v) = 0;
    virtual void Float(const char* name, float& v) = 0;
    virtual void Bool(const char* name, bool& v) = 0;
    virtual void String(const char* name, std::string& v) = 0;
    virtual void Vec2(const char* name, Vector2& v) = 0;
    virtual void Vec3(const char* name, Vector3& v) = 0;
    virtual void Rotation(const char* name, Quaternion& v) = 0;
    virtual void Colour(const char* name, Color& v) = 0;
    virtual void Reference(const char* name, RefBase& v, const RefKind& kind) = 0;
    virtual void TemplateAsset(const char* name, Template& v) = 0;
    virtual void Operation(const char* name, Call& v) = 0;
    // Lists: the visitor may change count (the loader sets it from the file);
    // the caller then resizes and visits each element with a null name.
    virtual bool BeginList(const char* name, size_t& count) = 0;
    virtual void EndList() = 0;
    virtual bool BeginStruct(const char* name) = 0;
    virtual void EndStruct() = 0;
};

template <class T>
concept VisitableStruct = requires(T& t, FieldVisitor& v) { t.Visit(v); };

template <class T>
const RefKind& RefKindOf() {
    static const RefKind kind{&typeid(T), [](GameObject& g) -> Object* {
                                  if constexpr (std::is_same_v<T, GameObject>) return &g;
                                  else return g.GetComponent<T>();
                              }};
    return kind;
}

inline void Field(FieldVisitor& v, const char* n, int& x) { v.Int(n, x); }
inline void Field(FieldVisitor& v, const char* n, float& x) { v.Float(n, x); }
inline void Field(FieldVisitor& v, const char* n, bool& x) { v.Bool(n, x); }
inline void Field(FieldVisitor& v, const char* n, std::string& x) { v.String(n, x); }
inline void Field(FieldVisitor& v, const char* n, Vector2& x) { v.Vec2(n, x); }
inline void Field(FieldVisitor& v, const char* n, Vector3& x) { v.Vec3(n, x); }
inline void Field(FieldVisitor& v, const char* n, Quaternion& x) { v.Rotation(n, x); }
inline void Field(FieldVisitor& v, const char* n, Color& x) { v.Colour(n, x); }
inline void Field(FieldVisitor& v, const char* n, Template& x) { v.TemplateAsset(n, x); }
inline void Field(FieldVisitor& v, const char* n, Call& x) { v.Operation(n, x); }
template <class E>
    requires std::is_enum_v<E>
void Field(FieldVisitor& v, const char* n, E& x) {
    int i = static_cast<int>(x);
    v.Int(n, i);
    x = static_cast<E>(i);
}
template <class T>
void Field(FieldVisitor& v, const char* n, Ref<T>& x) { v.Reference(n, x, RefKindOf<T>()); }
template <VisitableStruct T>
void Field(FieldVisitor& v, const char* n, T& x) {
    if (v.BeginStruct(n)) { x.Visit(v); v.EndStruct(); }
}
template <class T>
void Field(FieldVisitor& v, const char* n, std::vector<T>& list) {
    size_t count = list.size();
    if (!v.BeginList(n, count)) return;
    list.resize(count);
    for (auto& item : list) {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = item;
            Field(v, nullptr, b);
            item = b;
        } else {
            Field(v, nullptr, item);
        }
    }
    v.EndList();
}

// Collects breaches of the data rules that components declare.
class RuleChecker {
public:
    virtual ~RuleChecker() = default;
    virtual void Fail(std::string_view field, std::string_view message) = 0;
    void Require(bool ok, std::string_view field, std::string_view message) {
        if (!ok) Fail(field, message);
    }
    template <class List>
    void NotEmpty(const List& list, std::string_view field) {
        Require(!list.empty(), field, "must not be empty");
    }
    template <class List>
    void AtLeast(const List& list, size_t n, std::string_view field) {
        Require(list.size() >= n, field, "needs at least " + std::to_string(n) + " entries");
    }
};

}  // namespace eng
