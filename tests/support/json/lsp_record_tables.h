// Table tests of the per-method records: a params record read from rows of JSON texts, its
// params getter answering a whole message, and written records compared with a golden file and
// checked against the protocol's meta model.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/golden.h"
#include "support/json/json_test_support.h"
#include "support/json/lsp_read_fault.h"
#include "support/json/messages.h"
#include "support/json/meta_model.h"

namespace testing_support {

// Reads each row's text as P: accepted, or refused with the row's fault.
template <typename P>
class ParamsRead : public ::testing::TestWithParam<ReadRow> {
protected:
    void check() const {
        P out{};
        expectReadOutcome(readFault(json(GetParam().text.c_str()), out), GetParam());
    }
};

// What the params getter of P makes of a whole message: "ok", or the error code and text that
// the exchange would answer.
template <typename P>
std::string getterOutcome(const std::string& message, P* filled = nullptr) {
    support::JSON::Exchange exchange(json(message.c_str()));
    P params{};
    if (support::JSON::getParams(exchange, params)) {
        if (filled) *filled = params;
        return "ok";
    }
    return std::to_string(exchange.error().code) + " " + exchange.error().message.toStdString();
}

// One written value: its name (the golden section), the meta model type it must conform to (an
// array is checked element by element; JSON null only where the type is "null"), and how to
// build and write it.
struct WriteCase {
    std::string name;
    std::string type;
    std::function<core::Var()> write;
};

// Empty when `value` conforms to one of the types `types` names ("A|B"); the problems otherwise.
inline std::string checkOneOf(const core::Var& value, const std::string& types) {
    std::string problems;
    size_t start = 0;
    while (true) {
        const size_t bar = types.find('|', start);
        const std::string problem = metaModel().check(value, types.substr(start, bar - start));
        if (problem.empty()) return "";
        problems += problem + ";";
        if (bar == std::string::npos) return problems;
        start = bar + 1;
    }
}

// Empty when `value` conforms: a null value only to "null", a list element by element.
inline std::string checkWritten(const core::Var& value, const std::string& type) {
    if (value.isObject()) return type == "null" ? "" : "null written for " + type;
    if (type == "null") return "expected null";
    if (!value.isList()) return checkOneOf(value, type);
    const core::List list = support::JSON::details::listOf(value);
    for (uint32_t i = 0; i < list.size(); ++i) {
        const std::string problem = checkOneOf(list[int32_t(i)], type);
        if (!problem.empty()) return "[" + std::to_string(i) + "]" + problem;
    }
    return "";
}

// The compact text of the written value, one golden section per case, and its conformance.
class WrittenRecord : public ::testing::TestWithParam<WriteCase> {
protected:
    void check(const std::string& goldenFile) const {
        const core::Var written = GetParam().write();
        const std::string compact = text(written);
        expectGolden(goldenFile, compact + "\n");
        EXPECT_EQ(checkWritten(written, GetParam().type), "") << compact;
    }
};

}  // namespace testing_support
