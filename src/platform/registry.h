/*
 * Maps component type names to what is needed to build and drive them: a factory, an execution
 * order, and tables of callable operations and routines. Registering a type creates its record,
 * fills in the factory, links the base record and then hands a typed declarer to the type's own
 * Declare function, if it has one. The declarer wraps member function pointers in type-erased
 * callables, so later callers need only a Component reference, a name and an argument. Records are
 * found by name or by C++ type, and both routes lead to the same object.
 */
#pragma once
// The component registry: each component type is registered once by name,
// with its factory, its execution order, and the operations and routines that
// scene files and deferred calls may name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/call.h"
#include "platform/fields.h"
#include "platform/object.h"

namespace eng {

struct ComponentInfo {
    std::string name;
    int executionOrder = 0;  // lower runs first within a frame phase
    std::function<std::unique_ptr<Component>()> create;
    // The transparent std::less<> lets the map be searched with a string_view without building a
    // std::string first.
    std::map<std::string, std::function<void(Component&, const OpArg&)>, std::less<>> operations;
    std::map<std::string, std::function<Routine(Component&)>, std::less<>> routines;
    const ComponentInfo* base = nullptr;  // operations are inherited

    using OperationFn = std::function<void(Component&, const OpArg&)>;
    const OperationFn* FindOperation(std::string_view op) const;
    const std::function<Routine(Component&)>* FindRoutine(std::string_view name) const;
};

// Declares the operations of one component type. Used in a type's static
// Declare(ComponentType<T>&) function.
template <class T>
class ComponentType {
public:
    explicit ComponentType(ComponentInfo& info) : info_(info) {}
    ComponentType& Order(int order) { info_.executionOrder = order; return *this; }
    ComponentType& Op(const std::string& name, void (T::*method)()) {
        // The cast is unchecked, so the component passed in must really be a T or derive from it.
        // That is also why a derived type can run an operation found on its base record.
        info_.operations[name] = [method](Component& c, const OpArg&) { (static_cast<T&>(c).*method)(); };
        return *this;
    }
    ComponentType& Op(const std::string& name, void (T::*method)(int)) {
        info_.operations[name] = [method](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*method)(ArgAs<int>(a));
        };
        return *this;
    }
    ComponentType& Op(const std::string& name, void (T::*method)(float)) {
        info_.operations[name] = [method](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*method)(ArgAs<float>(a));
        };
        return *this;
    }
    ComponentType& Op(const std::string& name, void (T::*method)(bool)) {
        // The argument goes through int first, so a float of 0.5 truncates to 0 and arrives as
        // false, while 1.0 arrives as true.
        info_.operations[name] = [method](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*method)(ArgAs<int>(a) != 0);
        };
        return *this;
    }
    ComponentType& Op(const std::string& name, void (T::*method)(const std::string&)) {
        info_.operations[name] = [method](Component& c, const OpArg& a) {
            // An argument that holds no string is passed on as an empty string; numbers are not
            // turned into text.
            const std::string* s = std::get_if<std::string>(&a);
            (static_cast<T&>(c).*method)(s ? *s : std::string());
        };
        return *this;
    }
    // Inside this class the plain name Routine means this method, so the coroutine type has to be
    // written eng::Routine.
    ComponentType& Routine(const std::string& name, eng::Routine (T::*method)()) {
        info_.routines[name] = [method](Component& c) { return (static_cast<T&>(c).*method)(); };
        return *this;
    }

private:
    template <class N>
    static N ArgAs(const OpArg& a) {
        // Numbers convert either way: a float of 2.7 becomes 2 for an int method. An argument
        // holding neither int nor float gives zero.
        if (auto* i = std::get_if<int>(&a)) return static_cast<N>(*i);
        if (auto* f = std::get_if<float>(&a)) return static_cast<N>(*f);
        return N{};
    }
    ComponentInfo& info_;
};

// A Declare inherited from a base and taking ComponentType<Base>& does not satisfy this, as the
// two ComponentType instances are unrelated types. Such a type gets those operations through its
// base record instead.
template <class T>
concept DeclaresOperations = requires(ComponentType<T>& t) { T::Declare(t); };

class Registry {
public:
    static Registry& instance();

    // Registers T under its scene-file name. Base must be registered first
    // when T inherits operations from a registered component.
    template <class T, class Base = void>
    ComponentInfo& Register(const std::string& name) {
        auto& info = infos_[name];
        info.name = name;
        info.create = [] {
            std::unique_ptr<Component> c = std::make_unique<T>();
            PhasesOf<T>::Mark(*c);
            return c;
        };
        // The link is looked up once, here, so registering the base later does not fill it in.
        if constexpr (!std::is_void_v<Base>) info.base = Find(typeid(Base));
        if constexpr (DeclaresOperations<T>) {
            ComponentType<T> declarer(info);
            T::Declare(declarer);
        }
        byType_[std::type_index(typeid(T))] = &info;
        return info;
    }

    const ComponentInfo* Find(std::string_view name) const;
    const ComponentInfo* Find(const std::type_info& type) const;
    std::unique_ptr<Component> Create(std::string_view name) const;
    const std::map<std::string, ComponentInfo, std::less<>>& all() const { return infos_; }

private:
    std::map<std::string, ComponentInfo, std::less<>> infos_;
    // Points into infos_. Map nodes stay put when others are inserted, which keeps these pointers,
    // the base links and the references returned by Register valid.
    std::unordered_map<std::type_index, const ComponentInfo*> byType_;
};

}  // namespace eng
