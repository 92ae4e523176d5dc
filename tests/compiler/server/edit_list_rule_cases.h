// The shared cases of the protocol's rule for a list of text edits
// (tests/data/lsp/edit_list_rule.json), read for the appliers of the tests and of the server: each
// case's text, its edits, and the text the list gives (none when the rule refuses the list).
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/server/provider/provider_test_support.h"
#include "support/json/json_mapping.h"
#include "support/json/lsp_core.h"

namespace testing_support {

struct EditListRuleCase {
    std::string name;
    std::string text;
    std::vector<support::JSON::LSP::TextEdit> edits;
    std::optional<std::string> result;
};

// Every case of the file; empty when it cannot be read (the caller fails on that).
inline std::vector<EditListRuleCase> editListRuleCases() {
    const auto member = [](const core::Var& value, const char* key) { return value.get(core::Var(key), false); };
    const auto items = [](const core::Var& value) {
        std::vector<core::Var> all;
        const core::List list = support::JSON::details::listOf(value);
        for (uint32_t i = 0; i < list.size(); ++i) all.push_back(list[int32_t(i)]);
        return all;
    };
    std::ifstream file(std::string(KESTRO_TEST_DATA_DIR) + "/lsp/edit_list_rule.json", std::ios::binary);
    if (!file) return {};
    std::stringstream content;
    content << file.rdbuf();
    std::vector<EditListRuleCase> cases;
    for (const core::Var& row : items(member(json(content.str()), "cases"))) {
        EditListRuleCase rule;
        rule.name = member(row, "name").toString().toStdString();
        rule.text = member(row, "text").toString().toStdString();
        for (const core::Var& edit : items(member(row, "edits"))) {
            const std::vector<core::Var> f = items(edit);
            if (f.size() != 5) return {};
            rule.edits.push_back({{{f[0].toUInt32(), f[1].toUInt32()}, {f[2].toUInt32(), f[3].toUInt32()}},
                                  f[4].toString()});
        }
        const core::Var result = member(row, "result");
        if (result.isString()) rule.result = result.toString().toStdString();
        cases.push_back(std::move(rule));
    }
    return cases;
}

}  // namespace testing_support
