// The text document branch of the client capabilities: every member and the records behind it,
// the one fault reported for a malformed value, and the sets of kinds a client announces.
#include "support/json/lsp_client_capabilities.h"

#include <gtest/gtest.h>

#include <string>

#include "common/param_name.h"
#include "support/json/json_test_support.h"
#include "support/json/lsp_read_fault.h"

namespace {

using namespace support::JSON;
using namespace support::JSON::LSP;
using testing_support::json;
using testing_support::invalid;
using testing_support::missing;
using testing_support::ok;
using testing_support::marker;
using testing_support::readFault;
using testing_support::text;

// Paths below start at the text document branch, as ["textDocument"]...; the reader is given
// the whole capabilities object.
using CapsRow = testing_support::ReadRow;

// Reads one branch text as part of a whole capabilities object. The row says whether it is
// accepted or which fault is reported. For an accepted row the stored values are not looked at
// here; the tests further down do that.
class TextDocumentCapabilities : public ::testing::TestWithParam<CapsRow> {};

TEST_P(TextDocumentCapabilities, AcceptOrReportTheFirstFault) {
    const CapsRow& row = GetParam();
    ClientCapabilities caps;
    // The row holds just the branch, so it is first wrapped as {"textDocument":...}, which is why
    // the paths in the table begin with ["textDocument"]. The result is empty when the read
    // succeeds and otherwise describes the fault.
    const auto fault = readFault(json((R"({"textDocument":)" + row.text + "}").c_str()), caps);
    testing_support::expectReadOutcome(fault, row);
    // caps starts out empty, so a branch found here after a fault would mean that a half-read
    // record had been stored. With {"foldingRange":{"rangeLimit":-1}} the fault lies two levels
    // down, and still the whole branch must stay unset.
    if (!row.accepted) {
        EXPECT_FALSE(caps.textDocument) << "a failed branch is not stored";
    }
}

// Name of the record that is the second alternative of "full". Inside a variant's type name it
// appears with its namespaces, while a record that is refused directly is reported by its short
// name, as in "TextDocumentClientCapabilities".
const std::string kFullName = "support::JSON::LSP::SemanticTokensClientCapabilities_requests_full";

// A present member of the wrong type, null included, is invalid; a required member that is not
// there is missing and is named by its marker. With both "codeAction" and "completion" malformed,
// "completion" is reported because it is read first. Array faults carry the index: [1,2,1.5] fails
// at [2]. In a kind list 3000000000 is refused as a `uint32`, while a small unknown number is
// dropped, as the AnnouncedSets rows show. A lone "insertTextMode" of 3 is a fault and is not
// dropped. A bad "delta" is reported at "full", since a variant adds no path below its key.
INSTANTIATE_TEST_SUITE_P(
    Capabilities, TextDocumentCapabilities,
    ::testing::Values(
        invalid("null", R"(["textDocument"])", "TextDocumentClientCapabilities", "null"),
        invalid("[]", R"(["textDocument"])", "TextDocumentClientCapabilities", "list"),
        ok(R"({"callHierarchy":{}, "unknownMember":[1,2,{"x":null}]})"),
        // completion
        invalid(R"({"completion":{"completionItem":{"snippetSupport":1}}})",
                R"(["textDocument"]["completion"]["completionItem"]["snippetSupport"])", "bool", "int32"),
        invalid(R"({"completion":{"completionItem":{"snippetSupport":null}}})",
                R"(["textDocument"]["completion"]["completionItem"]["snippetSupport"])", "bool", "null"),
        ok(R"({"completion":{"completionItemKind":{"valueSet":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25]}}})"),
        invalid(R"({"completion":{"completionItemKind":{"valueSet":[1,"1"]}}})",
                R"(["textDocument"]["completion"]["completionItemKind"]["valueSet"][1])", "CompletionItemKind", "string"),
        invalid(R"({"completion":{"completionItemKind":{"valueSet":[1,2,1.5]}}})",
                R"(["textDocument"]["completion"]["completionItemKind"]["valueSet"][2])", "CompletionItemKind", "real64"),
        invalid(R"({"completion":{"completionItemKind":{"valueSet":[3000000000]}}})",
                R"(["textDocument"]["completion"]["completionItemKind"]["valueSet"][0])", "CompletionItemKind", "uint32"),
        invalid(R"({"completion":{"completionItemKind":{"valueSet":{}}}})",
                R"(["textDocument"]["completion"]["completionItemKind"]["valueSet"])", "array of CompletionItemKind",
                "map"),
        ok(R"({"completion":{"completionItem":{"tagSupport":{"valueSet":[]}}}})"),
        missing(R"({"completion":{"completionItem":{"tagSupport":{}}}})",
                R"(["textDocument"]["completion"]["completionItem"]["tagSupport"]["valueSet"])",
                marker("CompletionClientCapabilities_completionItem_tagSupport", "valueSet")),
        missing(R"({"completion":{"completionItem":{"resolveSupport":{}}}})",
                R"(["textDocument"]["completion"]["completionItem"]["resolveSupport"]["properties"])",
                marker("CompletionClientCapabilities_completionItem_resolveSupport", "properties")),
        missing(R"({"completion":{"completionItem":{"insertTextModeSupport":{}}}})",
                R"(["textDocument"]["completion"]["completionItem"]["insertTextModeSupport"]["valueSet"])",
                marker("CompletionClientCapabilities_completionItem_insertTextModeSupport", "valueSet")),
        ok(R"({"completion":{"insertTextMode":2}})"),
        invalid(R"({"completion":{"insertTextMode":3}})", R"(["textDocument"]["completion"]["insertTextMode"])",
                "InsertTextMode", "int32"),
        invalid(R"({"completion":{"completionItem":{"documentationFormat":["markdown",5]}}})",
                R"(["textDocument"]["completion"]["completionItem"]["documentationFormat"][1])", "MarkupKind", "int32"),
        ok(R"({"completion":{"completionList":{"itemDefaults":["commitCharacters","anything at all"]}}})"),
        invalid(R"({"completion":{"completionList":{"itemDefaults":[1]}}})",
                R"(["textDocument"]["completion"]["completionList"]["itemDefaults"][0])", "string", "int32"),
        // code actions
        missing(R"({"codeAction":{"codeActionLiteralSupport":{}}})",
                R"(["textDocument"]["codeAction"]["codeActionLiteralSupport"]["codeActionKind"])",
                marker("CodeActionClientCapabilities_codeActionLiteralSupport", "codeActionKind")),
        invalid(R"({"codeAction":{"codeActionLiteralSupport":{"codeActionKind":null}}})",
                R"(["textDocument"]["codeAction"]["codeActionLiteralSupport"]["codeActionKind"])",
                "CodeActionClientCapabilities_codeActionLiteralSupport_codeActionKind", "null"),
        missing(R"({"codeAction":{"codeActionLiteralSupport":{"codeActionKind":{}}}})",
                R"(["textDocument"]["codeAction"]["codeActionLiteralSupport"]["codeActionKind"]["valueSet"])",
                marker("CodeActionClientCapabilities_codeActionLiteralSupport_codeActionKind", "valueSet")),
        ok(R"({"codeAction":{"codeActionLiteralSupport":{"codeActionKind":{"valueSet":["","quickfix","refactor.extract","source.organizeImports"]}}}})"),
        invalid(R"({"codeAction":{"codeActionLiteralSupport":{"codeActionKind":{"valueSet":["quickfix",1]}}}})",
                R"(["textDocument"]["codeAction"]["codeActionLiteralSupport"]["codeActionKind"]["valueSet"][1])",
                "CodeActionKind", "int32"),
        missing(R"({"codeAction":{"resolveSupport":{}}})", R"(["textDocument"]["codeAction"]["resolveSupport"]["properties"])",
                marker("CodeActionClientCapabilities_resolveSupport", "properties")),
        // the first malformed member in reading order is the one reported
        invalid(R"({"codeAction":true,"completion":true})", R"(["textDocument"]["completion"])",
                "CompletionClientCapabilities", "bool"),
        // symbols and folding
        ok(R"({"documentSymbol":{"symbolKind":{}}})"),
        missing(R"({"documentSymbol":{"tagSupport":{}}})", R"(["textDocument"]["documentSymbol"]["tagSupport"]["valueSet"])",
                marker("DocumentSymbolClientCapabilities_tagSupport", "valueSet")),
        ok(R"({"foldingRange":{"rangeLimit":5000}})"),
        ok(R"({"foldingRange":{"rangeLimit":2147483647}})"),
        invalid(R"({"foldingRange":{"rangeLimit":-1}})", R"(["textDocument"]["foldingRange"]["rangeLimit"])",
                "unsigned integer", "int32"),
        invalid(R"({"foldingRange":{"rangeLimit":2147483648}})", R"(["textDocument"]["foldingRange"]["rangeLimit"])",
                "unsigned integer", "uint32"),
        ok(R"({"foldingRange":{"foldingRangeKind":{"valueSet":["comment","imports","region"]}}})"),
        invalid(R"({"foldingRange":{"foldingRangeKind":{"valueSet":[true]}}})",
                R"(["textDocument"]["foldingRange"]["foldingRangeKind"]["valueSet"][0])", "FoldingRangeKind", "bool"),
        invalid(R"({"foldingRange":{"foldingRange":{"collapsedText":"y"}}})",
                R"(["textDocument"]["foldingRange"]["foldingRange"]["collapsedText"])", "bool", "string"),
        // hover, signature help, rename
        invalid(R"({"hover":{"contentFormat":"markdown"}})", R"(["textDocument"]["hover"]["contentFormat"])",
                "array of MarkupKind", "string"),
        invalid(R"({"signatureHelp":{"signatureInformation":{"parameterInformation":{"labelOffsetSupport":1}}}})",
                R"(["textDocument"]["signatureHelp"]["signatureInformation"]["parameterInformation"]["labelOffsetSupport"])",
                "bool", "int32"),
        ok(R"({"rename":{}})"),
        invalid(R"({"rename":{"prepareSupportDefaultBehavior":null}})",
                R"(["textDocument"]["rename"]["prepareSupportDefaultBehavior"])", "PrepareSupportDefaultBehavior", "null"),
        invalid(R"({"rename":{"prepareSupportDefaultBehavior":2}})",
                R"(["textDocument"]["rename"]["prepareSupportDefaultBehavior"])", "PrepareSupportDefaultBehavior", "int32"),
        invalid(R"({"rename":{"prepareSupport":null}})", R"(["textDocument"]["rename"]["prepareSupport"])", "bool",
                "null"),
        // diagnostics and inlay hints
        ok(R"({"publishDiagnostics":{"tagSupport":{"valueSet":[1,2]}}})"),
        invalid(R"({"publishDiagnostics":{"tagSupport":{"valueSet":[1,"2"]}}})",
                R"(["textDocument"]["publishDiagnostics"]["tagSupport"]["valueSet"][1])", "DiagnosticTag", "string"),
        ok(R"({"inlayHint":{"dynamicRegistration":true}})"),
        missing(R"({"inlayHint":{"resolveSupport":{}}})", R"(["textDocument"]["inlayHint"]["resolveSupport"]["properties"])",
                marker("InlayHintClientCapabilities_resolveSupport", "properties")),
        invalid(R"({"inlayHint":null})", R"(["textDocument"]["inlayHint"])", "InlayHintClientCapabilities", "null"),
        // semantic tokens
        ok(R"({"semanticTokens":{"requests":{},"tokenTypes":[],"tokenModifiers":[],"formats":[]}})"),
        missing(R"({"semanticTokens":{}})", R"(["textDocument"]["semanticTokens"]["requests"])",
                marker("SemanticTokensClientCapabilities", "requests")),
        missing(R"({"semanticTokens":{"requests":{}}})", R"(["textDocument"]["semanticTokens"]["tokenTypes"])",
                marker("SemanticTokensClientCapabilities", "tokenTypes")),
        missing(R"({"semanticTokens":{"requests":{},"tokenTypes":[],"tokenModifiers":[]}})",
                R"(["textDocument"]["semanticTokens"]["formats"])", marker("SemanticTokensClientCapabilities", "formats")),
        invalid(R"({"semanticTokens":{"requests":{"range":1},"tokenTypes":[],"tokenModifiers":[],"formats":[]}})",
                R"(["textDocument"]["semanticTokens"]["requests"]["range"])", "either bool or empty", "int32"),
        invalid(R"({"semanticTokens":{"requests":{"full":{"delta":"x"}},"tokenTypes":[],"tokenModifiers":[],"formats":[]}})",
                R"(["textDocument"]["semanticTokens"]["requests"]["full"])", "either bool or " + kFullName, "map"),
        invalid(R"({"semanticTokens":{"requests":{"full":null},"tokenTypes":[],"tokenModifiers":[],"formats":[]}})",
                R"(["textDocument"]["semanticTokens"]["requests"]["full"])", "either bool or " + kFullName, "null"),
        invalid(R"({"semanticTokens":{"requests":{},"tokenTypes":[],"tokenModifiers":[],"formats":["relative",5]}})",
                R"(["textDocument"]["semanticTokens"]["formats"][1])", "TokenFormat", "int32"),
        invalid(R"({"semanticTokens":{"requests":{},"tokenTypes":[],"tokenModifiers":[],"formats":[],"serverCancelSupport":0}})",
                R"(["textDocument"]["semanticTokens"]["serverCancelSupport"])", "bool", "int32"),
        missing(R"({"semanticHighlightingCapabilities":{}})",
                R"(["textDocument"]["semanticHighlightingCapabilities"]["semanticHighlighting"])",
                marker("SemanticHighlightingCapabilities", "semanticHighlighting")),
        ok(R"({"semanticHighlightingCapabilities":{"semanticHighlighting":false}})")),
    testing_support::readRowNames());

// Every member of the text document branch holds a record and names it when it is not an object.
struct MemberRow {
    // Key of the member inside "textDocument". The test name is made from it, so two rows must not
    // share a key.
    const char* key;
    // Short record name that the reader reports as the expected type. It cannot be worked out from
    // the key: "colorProvider" is read as DocumentColorClientCapabilities and "references" as
    // ReferenceClientCapabilities.
    const char* record;
};

// Suits members whose records have no required part, because the second half of the test needs {}
// to be a valid value.
class TextDocumentMembers : public ::testing::TestWithParam<MemberRow> {};

TEST_P(TextDocumentMembers, RefuseANonObjectWithTheirRecordName) {
    const MemberRow& row = GetParam();
    ClientCapabilities caps;
    // For the key "hover" this builds {"textDocument":{"hover":true}}. A bool is not an object, so
    // the record is refused as a whole and the path ends at its key.
    const auto fault = readFault(json((std::string(R"({"textDocument":{")") + row.key + R"(":true}})").c_str()), caps);
    // Ends the test if nothing was reported, because the checks below read through the optional
    // fault.
    ASSERT_TRUE(fault);
    // The key is there with a wrong value, which is a different fault from a required member that
    // is absent.
    EXPECT_FALSE(fault->notFound);
    EXPECT_EQ(fault->path, std::string(R"(["textDocument"][")") + row.key + "\"]");
    EXPECT_EQ(fault->expected, row.record);
    EXPECT_EQ(fault->encountered, "bool");

    // An empty object is a present record with every member absent.
    ClientCapabilities accepted;
    // The read goes into a second object, so nothing from the refused read can take part in the
    // result. It has to succeed before the check below may dereference the branch.
    ASSERT_FALSE(readFault(json((std::string(R"({"textDocument":{")") + row.key + R"(":{}}})").c_str()), accepted))
        << row.key;
    // For "hover" the branch must come back as {"hover":{}}. If an empty object were treated like
    // an absent key, the text would be {} and the client's announcement would be lost.
    EXPECT_EQ(text(toJSON(*accepted.textDocument)), std::string(R"({")") + row.key + R"(":{}})");
}

// These 29 keys and the two named below make up the 31 members of the branch. A new member whose
// record has no required part belongs here; one with a required part would fail the empty-object
// half of the test and needs rows in the table above.
INSTANTIATE_TEST_SUITE_P(
    Capabilities, TextDocumentMembers,
    ::testing::Values(MemberRow{"synchronization", "TextDocumentSyncClientCapabilities"},
                      MemberRow{"completion", "CompletionClientCapabilities"},
                      MemberRow{"hover", "HoverClientCapabilities"},
                      MemberRow{"signatureHelp", "SignatureHelpClientCapabilities"},
                      MemberRow{"declaration", "DeclarationClientCapabilities"},
                      MemberRow{"definition", "DefinitionClientCapabilities"},
                      MemberRow{"typeDefinition", "TypeDefinitionClientCapabilities"},
                      MemberRow{"implementation", "ImplementationClientCapabilities"},
                      MemberRow{"references", "ReferenceClientCapabilities"},
                      MemberRow{"documentHighlight", "DocumentHighlightClientCapabilities"},
                      MemberRow{"documentSymbol", "DocumentSymbolClientCapabilities"},
                      MemberRow{"codeAction", "CodeActionClientCapabilities"},
                      MemberRow{"codeLens", "CodeLensClientCapabilities"},
                      MemberRow{"documentLink", "DocumentLinkClientCapabilities"},
                      MemberRow{"colorProvider", "DocumentColorClientCapabilities"},
                      MemberRow{"formatting", "DocumentFormattingClientCapabilities"},
                      MemberRow{"rangeFormatting", "DocumentRangeFormattingClientCapabilities"},
                      MemberRow{"onTypeFormatting", "DocumentOnTypeFormattingClientCapabilities"},
                      MemberRow{"rename", "RenameClientCapabilities"},
                      MemberRow{"publishDiagnostics", "PublishDiagnosticsClientCapabilities"},
                      MemberRow{"foldingRange", "FoldingRangeClientCapabilities"},
                      MemberRow{"selectionRange", "SelectionRangeClientCapabilities"},
                      MemberRow{"linkedEditingRange", "LinkedEditingRangeClientCapabilities"},
                      MemberRow{"callHierarchy", "CallHierarchyClientCapabilities"},
                      MemberRow{"moniker", "MonikerClientCapabilities"},
                      MemberRow{"typeHierarchy", "TypeHierarchyClientCapabilities"},
                      MemberRow{"inlineValue", "InlineValueClientCapabilities"},
                      MemberRow{"inlayHint", "InlayHintClientCapabilities"},
                      MemberRow{"diagnostic", "DiagnosticClientCapabilities"}),
    testing_support::NameBy(&MemberRow::key));

// "semanticTokens" and "semanticHighlightingCapabilities" have required members, so an empty
// object is refused (rows above); a text document branch with all 31 members absent is the
// empty object itself.
TEST(TextDocumentCapabilities, AnEmptyBranchHasEveryMemberAbsent) {
    ClientCapabilities caps;
    // The branch has no required member of its own, so an empty object is accepted.
    ASSERT_FALSE(readFault(json(R"({"textDocument":{}})"), caps));
    // An empty object still counts as sent and sets the optional. This check also guards the
    // dereference on the next line.
    ASSERT_TRUE(caps.textDocument);
    EXPECT_EQ(text(toJSON(*caps.textDocument)), "{}");
    ClientCapabilities none;
    // Without the "textDocument" key no branch is made up. The optional stays unset, so a client
    // that sent an empty branch can be told from one that sent none.
    ASSERT_FALSE(readFault(json("{}"), none));
    EXPECT_FALSE(none.textDocument);
}

// A client's whole declaration, every member set, is read into the records: written back it is
// the same JSON (the records hold exactly what the client sent).
TEST(TextDocumentCapabilities, AFullDeclarationIsReadWhole) {
    // The kinds listed here must be known to the server, since unknown ones are dropped on reading
    // and the texts would then differ. 25 is kept for completion items and 26 for symbols, while
    // the next number in either set is dropped, as the last table shows. Spacing and key order are
    // free, because both sides are compared in the writer's form. A member added to the records
    // needs an entry here too, or its round trip goes untested.
    const char* const declaration = R"({
      "synchronization": {"dynamicRegistration": true, "willSave": true, "willSaveWaitUntil": false, "didSave": true},
      "completion": {"dynamicRegistration": false,
        "completionItem": {"snippetSupport": true, "commitCharactersSupport": true,
          "documentationFormat": ["markdown", "plaintext"], "deprecatedSupport": true, "preselectSupport": true,
          "tagSupport": {"valueSet": [1]}, "insertReplaceSupport": true,
          "resolveSupport": {"properties": ["documentation", "detail", "additionalTextEdits"]},
          "insertTextModeSupport": {"valueSet": [1, 2]}, "labelDetailsSupport": true},
        "completionItemKind": {"valueSet": [1, 2, 25]}, "contextSupport": true, "insertTextMode": 2,
        "completionList": {"itemDefaults": ["commitCharacters", "editRange", "insertTextFormat"]}},
      "hover": {"dynamicRegistration": true, "contentFormat": ["markdown", "plaintext"]},
      "signatureHelp": {"dynamicRegistration": true,
        "signatureInformation": {"documentationFormat": ["plaintext"], "parameterInformation": {"labelOffsetSupport": true},
          "activeParameterSupport": true}, "contextSupport": true},
      "declaration": {"dynamicRegistration": true, "linkSupport": true},
      "definition": {"dynamicRegistration": true, "linkSupport": false},
      "typeDefinition": {"dynamicRegistration": true, "linkSupport": true},
      "implementation": {"dynamicRegistration": false, "linkSupport": true},
      "references": {"dynamicRegistration": true},
      "documentHighlight": {"dynamicRegistration": true},
      "documentSymbol": {"dynamicRegistration": true, "symbolKind": {"valueSet": [1, 5, 26]},
        "hierarchicalDocumentSymbolSupport": true, "tagSupport": {"valueSet": [1]}, "labelSupport": true},
      "codeAction": {"dynamicRegistration": true,
        "codeActionLiteralSupport": {"codeActionKind": {"valueSet": ["", "quickfix", "refactor", "refactor.extract",
          "refactor.inline", "refactor.rewrite", "source", "source.organizeImports", "source.fixAll"]}},
        "isPreferredSupport": true, "disabledSupport": true, "dataSupport": true,
        "resolveSupport": {"properties": ["edit"]}, "honorsChangeAnnotations": false},
      "codeLens": {"dynamicRegistration": true},
      "documentLink": {"dynamicRegistration": true, "tooltipSupport": true},
      "colorProvider": {"dynamicRegistration": true},
      "formatting": {"dynamicRegistration": true},
      "rangeFormatting": {"dynamicRegistration": true},
      "onTypeFormatting": {"dynamicRegistration": true},
      "rename": {"dynamicRegistration": true, "prepareSupport": true, "prepareSupportDefaultBehavior": 1,
        "honorsChangeAnnotations": true},
      "publishDiagnostics": {"relatedInformation": true, "tagSupport": {"valueSet": [1, 2]}, "versionSupport": false,
        "codeDescriptionSupport": true, "dataSupport": true},
      "foldingRange": {"dynamicRegistration": true, "rangeLimit": 5000, "lineFoldingOnly": true,
        "foldingRangeKind": {"valueSet": ["comment", "imports", "region"]}, "foldingRange": {"collapsedText": false}},
      "selectionRange": {"dynamicRegistration": true},
      "linkedEditingRange": {"dynamicRegistration": true},
      "callHierarchy": {"dynamicRegistration": true},
      "semanticTokens": {"dynamicRegistration": true, "requests": {"range": true, "full": {"delta": true}},
        "tokenTypes": ["namespace", "type"], "tokenModifiers": ["declaration"], "formats": ["relative"],
        "overlappingTokenSupport": false, "multilineTokenSupport": false, "serverCancelSupport": true,
        "augmentsSyntaxTokens": true},
      "moniker": {"dynamicRegistration": false},
      "typeHierarchy": {"dynamicRegistration": true},
      "inlineValue": {"dynamicRegistration": true},
      "inlayHint": {"dynamicRegistration": true, "resolveSupport": {"properties": ["tooltip", "textEdits"]}},
      "diagnostic": {"dynamicRegistration": true, "relatedDocumentSupport": false},
      "semanticHighlightingCapabilities": {"semanticHighlighting": true}})";
    // The parsed value is kept because it serves twice, as the input of the read and as the
    // reference for the comparison.
    const core::Var value = json(declaration);
    // Checks that the literal gave an object, so that a mistake in it shows up here and not as a
    // fault of the reader.
    ASSERT_TRUE(value.isMap());
    // The branch record is read directly this time, without the enclosing capabilities object. A
    // fault path would therefore start at the member, for example at ["hover"], with no
    // ["textDocument"] in front.
    TextDocumentClientCapabilities caps;
    const auto fault = readFault(value, caps);
    // The path is evaluated when the check fails, which is when there is a fault to read it from.
    ASSERT_FALSE(fault) << fault->path;
    // A key that the records do not hold would be absent from the left side, and a dropped kind
    // would shorten a list there, so one comparison finds a loss at whatever depth it happens.
    EXPECT_EQ(text(toJSON(caps)), text(value));
    // Guards the dereferences of semanticTokens in the checks below.
    ASSERT_TRUE(caps.semanticTokens);
    // "range" was sent as true and must be held as a bool. The object form is the subject of the
    // next test.
    EXPECT_TRUE(std::holds_alternative<bool>(*caps.semanticTokens->requests.range));
    // std::get throws when the bool alternative is held, so this line also proves that {"delta":
    // true} was read as the record.
    EXPECT_TRUE(std::get<SemanticTokensClientCapabilities_requests_full>(*caps.semanticTokens->requests.full).delta);
    // The round trip alone would not notice a number tied to the wrong enumerator, since it would
    // be written back unchanged. Here the 2 in the text is checked against its name.
    EXPECT_EQ(caps.completion->insertTextMode, InsertTextMode::AdjustIndentation);
    EXPECT_EQ(caps.foldingRange->rangeLimit, 5000u);
}

TEST(TextDocumentCapabilities, AnObjectRangeRequestIsTheEmptyAlternative) {
    ClientCapabilities caps;
    // The bool alternative refuses an object, so "range" goes on to Empty, which accepts an object
    // whatever its members: "any" is no fault and is not kept. "tokenTypes", "tokenModifiers" and
    // "formats" are present because the record requires them and the read would fail without them.
    ASSERT_FALSE(readFault(
        json(R"({"textDocument":{"semanticTokens":{"requests":{"range":{"any":1},"full":{}},"tokenTypes":["a"],
                 "tokenModifiers":[],"formats":[]}}})"),
        caps));
    // Refers into caps, so it holds as long as caps is neither read again nor destroyed.
    const auto& requests = caps.textDocument->semanticTokens->requests;
    EXPECT_TRUE(std::holds_alternative<Empty>(*requests.range));
    // "full" is also given as an object, but its second alternative is a record and not Empty. Its
    // "delta" was not sent, and that must not count as true.
    EXPECT_FALSE(std::get<SemanticTokensClientCapabilities_requests_full>(*requests.full).delta);
}

