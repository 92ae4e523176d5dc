// Typical language-server messages as values, shared by the benchmarks of the JSON reader and
// writer so that both measure the same message.
#pragma once

#include <cstdint>
#include <string>

#include "core/list.h"
#include "core/map.h"
#include "core/var.h"

namespace bench_messages {

// Builds a completion response from nested maps and lists: an outer message, a result inside it,
// and a list with one entry per requested item. position() supplies both ends of the range in each
// entry's text edit. The content depends on the item count alone, so equal counts give equal
// messages.
inline core::Map position(int64_t line, int64_t character) {
    core::Map map;
    map.set("line", core::Var(line));
    map.set("character", core::Var(character));
    return map;
}

inline core::Var completionMessage(int items) {
    core::List list;
    // A count of zero or less leaves the list empty, and the message around it is still complete.
    for (int i = 0; i < items; ++i) {
        const std::string name = "symbol_" + std::to_string(i);
        core::Map documentation;
        documentation.set("kind", core::Var("markdown"));
        // The newlines, quotes and tab in this text need escapes in JSON, so the escape handling
        // is measured too.
        documentation.set("value", core::Var("```kestro\nfunction " + name +
                                             "(value: int32, \"text\": string) -> bool\n```\nChecks the value.\t"));
        core::Map range;
        range.set("start", core::Var(position(41, 4)));
        range.set("end", core::Var(position(41, 9)));
        core::Map textEdit;
        textEdit.set("range", core::Var(range));
        textEdit.set("newText", core::Var(name));
        core::Map item;
        item.set("label", core::Var(name));
        item.set("kind", core::Var(int32_t(3)));
        item.set("detail", core::Var("function " + name + "(int32, string) -> bool"));
        item.set("documentation", core::Var(documentation));
        // The four zeros are a fixed prefix, not padding to a width: item 7 gives 00007 and item
        // 12 gives 000012.
        item.set("sortText", core::Var("0000" + std::to_string(i)));
        item.set("textEdit", core::Var(textEdit));
        item.set("deprecated", core::Var(false));
        list.append(core::Var(item));
    }
    core::Map result;
    result.set("isIncomplete", core::Var(false));
    result.set("items", core::Var(list));
    core::Map message;
    message.set("jsonrpc", core::Var("2.0"));
    message.set("id", core::Var(int32_t(17)));
    message.set("result", core::Var(result));
    return core::Var(message);
}

}  // namespace bench_messages
