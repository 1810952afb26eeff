/*
 * Looks up component types by scene name or C++ type, creates instances, and resolves operations
 * and routines by walking from a type to its bases. An unknown name or type gives null.
 */
#include "platform/registry.h"

namespace eng {

Registry& Registry::instance() {
    static Registry r;
    return r;
}

const ComponentInfo* Registry::Find(std::string_view name) const {
    auto it = infos_.find(name);
    return it == infos_.end() ? nullptr : &it->second;
}

// Matches the exact type only; a class derived from a registered one is not found through it.
const ComponentInfo* Registry::Find(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> Registry::Create(std::string_view name) const {
    const ComponentInfo* info = Find(name);
    if (!info) return nullptr;
    auto c = info->create();
    return c;
}

// The walk starts at the type itself, so its own operation hides a base's of the same name.
const ComponentInfo::OperationFn* ComponentInfo::FindOperation(std::string_view op) const {
    for (const ComponentInfo* i = this; i; i = i->base) {
        auto it = i->operations.find(op);
        if (it != i->operations.end()) return &it->second;
    }
    return nullptr;
}

const std::function<Routine(Component&)>* ComponentInfo::FindRoutine(std::string_view name) const {
    for (const ComponentInfo* i = this; i; i = i->base) {
        auto it = i->routines.find(name);
        if (it != i->routines.end()) return &it->second;
    }
    return nullptr;
}

}  // namespace eng