// Kinds this server does not know are left out; the known ones keep their order, duplicates too.
struct SetRow {
    // Value of "textDocument" as the client sends it. The test name is built from the words of
    // this text.
    std::string textDocument;
    // Must be in the writer's form, compact and with sorted keys. In the last row "formats"
    // therefore comes first here, although it was sent last.
    std::string written;  // the branch written back
};

class AnnouncedSets : public ::testing::TestWithParam<SetRow> {};

TEST_P(AnnouncedSets, DropUnknownValues) {
    const SetRow& row = GetParam();
    ClientCapabilities caps;
    const auto fault = readFault(json((R"({"textDocument":)" + row.textDocument + "}").c_str()), caps);
    // An unknown kind is not a fault, so the read must succeed. The streamed parts are evaluated
    // when the check fails, and then there is a fault to read them from.
    ASSERT_FALSE(fault) << fault->path << " " << fault->expected;
    // The whole branch is compared, so a list that lost some of its values must still be in its
    // place, with its neighbours untouched.
    EXPECT_EQ(text(toJSON(*caps.textDocument)), row.written);
}

// [26,1,0,1,-3] becomes [1,1]: 26, 0 and -3 are unknown, and the repeated 1 stays. Names match
// whole and by case, so "Quickfix" goes while "quickfix" stays, and "refactor.move" is not taken
// for "refactor". The empty string is a known code action kind. What is known depends on the set:
// 2 is dropped from the completion tags but kept in the diagnostic tags. A list with no known
// value left is written as [] and not left out.
INSTANTIATE_TEST_SUITE_P(
    Capabilities, AnnouncedSets,
    ::testing::Values(
        SetRow{R"({"completion":{"completionItemKind":{"valueSet":[26,1,0,1,-3]}}})",
               R"({"completion":{"completionItemKind":{"valueSet":[1,1]}}})"},
        SetRow{R"({"codeAction":{"codeActionLiteralSupport":{"codeActionKind":{"valueSet":["refactor.move","Quickfix","quickfix","notebook","source.fixAll",""]}}}})",
               R"({"codeAction":{"codeActionLiteralSupport":{"codeActionKind":{"valueSet":["quickfix","source.fixAll",""]}}}})"},
        SetRow{R"({"completion":{"completionItem":{"documentationFormat":["html","markdown"],"tagSupport":{"valueSet":[2]}}}})",
               R"({"completion":{"completionItem":{"documentationFormat":["markdown"],"tagSupport":{"valueSet":[]}}}})"},
        SetRow{R"({"hover":{"contentFormat":["plaintext","rtf"]}})", R"({"hover":{"contentFormat":["plaintext"]}})"},
        SetRow{R"({"foldingRange":{"foldingRangeKind":{"valueSet":["region","function"]}}})",
               R"({"foldingRange":{"foldingRangeKind":{"valueSet":["region"]}}})"},
        SetRow{R"({"publishDiagnostics":{"tagSupport":{"valueSet":[3,2]}}})",
               R"({"publishDiagnostics":{"tagSupport":{"valueSet":[2]}}})"},
        SetRow{R"({"documentSymbol":{"symbolKind":{"valueSet":[27]},"tagSupport":{"valueSet":[1,1]}}})",
               R"({"documentSymbol":{"symbolKind":{"valueSet":[]},"tagSupport":{"valueSet":[1,1]}}})"},
        SetRow{R"({"semanticTokens":{"requests":{},"tokenTypes":[],"tokenModifiers":[],"formats":["absolute","relative"]}})",
               R"({"semanticTokens":{"formats":["relative"],"requests":{},"tokenModifiers":[],"tokenTypes":[]}})"}),
    testing_support::NameBy(testing_support::JsonWords(&SetRow::textDocument)));

}  // namespace
