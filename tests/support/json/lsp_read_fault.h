// Reading a record and describing the one fault the reader reports, for the handshake record
// tests.
#pragma once

#include <optional>
#include <string>

#include "support/json/json_mapping.h"

namespace testing_support {

struct ReadFault {
    bool notFound = false;    // ValueNotFound rather than InvalidValue
    std::string path;         // the key path
    std::string expected;     // the expected type name
    std::string encountered;  // the dynamic type name of the offending value (InvalidValue only)
};

// Reads `value` into `out`; the fault when the reader refused it.
template <typename R>
std::optional<ReadFault> readFault(const core::Var& value, R& out) {
    try {
        support::JSON::fromJSON(out, value);
    } catch (const support::JSON::InvalidValue& error) {
        core::String encountered;
        error.value.dynamicTypeName(encountered, false);
        return ReadFault{false, error.keyPath.toStdString(), error.expected.toStdString(), encountered.toStdString()};
    } catch (const support::JSON::ValueNotFound& error) {
        return ReadFault{true, error.keyPath.toStdString(), error.expected.toStdString(), ""};
    }
    return std::nullopt;
}

// The name of the marker type of a required field: the expected type when it is missing.
inline std::string marker(const std::string& record, const std::string& key) {
    return "support::JSON::details::Element<support::JSON::details::LSP::" + record +
           "_Tag, support::JSON::LSP::" + key + ">";
}

}  // namespace testing_support
