// The server capabilities as written into the answer to "initialize": which members appear,
// how each alternative is written, and that what is written conforms to the protocol's meta
// model.
#include "support/json/lsp_server_capabilities.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/param_name.h"
#include "core/list.h"
#include "core/map.h"
#include "support/json/json_test_support.h"
#include "support/json/lsp_initialize.h"
#include "support/json/meta_model.h"

namespace {

using namespace support::JSON;
using namespace support::JSON::LSP;
using testing_support::json;
using testing_support::text;

// One capability set, and the JSON text of the whole capabilities object.
struct WriteRow {
    // Fills a default-constructed ServerCapabilities. A row sets just the members it is about, and
    // whatever it leaves unset must be missing from the text, which is why the row with the empty
    // lambda expects "{}".
    std::function<void(ServerCapabilities&)> fill;
    // The text is compared character by character, not as parsed JSON, so spacing and member order
    // count. Keys stand in alphabetical order at each level, whatever the declaration order:
    // "completionItem" comes before "resolveProvider" although the row sets it second. The test's
    // name is also derived from this text, and GoogleTest needs names that are unique within the
    // suite.
    const char* written;
};

class ServerCapabilitiesWriting : public ::testing::TestWithParam<WriteRow> {};

// Each row starts from its own fresh object, so a member set by one row can't show up in the text
// of another.
TEST_P(ServerCapabilitiesWriting, WritesTheHeldAlternative) {
    ServerCapabilities caps;
    GetParam().fill(caps);
    EXPECT_EQ(text(toJSON(caps)), GetParam().written);
}

// The return type is the variant a documentSelector member holds, so a call can stand directly in
// the braces of a registration record. An empty list would still give the DocumentSelector
// alternative; a row that wants a null selector writes Null{} itself.
Variant<DocumentSelector, Null> selector(std::initializer_list<DocumentFilter> filters) {
    return DocumentSelector(filters);
}

// The rows probe the difference between unset, false, empty and null: an unset optional leaves no
// key, false and [] are written as they are, and an options record with nothing set becomes {}. A
// new row has to give its keys in alphabetical order at each level of nesting.
INSTANTIATE_TEST_SUITE_P(
    Capabilities, ServerCapabilitiesWriting,
    ::testing::Values(
        WriteRow{[](ServerCapabilities&) {}, "{}"},
        // options with nothing set are an empty object, not true
        WriteRow{[](ServerCapabilities& c) { c.hoverProvider = HoverOptions{}; }, R"({"hoverProvider":{}})"},
        WriteRow{[](ServerCapabilities& c) { c.hoverProvider = false; }, R"({"hoverProvider":false})"},
        WriteRow{[](ServerCapabilities& c) { c.hoverProvider = HoverOptions{true}; },
                 R"({"hoverProvider":{"workDoneProgress":true}})"},
        WriteRow{[](ServerCapabilities& c) { c.completionProvider = CompletionOptions{.triggerCharacters = Array<core::String>{}}; },
                 R"({"completionProvider":{"triggerCharacters":[]}})"},
        WriteRow{[](ServerCapabilities& c) {
                     // An explicit false is written, unlike an unset flag. The trigger characters
                     // are not named in the initialiser, stay unset and so leave no key behind.
                     c.completionProvider = CompletionOptions{.resolveProvider = false,
                                                              .completionItem = CompletionOptions_completionItem{true}};
                 },
                 R"({"completionProvider":{"completionItem":{"labelDetailsSupport":true},"resolveProvider":false}})"},
        // required arrays are written even when empty
        WriteRow{[](ServerCapabilities& c) { c.executeCommandProvider = ExecuteCommandOptions{}; },
                 R"({"executeCommandProvider":{"commands":[]}})"},
        WriteRow{[](ServerCapabilities& c) { c.semanticTokensProvider = SemanticTokensOptions{}; },
                 R"({"semanticTokensProvider":{"legend":{"tokenModifiers":[],"tokenTypes":[]}}})"},
        WriteRow{[](ServerCapabilities& c) {
                     // Both members have a boolean and an object alternative, and this row takes
                     // the object of each: Empty{} becomes {} and the delta flag becomes
                     // {"delta":true}. The next row writes the same members as bare booleans. The
                     // legend is not set in either row and still appears with its two empty
                     // arrays, because it is required.
                     c.semanticTokensProvider = SemanticTokensOptions{.range = Empty{}, .full = SemanticTokensOptions_full{true}};
                 },
                 R"({"semanticTokensProvider":{"full":{"delta":true},"legend":{"tokenModifiers":[],"tokenTypes":[]},"range":{}}})"},
        WriteRow{[](ServerCapabilities& c) { c.semanticTokensProvider = SemanticTokensOptions{.range = true, .full = false}; },
                 R"({"semanticTokensProvider":{"full":false,"legend":{"tokenModifiers":[],"tokenTypes":[]},"range":true}})"},
        // a null selector is the one null a writer emits
        WriteRow{[](ServerCapabilities& c) { c.semanticTokensProvider = SemanticTokensRegistrationOptions{Null{}}; },
                 R"({"semanticTokensProvider":{"documentSelector":null,"legend":{"tokenModifiers":[],"tokenTypes":[]}}})"},
        WriteRow{[](ServerCapabilities& c) {
                     // The initialiser is positional, so std::nullopt holds the place of the
                     // work-done flag and that key is absent from the text. Each filter writes
                     // just the field it sets: one has a language, the other a pattern.
                     c.declarationProvider = DeclarationRegistrationOptions{
                         selector({DocumentFilter{.language = core::String("kestro")}, DocumentFilter{.pattern = core::String("**/*.k")}}),
                         std::nullopt, core::String("decl")};
                 },
                 R"({"declarationProvider":{"documentSelector":[{"language":"kestro"},{"pattern":"**/*.k"}],"id":"decl"}})"},
        WriteRow{[](ServerCapabilities& c) { c.monikerProvider = MonikerRegistrationOptions{Null{}, true}; },
                 R"({"monikerProvider":{"documentSelector":null,"workDoneProgress":true}})"},
        // the synchronisation kind is a bare integer, also inside the options
        WriteRow{[](ServerCapabilities& c) { c.textDocumentSync = TextDocumentSyncKind::Incremental; },
                 R"({"textDocumentSync":2})"},
        WriteRow{[](ServerCapabilities& c) {
                     // Positional again: openClose, change, willSave, the unset fourth flag, then
                     // save. Full is written as 1, where Incremental in the row above is written
                     // as 2. Here save holds an options object; the next row gives it the boolean
                     // alternative.
                     c.textDocumentSync = TextDocumentSyncOptions{true, TextDocumentSyncKind::Full, true, std::nullopt,
                                                                  SaveOptions{true}};
                 },
                 R"({"textDocumentSync":{"change":1,"openClose":true,"save":{"includeText":true},"willSave":true}})"},
        WriteRow{[](ServerCapabilities& c) { c.textDocumentSync = TextDocumentSyncOptions{.save = false}; },
                 R"({"textDocumentSync":{"save":false}})"},
        // required flags of the diagnostic options are always written
        WriteRow{[](ServerCapabilities& c) { c.diagnosticProvider = DiagnosticOptions{}; },
                 R"({"diagnosticProvider":{"interFileDependencies":false,"workspaceDiagnostics":false}})"},
        WriteRow{[](ServerCapabilities& c) {
                     // workspaceDiagnostics is not named here and still comes out as false,
                     // because it is a required flag. "identifier" and "id" are separate members,
                     // which the different values "k" and "d" keep apart in the text.
                     c.diagnosticProvider = DiagnosticRegistrationOptions{.documentSelector = Null{}, .identifier = core::String("k"),
                                                                          .interFileDependencies = true, .id = core::String("d")};
                 },
                 R"({"diagnosticProvider":{"documentSelector":null,"id":"d","identifier":"k","interFileDependencies":true,"workspaceDiagnostics":false}})"},
        WriteRow{[](ServerCapabilities& c) {
                     // changeNotifications takes either a string or a boolean. This row holds the
                     // string, the next one a boolean.
                     c.workspace = ServerCapabilities_workspace{WorkspaceFoldersServerCapabilities{true, core::String("id-1")}};
                 },
                 R"({"workspace":{"workspaceFolders":{"changeNotifications":"id-1","supported":true}}})"},
        WriteRow{[](ServerCapabilities& c) {
                     // The unset "supported" disappears while the explicit false of
                     // changeNotifications stays, so a false is not mistaken for an absent value.
                     c.workspace = ServerCapabilities_workspace{WorkspaceFoldersServerCapabilities{std::nullopt, false}};
                 },
                 R"({"workspace":{"workspaceFolders":{"changeNotifications":false}}})"},
        WriteRow{[](ServerCapabilities& c) {
                     // The braces nest as options, list of filters, one filter, then its scheme
                     // and pattern. The kind Folder is written as the string "folder". The other
                     // file operations are unset and leave no keys, so willRename stands alone in
                     // the object.
                     c.workspace = ServerCapabilities_workspace{
                         .fileOperations = FileOperationOptions{.willRename = FileOperationRegistrationOptions{{FileOperationFilter{
                                                                    core::String("file"),
                                                                    FileOperationPattern{"**/*.k", FileOperationPatternKind::Folder,
                                                                                         FileOperationPatternOptions{true}}}}}}};
                 },
                 R"({"workspace":{"fileOperations":{"willRename":{"filters":[{"pattern":{"glob":"**/*.k","matches":"folder","options":{"ignoreCase":true}},"scheme":"file"}]}}}})"},
        WriteRow{[](ServerCapabilities& c) {
                     // The two selector records overlap: each can carry a notebook and cells, and
                     // here the first sets just the notebook and the second just the cells. Each
                     // is written without a key for the part it lacks. The inner {"kestro"} is one
                     // cell entry, written as {"language":"kestro"}.
                     c.notebookDocumentSync = NotebookDocumentSyncOptions{
                         {NotebookDocumentSyncOptions_notebookSelector1{NotebookDocumentFilter3{.pattern = "*.knb"}},
                          NotebookDocumentSyncOptions_notebookSelector2{.cells = {{"kestro"}}}}};
                 },
                 R"({"notebookDocumentSync":{"notebookSelector":[{"notebook":{"pattern":"*.knb"}},{"cells":[{"language":"kestro"}]}]}})"},
        WriteRow{[](ServerCapabilities& c) {
                     // The registration form puts the id first, then the selectors, then the save
                     // flag. A notebook given as a string is written as that bare string, not
                     // wrapped in a filter object.
                     c.notebookDocumentSync = NotebookDocumentSyncRegistrationOptions{
                         core::String("n"), {NotebookDocumentSyncOptions_notebookSelector1{core::String("jupyter")}}, true};
                 },
                 R"({"notebookDocumentSync":{"id":"n","notebookSelector":[{"notebook":"jupyter"}],"save":true}})"},
        WriteRow{[](ServerCapabilities& c) {
                     // The Empty kind is written as "" and is not skipped. The array keeps the
                     // order given here; alphabetical order applies to object keys, not to array
                     // elements.
                     c.codeActionProvider = CodeActionOptions{.codeActionKinds = Array<CodeActionKind>{
                                                                  CodeActionKind::QuickFix, CodeActionKind::Empty,
                                                                  CodeActionKind::SourceOrganizeImports}};
                 },
                 R"({"codeActionProvider":{"codeActionKinds":["quickfix","","source.organizeImports"]}})"},
        WriteRow{[](ServerCapabilities& c) { c.positionEncoding = PositionEncodingKind::Utf32; },
                 R"({"positionEncoding":"utf-32"})"},
        WriteRow{[](ServerCapabilities& c) { c.experimental = json(R"({"a":[null,1]})"); },
                 R"({"experimental":{"a":[null,1]}})"},
        WriteRow{[](ServerCapabilities& c) {
                     // The second character is a real newline in C++, while the expected text is a
                     // raw literal holding a backslash and an n. The row therefore also shows that
                     // the writer escapes control characters in strings.
                     c.documentOnTypeFormattingProvider = DocumentOnTypeFormattingOptions{"}", Array<core::String>{";", "\n"}};
                 },
                 R"({"documentOnTypeFormattingProvider":{"firstTriggerCharacter":"}","moreTriggerCharacter":[";","\n"]}})"},
        WriteRow{[](ServerCapabilities& c) {
                     // The scopes are a list of lists. The inner braces make one entry holding two
                     // scope names, hence the double brackets in the expected text.
                     c.semanticHighlighting = SemanticHighlightingServerCapabilities{Array<Array<core::String>>{{"comment.line", "keyword"}}};
                 },
                 R"({"semanticHighlighting":{"scopes":[["comment.line","keyword"]]}})"}),
    testing_support::NameBy(testing_support::JsonWords(&WriteRow::written)));

// The answer of this server to a client that declares neither semantic tokens nor semantic
// highlighting.
InitializeResult typicalResult() {
    // Two tests share this result: one compares its exact text, the other checks it against the
    // meta model. A change made here needs the expected text in TheServersTypicalAnswer changed
    // with it.
    InitializeResult result;
    // A reference into the result, so the assignments below fill the object that is returned. A
    // copy would leave the returned capabilities empty.
    ServerCapabilities& caps = result.capabilities;
    caps.textDocumentSync =
        TextDocumentSyncOptions{true, TextDocumentSyncKind::Incremental, true, std::nullopt, SaveOptions{true}};
    // Just the trigger characters are set, so the text has neither resolveProvider nor
    // completionItem.
    caps.completionProvider = CompletionOptions{.triggerCharacters = Array<core::String>{".", ":", "#"}};
    // This and the providers set to true below use the boolean alternative and are written as a
    // bare true. An options record such as HoverOptions{} would be written as {} instead and
    // change the expected text.
    caps.hoverProvider = true;
    caps.definitionProvider = true;
    caps.referencesProvider = true;
    caps.documentHighlightProvider = true;
    caps.documentSymbolProvider = true;
    caps.codeActionProvider = true;
    caps.documentFormattingProvider = true;
    caps.documentRangeFormattingProvider = true;
    caps.foldingRangeProvider = true;
    caps.workspaceSymbolProvider = true;
    // The first value is "supported", the second changeNotifications, here in its boolean form
    // rather than as a string.
    caps.workspace = ServerCapabilities_workspace{WorkspaceFoldersServerCapabilities{true, true}};
    result.serverInfo = InitializeResult_serverInfo{"KestroLS", core::String("6.14.0.22053-dev-Tamsvik-test")};
    return result;
}

// The raw literals are joined into one string without separators, so each piece has to end exactly
// where the next begins. The order of assignments in typicalResult() has no influence here:
// textDocumentSync is set first but is written near the end.
TEST(InitializeResult, TheServersTypicalAnswer) {
    EXPECT_EQ(text(toJSON(typicalResult())),
              R"({"capabilities":{"codeActionProvider":true,"completionProvider":{"triggerCharacters":[".",":","#"]},)"
              R"("definitionProvider":true,"documentFormattingProvider":true,"documentHighlightProvider":true,)"
              R"("documentRangeFormattingProvider":true,"documentSymbolProvider":true,"foldingRangeProvider":true,)"
              R"("hoverProvider":true,"referencesProvider":true,"textDocumentSync":{"change":2,"openClose":true,)"
              R"("save":{"includeText":true},"willSave":true},"workspace":{"workspaceFolders":{"changeNotifications":true,)"
              R"("supported":true}},"workspaceSymbolProvider":true},)"
              R"("serverInfo":{"name":"KestroLS","version":"6.14.0.22053-dev-Tamsvik-test"}})");
}

// --- conformance with the protocol's meta model ---

using testing_support::metaModel;

// Every member of the tree set, with the richest alternative of each.
ServerCapabilities everyCapability() {
    ServerCapabilities c;
    // Stands for a null document selector in the registration records below. Selectors with real
    // filters are covered by declarationProvider.
    const auto none = Null{};
    c.positionEncoding = PositionEncodingKind::Utf16;
    // All five members are set. The save options hold a false on purpose: an options object
    // containing false is a different value from save being false.
    c.textDocumentSync = TextDocumentSyncOptions{true, TextDocumentSyncKind::Incremental, true, true, SaveOptions{false}};
    // Uses the registration form so that the id is checked too, and gives both kinds of selector a
    // notebook filter as well as cells. The first filter sets type, scheme and pattern, the second
    // just a scheme.
    c.notebookDocumentSync = NotebookDocumentSyncRegistrationOptions{
        core::String("nb"),
        {NotebookDocumentSyncOptions_notebookSelector1{NotebookDocumentFilter1{"jupyter", core::String("file"), core::String("*.ipynb")},
                                                       Array<NotebookDocumentSyncOptions_notebookSelector_cells>{{"kestro"}}},
         NotebookDocumentSyncOptions_notebookSelector2{NotebookDocumentFilter2{.scheme = "untitled"}, {{"python"}}}},
        true};
    c.completionProvider = CompletionOptions{true, Array<core::String>{"."}, Array<core::String>{";"}, true,
                                             CompletionOptions_completionItem{true}};
    c.hoverProvider = HoverOptions{true};
    c.signatureHelpProvider = SignatureHelpOptions{true, Array<core::String>{"("}, Array<core::String>{","}};
    // This filter sets language, scheme and pattern together, so each field of a document filter
    // goes through the checker.
    c.declarationProvider = DeclarationRegistrationOptions{selector({DocumentFilter{core::String("kestro"), core::String("file"), core::String("*.k")}}), true, core::String("a")};
    c.definitionProvider = DefinitionOptions{true};
    c.typeDefinitionProvider = TypeDefinitionRegistrationOptions{none, true, core::String("b")};
    c.implementationProvider = ImplementationOptions{true};
    c.referencesProvider = ReferenceOptions{false};
    c.documentHighlightProvider = DocumentHighlightOptions{true};
    c.documentSymbolProvider = DocumentSymbolOptions{true, core::String("Kestro")};
    c.codeActionProvider = CodeActionOptions{true, Array<CodeActionKind>{CodeActionKind::QuickFix, CodeActionKind::SourceFixAll}, true};
    c.codeLensProvider = CodeLensOptions{true, true};
    c.documentLinkProvider = DocumentLinkOptions{true, false};
    c.colorProvider = DocumentColorRegistrationOptions{none, true, core::String("c")};
    c.documentFormattingProvider = DocumentFormattingOptions{true};
    c.documentRangeFormattingProvider = DocumentRangeFormattingOptions{true};
    c.documentOnTypeFormattingProvider = DocumentOnTypeFormattingOptions{"}", Array<core::String>{";"}};
    c.renameProvider = RenameOptions{true, true};
    c.foldingRangeProvider = FoldingRangeRegistrationOptions{none, true, core::String("d")};
    c.executeCommandProvider = ExecuteCommandOptions{true, {"applyAllCodeActions", "autoformatAll"}};
    c.selectionRangeProvider = SelectionRangeRegistrationOptions{none, true, core::String("e")};
    c.linkedEditingRangeProvider = LinkedEditingRangeRegistrationOptions{none, true, core::String("f")};
    c.callHierarchyProvider = CallHierarchyRegistrationOptions{none, true, core::String("g")};
    // The legend's first list holds the token types, the second the modifiers. range and full take
    // their object alternatives; the boolean ones are checked in OtherAlternativesConformToo.
    c.semanticTokensProvider = SemanticTokensRegistrationOptions{
        none, true, SemanticTokensLegend{{"class", "keyword"}, {"declaration"}}, Empty{}, SemanticTokensOptions_full{true},
        core::String("h")};
    c.monikerProvider = MonikerRegistrationOptions{none, true};
    c.typeHierarchyProvider = TypeHierarchyRegistrationOptions{none, true, core::String("i")};
    c.inlineValueProvider = InlineValueRegistrationOptions{none, true, core::String("j")};
    c.inlayHintProvider = InlayHintRegistrationOptions{none, true, true, core::String("k")};
    // The two required flags get different values, true and then false, and the identifier
    // "kestro" differs from the registration id "l", so neighbouring members can be told apart in
    // the written text.
    c.diagnosticProvider = DiagnosticRegistrationOptions{none, true, core::String("kestro"), true, false, core::String("l")};
    c.workspaceSymbolProvider = WorkspaceSymbolOptions{true, true};
    // One registration is shared by the six file operations below. It sets the optional scheme and
    // the optional pattern options, so those are checked as well.
    FileOperationRegistrationOptions files{{FileOperationFilter{
        core::String("file"), FileOperationPattern{"**/*.k", FileOperationPatternKind::File, FileOperationPatternOptions{true}}}}};
    c.workspace = ServerCapabilities_workspace{WorkspaceFoldersServerCapabilities{true, core::String("folders")},
                                               FileOperationOptions{files, files, files, files, files, files}};
    // This member holds arbitrary JSON, so the value mixes a number, a string and a null inside
    // one array.
    c.experimental = json(R"({"anything":[1,"two",null]})");
    return c;
}

