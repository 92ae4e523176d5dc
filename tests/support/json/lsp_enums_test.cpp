// The enumerations: closed value sets, text tables both ways, and their arrays.
#include "support/json/lsp_enums.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/param_name.h"
#include "support/json/json_test_support.h"

namespace {

using namespace support::JSON;
using testing_support::json;
using testing_support::text;

using testing_support::readAs;

// Binds one enumeration's reader to a source text and the exact outcome wanted. The std::function
// hides the enumeration type, so readers of scalar enumerations and of arrays can sit in one
// table.
struct EnumRow {
    std::function<std::string(const char*)> read;
    const char* source;
    const char* expected;
};

class Enumerations : public ::testing::TestWithParam<EnumRow> {};

// One string comparison covers both outcomes: an accepted value comes back as "ok:" plus the JSON
// written again, a refused one as its error text. A changed error wording therefore fails here
// just as a changed value set does.
TEST_P(Enumerations, ReadAndWriteBack) {
    const EnumRow& row = GetParam();
    EXPECT_EQ(row.read(row.source), row.expected) << row.source;
}

// The rows sit on the edges of each set: SymbolKind takes 1 and 26 but refuses 0 and 27. The JSON
// type counts as well as the number, so 5.0 and "5" are refused although 5 lies between accepted
// codes. 4294967296 would become 0 if cut to 32 bits, and must be reported whole as an int64. Text
// is matched with its case, so "Quickfix" fails. In an array the path names the bad element: [1,2]
// fails at [1], while a bare value in place of the array fails at the empty root path.
INSTANTIATE_TEST_SUITE_P(
    Sets, Enumerations,
    ::testing::Values(
        EnumRow{readAs<LSP::SymbolKind>, "1", "ok:1"},
        EnumRow{readAs<LSP::SymbolKind>, "26", "ok:26"},
        EnumRow{readAs<LSP::SymbolKind>, "27", "Invalid value at , expected type `SymbolKind`, encountered `int32` 27"},
        EnumRow{readAs<LSP::SymbolKind>, "0", "Invalid value at , expected type `SymbolKind`, encountered `int32` 0"},
        EnumRow{readAs<LSP::SymbolKind>, "5.0", "Invalid value at , expected type `SymbolKind`, encountered `real64` 5"},
        EnumRow{readAs<LSP::SymbolKind>, "\"5\"", "Invalid value at , expected type `SymbolKind`, encountered `string` 5"},
        EnumRow{readAs<LSP::SymbolKind>, "4294967296", "Invalid value at , expected type `SymbolKind`, encountered `int64` 4294967296"},
        EnumRow{readAs<LSP::DiagnosticSeverity>, "4", "ok:4"},
        EnumRow{readAs<LSP::DiagnosticSeverity>, "5", "Invalid value at , expected type `DiagnosticSeverity`, encountered `int32` 5"},
        EnumRow{readAs<LSP::CompletionItemKind>, "25", "ok:25"},
        EnumRow{readAs<LSP::CompletionItemKind>, "26", "Invalid value at , expected type `CompletionItemKind`, encountered `int32` 26"},
        EnumRow{readAs<LSP::CompletionTriggerKind>, "3", "ok:3"},
        EnumRow{readAs<LSP::CompletionTriggerKind>, "4", "Invalid value at , expected type `CompletionTriggerKind`, encountered `int32` 4"},
        EnumRow{readAs<LSP::InsertTextMode>, "2", "ok:2"},
        EnumRow{readAs<LSP::PrepareSupportDefaultBehavior>, "2", "Invalid value at , expected type `PrepareSupportDefaultBehavior`, encountered `int32` 2"},
        EnumRow{readAs<LSP::CodeActionKind>, "\"\"", "ok:\"\""},
        EnumRow{readAs<LSP::CodeActionKind>, "\"source.fixAll\"", "ok:\"source.fixAll\""},
        EnumRow{readAs<LSP::CodeActionKind>, "\"Quickfix\"", "Invalid value at , expected type `CodeActionKind`, encountered `string` Quickfix"},
        EnumRow{readAs<LSP::CodeActionKind>, "\"refactor.move\"", "Invalid value at , expected type `CodeActionKind`, encountered `string` refactor.move"},
        EnumRow{readAs<LSP::CodeActionKind>, "1", "Invalid value at , expected type `CodeActionKind`, encountered `int32` 1"},
        EnumRow{readAs<LSP::TraceValue>, "\"verbose\"", "ok:\"verbose\""},
        EnumRow{readAs<LSP::PositionEncodingKind>, "\"utf-16\"", "ok:\"utf-16\""},
        EnumRow{readAs<LSP::FailureHandlingKind>, "\"textOnlyTransactional\"", "ok:\"textOnlyTransactional\""},
        EnumRow{readAs<LSP::FoldingRangeKind>, "\"region\"", "ok:\"region\""},
        EnumRow{readAs<LSP::ResourceOperationKind>, "\"move\"", "Invalid value at , expected type `ResourceOperationKind`, encountered `string` move"},
        EnumRow{readAs<Array<LSP::SymbolTag>>, "[1,1]", "ok:[1,1]"},
        EnumRow{readAs<Array<LSP::SymbolTag>>, "[1,2]", "Invalid value at [1], expected type `SymbolTag`, encountered `int32` 2"},
        EnumRow{readAs<Array<LSP::MarkupKind>>, "[\"markdown\",\"plaintext\"]", "ok:[\"markdown\",\"plaintext\"]"},
        EnumRow{readAs<Array<LSP::MarkupKind>>, "\"markdown\"", "Invalid value at , expected type `array of MarkupKind`, encountered `string` markdown"}),
    testing_support::RepeatsNumbered(
        // The reader's type is not in the row: rows that read the same text the same way are numbered.
        testing_support::NameBy(&EnumRow::source, [](const EnumRow& row) {
            // The outcome joins the name because equal texts can end differently: 26 is read as a
            // SymbolKind but refused as a CompletionItemKind.
            return std::string_view(row.expected).starts_with("ok:") ? "read" : "refused";
        })));

TEST(Enumerations, CodesMapToTheirTexts) {
    EXPECT_EQ(text(toJSON(LSP::MarkupKind::Markdown)), "\"markdown\"");
    EXPECT_EQ(text(toJSON(LSP::TraceValue::Verbose)), "\"verbose\"");
    EXPECT_EQ(text(toJSON(LSP::CodeActionKind::QuickFix)), "\"quickfix\"");
    EXPECT_EQ(text(toJSON(LSP::FileOperationPatternKind::Folder)), "\"folder\"");
    // Severities are written as their number, unlike the enumerations above, which are written as
    // quoted text.
    EXPECT_EQ(text(toJSON(LSP::DiagnosticSeverity::Hint)), "4");

    // Starts on a value other than the one read, so the comparison below proves that fromJSON
    // stored something.
    LSP::TraceValue trace = LSP::TraceValue::Off;
    fromJSON(trace, json("\"verbose\""));
    EXPECT_EQ(trace, LSP::TraceValue::Verbose);
    LSP::CodeActionKind kind = LSP::CodeActionKind::Source;
    fromJSON(kind, json("\"\""));
    EXPECT_EQ(kind, LSP::CodeActionKind::Empty);
}

TEST(Enumerations, TablesAreBuiltOnceAndShared) {
    // The argument only selects the table by its type; SymbolKind{} is 0, which is no member of
    // the set. Comparing addresses requires jsonEnum to return a reference to one lasting table,
    // so returning it by value would not even compile here.
    EXPECT_EQ(&LSP::jsonEnum(LSP::SymbolKind{}), &LSP::jsonEnum(LSP::SymbolKind{}));
    EXPECT_EQ(&LSP::jsonEnum(LSP::MarkupKind{}), &LSP::jsonEnum(LSP::MarkupKind{}));
    // contains() takes the raw number, so a code can be tested before it is turned into an
    // enumerator.
    EXPECT_TRUE(LSP::jsonEnum(LSP::DiagnosticTag{}).contains(2));
    EXPECT_FALSE(LSP::jsonEnum(LSP::DiagnosticTag{}).contains(3));
    // Code 0 is the one text checked here, and a code past it gives a default String instead of
    // failing.
    EXPECT_EQ(LSP::jsonEnum(LSP::TokenFormat{}).text(0), core::String("relative"));
    EXPECT_EQ(LSP::jsonEnum(LSP::TokenFormat{}).text(1), core::String());
}

TEST(Enumerations, RefusalCarriesTheOffendingValue) {
    LSP::SymbolKind kind = LSP::SymbolKind::File;
    // FAIL() returns from the test at once, so the check after the handler runs only when the
    // refusal was thrown.
    try {
        fromJSON(kind, json("27"));
        FAIL();
    } catch (const InvalidValue& error) {
        EXPECT_EQ(errorText(error), core::String("Invalid value at , expected type `SymbolKind`, encountered `int32` 27"));
    }
    // A refused read must leave its target alone: 27 has to be checked before anything is
    // assigned, or File would be lost.
    EXPECT_EQ(kind, LSP::SymbolKind::File);
}

}  // namespace
