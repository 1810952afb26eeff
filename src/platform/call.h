#pragma once
// A bound operation: a component and the name of one of its declared
// operations, with an optional argument. Scene files use these for button
// listeners, path triggers and animation events, so no scene needs code.
#include <string>
#include <variant>

#include "platform/handle.h"

namespace eng {

class Component;

using OpArg = std::variant<std::monostate, int, float, std::string>;

struct Call {
    Ref<Component> target;
    std::string op;
    OpArg arg;

    // Runs the operation; false when the target is gone or has no such
    // operation.
    bool Invoke() const;
};

}  // namespace eng