TEST(ServerCapabilitiesMetaModel, EveryMemberConformsToTheProtocol) {
    // check() returns an empty string for a conforming value and a description of the fault
    // otherwise. Conformance alone can't reveal an optional member that was silently left out, so
    // the number of top-level keys is compared as well. That number equals the count of members
    // everyCapability() sets and has to change along with it.
    const core::Var written = toJSON(everyCapability());
    EXPECT_EQ(metaModel().check(written, "ServerCapabilities"), "") << text(written);
    // Every member of the record is written.
    EXPECT_EQ(details::mapOf(written).size(), 35u);
}

TEST(ServerCapabilitiesMetaModel, OtherAlternativesConformToo) {
    // Takes alternatives that everyCapability() leaves out, since a variant holds one at a time: a
    // bare sync kind, plain options in place of registration options, and booleans in place of
    // objects. Members not named here stay unset, which the model must accept.
    ServerCapabilities c;
    c.textDocumentSync = TextDocumentSyncKind::Full;
    c.notebookDocumentSync = NotebookDocumentSyncOptions{
        {NotebookDocumentSyncOptions_notebookSelector2{.notebook = NotebookDocumentFilter3{.pattern = "*.knb"}, .cells = {{"kestro"}}}},
        false};
    c.declarationProvider = DeclarationOptions{true};
    c.typeDefinitionProvider = true;
    // The last two values are range and full in their boolean form. The legend is empty but is
    // still written, as the protocol requires it.
    c.semanticTokensProvider = SemanticTokensOptions{true, SemanticTokensLegend{}, false, true};
    // The unset work-done flag and identifier are left out. The required flags have the opposite
    // values to those in everyCapability().
    c.diagnosticProvider = DiagnosticOptions{std::nullopt, std::nullopt, false, true};
    c.inlayHintProvider = InlayHintOptions{std::nullopt, true};
    c.workspace = ServerCapabilities_workspace{WorkspaceFoldersServerCapabilities{std::nullopt, false}};
    const core::Var written = toJSON(c);
    EXPECT_EQ(metaModel().check(written, "ServerCapabilities"), "") << text(written);
}

TEST(ServerCapabilitiesMetaModel, TheTypicalAnswerConforms) {
    // Checked as a whole InitializeResult, so serverInfo is covered along with the capabilities.
    const core::Var written = toJSON(typicalResult());
    EXPECT_EQ(metaModel().check(written, "InitializeResult"), "") << text(written);
}

// The checker itself refuses what the protocol does not allow, so the tests above mean something.
TEST(ServerCapabilitiesMetaModel, TheCheckerRefusesNonConformingValues) {
    // The four values break different rules: a number where a boolean or an options object is due,
    // a member unknown to the model, a required "commands" left out, and a string that is not an
    // accepted encoding name. Each test just asks for a non-empty answer, so the wording of the
    // faults can change freely.
    EXPECT_NE(metaModel().check(json(R"({"hoverProvider":1})"), "ServerCapabilities"), "");
    EXPECT_NE(metaModel().check(json(R"({"noSuchProvider":true})"), "ServerCapabilities"), "");
    EXPECT_NE(metaModel().check(json(R"({"executeCommandProvider":{}})"), "ServerCapabilities"), "");
    EXPECT_NE(metaModel().check(json(R"({"positionEncoding":"utf-7"})"), "ServerCapabilities"), "");
}

}  // namespace
