// The messages read that wait for their dispatch: which changes a later whole text replaces.
#include "compiler/server/read_backlog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/parse_json.h"

namespace {

using compiler::ReadBacklog;

// A didChange of `uri` at `version` with the JSON of its content changes.
std::string changeText(const std::string& uri, int version, const std::string& changes) {
    return R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" + uri +
           R"(","version":)" + std::to_string(version) + R"(},"contentChanges":)" + changes + "}}";
}
std::string whole(const std::string& uri, int version) {
    return changeText(uri, version, R"([{"text":"text )" + std::to_string(version) + R"("}])");
}
std::string ranged(const std::string& uri, int version) {
    return changeText(uri, version,
                      R"([{"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":1}},"text":"x"}])");
}

core::Var parsed(const std::string& text) {
    return object::parseJson(core::String(text), core::Var(core::Var::ObjectRef()));
}

// Adds a message as the reader does.
size_t add(ReadBacklog& backlog, const std::string& text, bool lastOfItsReader = true) {
    const core::Var message = parsed(text);
    return backlog.add({message, core::String(), lastOfItsReader}, compiler::changeOf(message));
}

// Adds the messages in order, then takes them all: for each, whether it was dropped.
std::vector<bool> droppedOf(const std::vector<std::string>& messages) {
    ReadBacklog backlog;
    for (const std::string& message : messages) add(backlog, message);
    std::vector<bool> dropped;
    while (backlog.size() != 0) dropped.push_back(backlog.take().dropped);
    return dropped;
}

const std::string kA = "file:///p/a.k";
const std::string kB = "file:///p/b.k";

TEST(ReadBacklog, AWholeTextDropsTheChangesOfItsDocumentBeforeIt) {
    // Two documents: each whole text drops what came before it of its own document, a ranged
    // change after a whole text stays (it applies to that text), and so does the last whole text.
    EXPECT_EQ(droppedOf({ranged(kA, 2), whole(kB, 2), whole(kA, 3), ranged(kA, 4), ranged(kB, 3), whole(kB, 4),
                         ranged(kB, 5)}),
              (std::vector<bool>{true, true, false, false, true, false, false}));
    // A ranged change replaces nothing.
    EXPECT_EQ(droppedOf({whole(kA, 2), ranged(kA, 3), ranged(kA, 4)}), (std::vector<bool>{false, false, false}));
    // Only the document of the same URI as written.
    EXPECT_EQ(droppedOf({whole("file:///p/A.k", 2), whole(kA, 3)}), (std::vector<bool>{false, false}));
}

TEST(ReadBacklog, AnyOtherMessageKeepsTheChangesBeforeIt) {
    const std::string hover =
        R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":{"textDocument":{"uri":")" + kA +
        R"("},"position":{"line":0,"character":0}}})";
    const std::string close =
        R"({"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":")" + kB + R"("}}})";
    const std::string answer = R"({"jsonrpc":"2.0","id":"server-1","result":null})";
    for (const std::string& between : {hover, close, answer})
        EXPECT_EQ(droppedOf({whole(kA, 2), between, whole(kA, 3), whole(kA, 4)}),
                  (std::vector<bool>{false, false, true, false}))
            << between;
}

TEST(ReadBacklog, AChangeThatIsNotOnlyWholeTextsOrThatTheDispatchDropsReplacesNothing) {
    const std::string mixed = changeText(
        kA, 3, R"([{"text":"all"},{"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":0}},"text":"x"}])");
    const std::string noVersion =
        R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" + kA +
        R"("},"contentChanges":[{"text":"all"}]}})";
    const std::string noChanges = changeText(kA, 3, "[]");
    const std::string textNumber = changeText(kA, 3, R"([{"text":5}])");
    // A request of that method is no change: it is answered, not taken.
    const std::string request =
        R"({"jsonrpc":"2.0","id":3,"method":"textDocument/didChange","params":{"textDocument":{"uri":")" + kA +
        R"(","version":3},"contentChanges":[{"text":"all"}]}})";
    const std::string wrongProtocol = R"({"jsonrpc":"1.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" +
                                      kA + R"(","version":3},"contentChanges":[{"text":"all"}]}})";
    for (const std::string& later : {mixed, noVersion, noChanges, textNumber, request, wrongProtocol})
        EXPECT_EQ(droppedOf({ranged(kA, 2), later}), (std::vector<bool>{false, false})) << later;
    // A whole text with a null range is one too.
    EXPECT_EQ(droppedOf({ranged(kA, 2), changeText(kA, 3, R"([{"range":null,"text":"all"}])")}),
              (std::vector<bool>{true, false}));
}

TEST(ReadBacklog, ATakenChangeIsNeverDroppedAndADroppedOneKeepsItsReadersEnd) {
    ReadBacklog backlog;
    EXPECT_EQ(add(backlog, whole(kA, 2)), 0u);
    const ReadBacklog::Read first = backlog.take();
    EXPECT_FALSE(first.dropped);
    EXPECT_TRUE(first.message.isMap());
    EXPECT_EQ(add(backlog, whole(kA, 3)), 0u);
    EXPECT_EQ(add(backlog, whole(kA, 4), false), 1u);
    const ReadBacklog::Read second = backlog.take();
    EXPECT_TRUE(second.dropped);
    EXPECT_TRUE(second.lastOfItsReader);
    // Its message is gone as soon as it is replaced.
    EXPECT_FALSE(second.message.isValid());
    const ReadBacklog::Read third = backlog.take();
    EXPECT_FALSE(third.dropped);
    EXPECT_FALSE(third.lastOfItsReader);
    EXPECT_EQ(backlog.size(), 0u);
}

}  // namespace
