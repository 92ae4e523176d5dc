// Helpers of the record-layer tests: JSON text to values as the server reads it (JSON null
// becomes the null object), and an output that captures what the layer sends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/parse_json.h"
#include "support/json/json_mapping.h"
#include "support/json/messages.h"
#include "common/captured_output.h"

namespace testing_support {

inline core::Var json(const char* text) {
    return object::parseJson(core::String(text), core::Var(core::Var::ObjectRef()));
}

// Compact text of a value, as every outgoing message is written.
inline std::string text(const core::Var& value) { return support::JSON::toText(value).toStdString(); }

// Reads `source` as T and gives either "ok:" and the value written back, or the text of the
// error that reading reported.
template <typename T>
std::string readAs(const char* source) {
    try {
        T value{};
        support::JSON::fromJSON(value, json(source));
        return "ok:" + text(support::JSON::toJSON(value));
    } catch (const support::JSON::InvalidValue& error) {
        return support::JSON::errorText(error).toStdString();
    } catch (const support::JSON::ValueNotFound& error) {
        return support::JSON::errorText(error).toStdString();
    }
}

}  // namespace testing_support
