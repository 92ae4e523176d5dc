// What the tests of the wireless classes read back of a class's codes: its own constants by name
// with their values, each checked to hold a variant of the one type all codes of the class have.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"
#include "core/var.h"

namespace wireless_codes {

// The class's own constants, by name; `type` is "uint32" or "int32".
inline std::map<std::string, int64_t> codesOf(const object_model::ClassPtr& c, const std::string& type) {
    const bool unsignedCodes = type == "uint32";
    std::map<std::string, int64_t> codes;
    for (const auto& [name, constant] : c->constants) {
        EXPECT_EQ(constant->getType(), class_facts::library().findType(type)) << name;
        EXPECT_EQ(constant->value.type(), unsignedCodes ? core::Var::UInt32 : core::Var::Int32) << name;
        codes.emplace(name, unsignedCodes ? int64_t(constant->value.toUInt32()) : int64_t(constant->value.toInt32()));
    }
    return codes;
}

// The names of the class's own constants that carry a text.
inline std::set<std::string> documentedCodes(const object_model::ClassPtr& c) {
    std::set<std::string> documented;
    for (const auto& [name, constant] : c->constants) {
        if (!constant->documentation.empty()) documented.insert(name);
    }
    return documented;
}

}  // namespace wireless_codes
