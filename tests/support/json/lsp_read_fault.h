// Reading a record and describing the one fault the reader reports, for the handshake record
// tests.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "common/param_name.h"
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

// One row of a reading table: a JSON text and what reading it gives.
struct ReadRow {
    std::string text;
    bool accepted;
    bool notFound;  // the fault is ValueNotFound (else InvalidValue)
    std::string path;
    std::string expected;
    std::string encountered;
};

inline ReadRow ok(std::string text) { return {std::move(text), true, false, "", "", ""}; }
inline ReadRow invalid(std::string text, std::string path, std::string expected, std::string encountered) {
    return {std::move(text), false, false, std::move(path), std::move(expected), std::move(encountered)};
}
inline ReadRow missing(std::string text, std::string path, std::string expected) {
    return {std::move(text), false, true, std::move(path), std::move(expected), ""};
}

// A row's test name: "ok" and the text's words for an accepted text, else the fault: "invalid",
// the key path and the type found ("invalid_textDocument_uri_null"), or "missing" and the key path.
// Rows with the same fault at the same place are numbered.
inline std::string readRowName(const ReadRow& row) {
    if (row.accepted) return "ok " + jsonWords(row.text);
    return (row.notFound ? "missing " : "invalid ") + jsonWords(row.path) +
           (row.encountered.empty() ? "" : " " + row.encountered);
}
inline auto readRowNames() { return RepeatsNumbered(NameBy(readRowName)); }

// Checks what the reader answered against the row: no fault, or the row's fault.
inline void expectReadOutcome(const std::optional<ReadFault>& fault, const ReadRow& row) {
    if (row.accepted) {
        EXPECT_FALSE(fault) << fault->path << " " << fault->expected;
        return;
    }
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->notFound, row.notFound);
    EXPECT_EQ(fault->path, row.path);
    EXPECT_EQ(fault->expected, row.expected);
    if (!row.notFound) {
        EXPECT_EQ(fault->encountered, row.encountered);
    }
}

// The name of the marker type of a required field: the expected type when it is missing.
inline std::string marker(const std::string& record, const std::string& key) {
    return "support::JSON::details::Element<support::JSON::details::LSP::" + record +
           "_Tag, support::JSON::LSP::" + key + ">";
}

}  // namespace testing_support
