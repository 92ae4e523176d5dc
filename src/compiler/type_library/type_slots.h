// The Type and class object of every built-in type name, made once per process before the first
// declaration runs: each class object starts with its name, its superclass and its type link,
// and the declarations fill it later. Aliases have no slot of their own.
#pragma once

#include <span>
#include <string_view>

#include "compiler/object_model/items.h"

namespace type_library {

struct TypeSlot {
    std::string_view name;
    object_model::TypePtr type;
};

// The 194 slots in registration order: void, the special, scalar and value types, baseobj, the
// removed classes, list and map, then the engine classes generation by generation, each after
// its superclass. Made on the first call.
std::span<const TypeSlot> typeSlots();
// The Type of a built-in type name; throws std::out_of_range for a name without slot.
const object_model::TypePtr& slotType(std::string_view name);
// The class object of a built-in type name.
object_model::ClassPtr slotClass(std::string_view name);

}  // namespace type_library
