// Random editing sessions: ranged and whole changes (positions past a line's end included),
// saves, closes and reopens of a project's documents, with reparses in between. After every step
// the server's copy of each document must be the editor's, and whenever the server's tables are
// current every token of a fresh parse of that text must be found where the fresh parse puts it,
// itself standing there.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "compiler/diagnostics.h"
#include "compiler/object_model/class.h"
#include "compiler/parse_file.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/project_on_disk.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"
#include "objects/baseobj.h"
#include "objects/parse_json.h"

namespace {

using compiler::ServerTestAccess;
using testing_support::ProjectOnDisk;

// The editor's side keeps its texts in UTF-16, as the protocol counts, so that its positions are
// computed independently of the server's UTF-8 arithmetic.
std::u16string toUtf16(const std::string& text) {
    std::u16string result;
    for (size_t at = 0; at < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        uint32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (int i = 1; i < length; ++i) point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        if (point >= 0x10000) {
            point -= 0x10000;
            result += char16_t(0xD800 + (point >> 10));
            result += char16_t(0xDC00 + (point & 0x3FF));
        } else {
            result += char16_t(point);
        }
        at += size_t(length);
    }
    return result;
}

std::string toUtf8(const std::u16string& text) {
    std::string result;
    for (size_t at = 0; at < text.size(); ++at) {
        uint32_t point = text[at];
        if (point >= 0xD800 && point < 0xDC00) point = 0x10000 + ((point - 0xD800) << 10) + (text[++at] - 0xDC00);
        if (point < 0x80) {
            result += char(point);
        } else if (point < 0x800) {
            result += char(0xC0 | (point >> 6));
            result += char(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            result += char(0xE0 | (point >> 12));
            result += char(0x80 | ((point >> 6) & 0x3F));
            result += char(0x80 | (point & 0x3F));
        } else {
            result += char(0xF0 | (point >> 18));
            result += char(0x80 | ((point >> 12) & 0x3F));
            result += char(0x80 | ((point >> 6) & 0x3F));
            result += char(0x80 | (point & 0x3F));
        }
    }
    return result;
}

std::string jsonText(const std::string& text) {
    std::string result;
    for (const char c : text) {
        if (c == '"' || c == '\\') result += '\\', result += c;
        else if (c == '\n') result += "\\n";
        else if (c == '\r') result += "\\r";
        else if (c == '\t') result += "\\t";
        else result += c;
    }
    return result;
}

const char* const kSnippets[] = {
    "", "a", "x1", " ", "  ", "\t", "\n", "\"", "(", ")", "end\n", "\U0001F600", "\u00e9", "int32 v = 1\n",
    "method m()\n", "    v = v + 1\n", "/*", "*/", "// note\n", "\"text\"", "if v > 1\n", "speed", "\r\n",
};

const char* const kStarts[] = {
    "#include \"lib.k\"\nint32 speed = 3\n\nmethod move(int32 steps)\n    int32 total = steps * speed\nend\n",
    "/*\nThe library\n  of names\n*/\nint32 width = 640\nstring name = \"ball \U0001F600\"\n// a comment\n"
    "string verse = \"one\ntwo\n\nthree\"\n\n"
    // Line ends as Visual Studio Code keeps them on Windows, and an instance with a member of its
    // own, whose class the analysis names after its line.
    "define baseobj Thing\r\n    property int32 size = 1\r\nend\r\n\r\ninstance Thing t\r\n    .size = width\r\n"
    "    method poke() returns int32\r\n        return .size\r\n    end\r\nend\r\n",
};

class RandomEdits : public ProjectOnDisk {
protected:
    struct Document {
        std::string path;
        std::u16string editor;  // the editor's text while open
        std::string disk;
        bool open = false;
    };

    void SetUp() override {
        send(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"processId":null,"rootUri":null,"capabilities":{}}})");
        send(R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
        documents.push_back({write("main.k", kStarts[0]), {}, kStarts[0], false});
        documents.push_back({write("lib.k", kStarts[1]), {}, kStarts[1], false});
        setStartFile(documents[0].path);
    }

    void send(const std::string& message) {
        server.process(object::parseJson(core::String(message), core::Var(core::Var::ObjectRef())));
    }
    std::string uriOf(const Document& document) const { return compiler::ServerProject::pathToUri(document.path); }

    // Line and character (UTF-16) to an index of the editor's text; a character beyond its line's
    // end means the line's end, a line beyond the last the end of the text.
    static size_t indexOf(const std::u16string& text, uint32_t line, uint32_t character) {
        size_t start = 0;
        for (uint32_t skipped = 0; skipped < line; ++skipped) {
            const size_t newline = text.find(u'\n', start);
            if (newline == std::u16string::npos) return text.size();
            start = newline + 1;
        }
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        if (end > start && text[end - 1] == u'\r') --end;
        return std::min(start + character, end);
    }

    // A position in the text, at a code point's start; now and then past its line's end or
    // below the last line.
    std::pair<uint32_t, uint32_t> randomPosition(const std::u16string& text) {
        std::vector<size_t> lineStarts{0};
        for (size_t at = 0; at < text.size(); ++at)
            if (text[at] == u'\n') lineStarts.push_back(at + 1);
        const uint32_t line = uint32_t(draw() % (lineStarts.size() + 1));
        if (line >= lineStarts.size()) return {line, uint32_t(draw() % 3)};
        const size_t begin = lineStarts[line];
        const size_t end = line + 1 < lineStarts.size() ? lineStarts[line + 1] - 1 : text.size();
        if (draw() % 8 == 0) return {line, uint32_t(end - begin + 1 + draw() % 20)};
        uint32_t character = uint32_t(draw() % (end - begin + 1));
        // Never inside a surrogate pair.
        if (character > 0 && begin + character < text.size() && text[begin + character] >= 0xDC00 &&
            text[begin + character] < 0xE000)
            --character;
        return {line, character};
    }

    std::string randomText() {
        std::string text;
        for (uint32_t pieces = 1 + uint32_t(draw() % 3); pieces > 0; --pieces)
            text += kSnippets[draw() % (sizeof kSnippets / sizeof kSnippets[0])];
        return text;
    }

    void rangedEdit(Document& document, bool sendWhileClosed = false) {
        const std::u16string& text = document.editor;
        auto [startLine, startCharacter] = randomPosition(text);
        auto [endLine, endCharacter] = randomPosition(text);
        if (std::make_pair(endLine, endCharacter) < std::make_pair(startLine, startCharacter)) {
            std::swap(startLine, endLine);
            std::swap(startCharacter, endCharacter);
        }
        sendRange(document, {startLine, startCharacter}, {endLine, endCharacter}, randomText(), !sendWhileClosed);
    }

    // Blanks typed right behind a blank or at the start of a line (also one that a string or a
    // comment of a line above goes on in), which the server applies in place where they stand
    // between tokens: the tables stay current.
    void typeBlanks(Document& document) {
        std::vector<std::pair<uint32_t, uint32_t>> places{{0, 0}};
        uint32_t line = 0, character = 0;
        for (const char16_t unit : document.editor) {
            ++character;
            if (unit == u'\n') line += 1, character = 0, places.emplace_back(line, 0);
            else if (unit == u' ' || unit == u'\t') places.emplace_back(line, character);
        }
        const auto at = places[draw() % places.size()];
        sendRange(document, at, at, std::string(1 + draw() % 3, draw() % 4 == 0 ? '\t' : ' '), true);
    }

    // Runs of blanks changed all over the document at once, as a formatting answer changes them:
    // shortened, made longer or other, taken away, and put where tokens touch or where a line
    // starts (indentation included, also on a line that a string or a comment goes on in), and
    // lines of blanks alone taken away or put between lines. Sent as one notification, ranged
    // changes from the last to the first as Visual Studio Code's client sends them, or the whole
    // new text as Neovim and eglot do. Nothing when the document does not parse.
    void changeBlanks(Document& document, bool whole) {
        const std::string text = toUtf8(document.editor);
        const compiler::TokenPtr file = compiler::parseFile(document.path, text);
        if (!file) return;
        struct Gap {
            uint32_t character, length;  // protocol values, UTF-16
        };
        std::vector<std::vector<Gap>> gaps(1);  // per line
        for (const char16_t unit : document.editor)
            if (unit == u'\n') gaps.emplace_back();
        const auto blank = [](const compiler::Token& token) {
            return token.kind == compiler::TokenKind::Whitespace && !token.endsItsLine();
        };
        compiler::TokenPtr previous = file;
        for (compiler::TokenPtr token = file->next().lock(); token; previous = token, token = token->next().lock()) {
            const auto& at = token->position;
            if (blank(*token)) gaps[at.line() - 1].push_back({at.column - 1, at.utf16Length});
            else if (!blank(*previous)) gaps[at.line() - 1].push_back({at.column - 1, 0});
        }
        for (std::vector<Gap>& line : gaps)
            if (line.empty() || line.front().character != 0) line.insert(line.begin(), {0, 0});
        const char* const runs[] = {"", " ", "  ", "\t", "    "};
        const char* const lines[] = {"\n", "  \n", "\t\n", "\r\n", " \r\n"};
        std::string changes;
        const auto change = [&](uint32_t line, uint32_t character, uint32_t endLine, uint32_t endCharacter,
                                const std::string& inserted) {
            const size_t from = indexOf(document.editor, line, character);
            document.editor.replace(from, indexOf(document.editor, endLine, endCharacter) - from, toUtf16(inserted));
            changes += (changes.empty() ? "" : ",") + std::string(R"({"range":{"start":{"line":)") +
                       std::to_string(line) + R"(,"character":)" + std::to_string(character) +
                       R"(},"end":{"line":)" + std::to_string(endLine) + R"(,"character":)" +
                       std::to_string(endCharacter) + R"(}},"text":")" + jsonText(inserted) + "\"}";
        };
        for (uint32_t line = uint32_t(gaps.size()); line-- > 0;) {
            const size_t start = indexOf(document.editor, line, 0);
            const size_t end = document.editor.find(u'\n', start);
            const bool blanksAlone =
                end != std::u16string::npos &&
                document.editor.substr(start, end - start).find_first_not_of(u" \t\r") == std::u16string::npos;
            if (blanksAlone && draw() % 5 == 0) {
                change(line, 0, line + 1, 0, "");
                continue;
            }
            for (auto gap = gaps[line].rbegin(); gap != gaps[line].rend(); ++gap) {
                if (draw() % 3 != 0) continue;
                change(line, gap->character, line, gap->character + gap->length, runs[draw() % 5]);
            }
            if (draw() % 8 == 0) change(line, 0, line, 0, lines[draw() % (sizeof lines / sizeof lines[0])]);
        }
        if (whole) changes = R"({"text":")" + jsonText(toUtf8(document.editor)) + "\"}";
        if (changes.empty()) return;
        send(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" + uriOf(document) +
             R"(","version":1},"contentChanges":[)" + changes + "]}}");
    }

    // A ranged change (line and UTF-16 character); `apply` keeps the editor's text in step.
    void sendRange(Document& document, std::pair<uint32_t, uint32_t> start, std::pair<uint32_t, uint32_t> end,
                   const std::string& inserted, bool apply) {
        send(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" + uriOf(document) +
             R"(","version":1},"contentChanges":[{"range":{"start":{"line":)" + std::to_string(start.first) +
             R"(,"character":)" + std::to_string(start.second) + R"(},"end":{"line":)" + std::to_string(end.first) +
             R"(,"character":)" + std::to_string(end.second) + R"(}},"text":")" + jsonText(inserted) + "\"}]}}");
        if (!apply) return;
        const size_t from = indexOf(document.editor, start.first, start.second);
        const size_t to = std::max(from, indexOf(document.editor, end.first, end.second));
        document.editor.replace(from, to - from, toUtf16(inserted));
    }

    void wholeChange(Document& document) {
        std::string text = toUtf8(document.editor);
        const size_t cut = text.empty() ? 0 : size_t(draw() % text.size());
        // Cut at a character's start, so the text stays UTF-8.
        size_t at = cut;
        while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
        text = draw() % 5 == 0 ? std::string() : text.substr(0, at) + randomText() + text.substr(at);
        send(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" + uriOf(document) +
             R"(","version":1},"contentChanges":[{"text":")" + jsonText(text) + "\"}]}}");
        document.editor = toUtf16(text);
    }

    void openDocument(Document& document, bool restoredBuffer) {
        const std::string text = restoredBuffer ? randomText() + document.disk : document.disk;
        send(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" + uriOf(document) +
             R"(","languageId":"kestro","version":1,"text":")" + jsonText(text) + "\"}}}");
        document.editor = toUtf16(text);
        document.open = true;
    }

    void closeDocument(Document& document) {
        send(R"({"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":")" + uriOf(document) +
             "\"}}}");
        document.open = false;
    }

    void saveDocument(Document& document) {
        document.disk = toUtf8(document.editor);
        write(document.path.substr(document.path.rfind('/') + 1), document.disk);
        send(R"({"jsonrpc":"2.0","method":"textDocument/didSave","params":{"textDocument":{"uri":")" + uriOf(document) +
             "\"}}}");
    }

    // Every token of a fresh parse of the text stands in the server's tables where the fresh parse
    // puts it, with the same source text and the same position of its own.
    void expectTablesFollowTheText(const Document& document, const std::string& text) {
        const auto parsed = server.project().analysis()->projectFiles().find(document.path);
        if (parsed == server.project().analysis()->projectFiles().end() || !parsed->second) return;
        // Parsed as the server parses it, grammar and lexical errors and all.
        compiler::ParseOptions options;
        options.quietInactiveBranches = true;
        options.recoverFromErrors = true;
        const compiler::DiscardReportsScope quiet;
        const compiler::TokenPtr fresh = compiler::parseFile(document.path, text, options);
        if (!fresh) return;
        ++comparedTables;
        for (compiler::TokenPtr token = fresh->next().lock(); token; token = token->next().lock()) {
            if (token->sourceText.empty()) continue;
            const compiler::TokenPtr found = server.project().analysis()->findTokenAt(
                server.project().uriToPath(uriOf(document)), token->position.line(), token->position.column, true);
            ASSERT_TRUE(found) << "no token at " << token->position.line() << ":" << token->position.column
                               << " of:\n" << text;
            EXPECT_EQ(found->sourceText, token->sourceText)
                << "at " << token->position.line() << ":" << token->position.column << " of:\n" << text;
            // The token itself stands there too: the answers read its position, wherever the
            // analysis has hung it (an included file's top-level statements in the start file).
            EXPECT_EQ(std::make_pair(found->position.column, found->position.byteOffset()),
                      std::make_pair(token->position.column, token->position.byteOffset()))
                << "'" << token->sourceText << "' at " << token->position.line() << ":" << token->position.column
                << " of:\n" << text;
        }
    }

    void expectServerHoldsTheEditorsTexts(int step) {
        for (const Document& document : documents) {
            std::string expected = toUtf8(document.editor);
            if (!document.open) {
                // Read from disk for a client other than Visual Studio Code: without carriage returns.
                expected = document.disk;
                std::erase(expected, '\r');
            }
            std::string stored;
            // A closed document's text is the disk's, stored or read when next parsed.
            const bool keep = server.project().buildSettings().keepCarriageReturns;
            if (server.project().documents().sourceText(document.path, stored, keep)) {
                ASSERT_EQ(stored, expected) << "step " << step << " of " << document.path;
            } else {
                ADD_FAILURE() << "no text for " << document.path;
            }
            if (server.project().status().parsed && document.open) expectTablesFollowTheText(document, expected);
        }
    }

    // Where the editor's text has a line start, and with `andEnd` the end of its last line too.
    static std::vector<std::pair<uint32_t, uint32_t>> lineStarts(const std::u16string& text, bool andEnd) {
        std::vector<std::pair<uint32_t, uint32_t>> places{{0, 0}};
        uint32_t line = 0, character = 0;
        for (const char16_t unit : text) {
            ++character;
            if (unit == u'\n') line += 1, character = 0, places.emplace_back(line, 0);
        }
        if (andEnd) places.emplace_back(line, character);
        return places;
    }

    // Types `typed` key by key at one of `places`, as an editor without closing quotes or ends
    // sends it, and reparses where a key asks for it; `afterKey` checks the server after each key.
    // Returns the count of keys.
    template <class Check>
    size_t typeKeyByKey(Document& document, const std::vector<std::pair<uint32_t, uint32_t>>& places,
                        const std::u16string& typed, const Check& afterKey) {
        auto at = places[draw() % places.size()];
        size_t keys = 0;
        for (const char16_t unit : typed) {
            sendRange(document, at, at, toUtf8(std::u16string(1, unit)), true);
            if (unit == u'\n') at = {at.first + 1, 0};
            else ++at.second;
            ++keys;
            if (!server.project().status().parsed) server.project().ensureParsed();
            afterKey();
            if (testing::Test::HasFatalFailure()) break;
        }
        return keys;
    }

    // A session's start: the documents opened as they are on disk and analysed.
    void openEveryDocument(uint32_t seed) {
        generator.seed(seed);
        for (Document& document : documents) {
            if (document.open) closeDocument(document);
            openDocument(document, false);
        }
        server.project().ensureParsed();
    }

    uint32_t draw() { return uint32_t(generator()); }

    std::mt19937 generator;
    std::vector<Document> documents;
    size_t comparedTables = 0;
};

TEST_F(RandomEdits, TheServerAlwaysHoldsTheEditorsText) {
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        generator.seed(seed);
        for (Document& document : documents)
            if (document.open) closeDocument(document);
        openDocument(documents[0], false);
        server.project().ensureParsed();
        for (int step = 0; step < 250; ++step) {
            Document& document = documents[draw() % documents.size()];
            const uint32_t choice = draw() % 100;
            if (!document.open) {
                if (choice < 15) rangedEdit(document, true);  // dropped: the document is not open
                else openDocument(document, choice % 3 == 0);
            } else if (choice < 60) {
                rangedEdit(document);
            } else if (choice < 70) {
                wholeChange(document);
            } else if (choice < 78) {
                saveDocument(document);
            } else if (choice < 88) {
                closeDocument(document);
            } else {
                server.project().ensureParsed();
                if (draw() % 2 == 0) typeBlanks(document);
            }
            expectServerHoldsTheEditorsTexts(step);
            if (HasFatalFailure()) return;
        }
    }
    // The token check ran on parsed documents, not only on broken ones.
    EXPECT_GT(comparedTables, 20u);
}

// Blanks typed into the documents of a project whose start file includes the other: the
// analysis runs the included file's top-level statements in the start file's `___main`, and
// every token of both documents must still stand where a fresh parse puts it.
TEST_F(RandomEdits, TypedBlanksKeepEveryTokenWhereAFreshParsePutsIt) {
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        openEveryDocument(seed);
        for (int step = 0; step < 40; ++step) {
            typeBlanks(documents[draw() % documents.size()]);
            // Blanks in a literal or a comment (also at the start of a line it goes on in) take
            // a reparse.
            if (!server.project().status().parsed) server.project().ensureParsed();
            expectServerHoldsTheEditorsTexts(step);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GE(comparedTables, 200u);
}

// Literals typed key by key, as an editor without closing quotes sends them: strings (with their
// escapes, over lines), character literals, comments and numbers, at the start of a line or at the
// end of one, in the start file and in the file it includes. At every key the typed document keeps
// a tree whose tokens stand where a fresh parse puts them, however far the open literal runs.
TEST_F(RandomEdits, LiteralsTypedKeyByKeyKeepTheDocumentsTree) {
    const char* const literals[] = {
        "string s = \"one \\\"two\\\"\\n\"\n", "int32 q = 'a'\n", "/* a note\n   over lines */\n",
        "// a line comment\n", "int32 h = 0x1F + 0b101 + 0o17 + 1_000\n", "real32 r = 1.5e-3 + 012\n",
        "string v = \"one\ntwo\"\n", "#include \"lib.k\"\n", "x = \"\\u00e9\\x41\" + `raw`\n",
    };
    size_t keys = 0;
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        openEveryDocument(seed);
        for (int step = 0; step < 6; ++step) {
            Document& document = documents[draw() % documents.size()];
            const std::u16string literal = toUtf16(literals[draw() % (sizeof literals / sizeof literals[0])]);
            // At a line's start, or at the end of the last line.
            keys += typeKeyByKey(document, lineStarts(document.editor, true), literal, [&] {
                const auto parsed = server.project().analysis()->projectFiles().find(document.path);
                ASSERT_TRUE(parsed != server.project().analysis()->projectFiles().end() && parsed->second)
                    << "no tree of " << document.path << " for:\n" << toUtf8(document.editor);
                expectServerHoldsTheEditorsTexts(step);
            });
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(keys, 300u);
}

// Declarations typed key by key at the start of a line: `define` and `instance` lines whose base
// class is being typed (names that no class has, on the way to one that does, and one that never
// resolves), with members. At every key the project keeps its analysis: the object model is there,
// with the other document's class and the start file's method, and the typed document's tree.
TEST_F(RandomEdits, DeclarationsTypedKeyByKeyKeepTheProjectsModel) {
    const char* const declarations[] = {
        "define Thing Gate\n    property int32 width = 2\nend\n",
        "define Gat Fence\n    method open() returns int32\n        return 1\n    end\nend\n",
        "instance Thing g_thing\n    .size = 3\nend\n",
        "define baseobj Late\nend\n",
    };
    size_t keys = 0;
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        openEveryDocument(seed);
        for (int step = 0; step < 4; ++step) {
            Document& document = documents[draw() % documents.size()];
            const std::u16string declaration = toUtf16(declarations[draw() % (sizeof declarations / sizeof declarations[0])]);
            keys += typeKeyByKey(document, lineStarts(document.editor, false), declaration, [&] {
                const std::string typed = toUtf8(document.editor);
                ASSERT_TRUE(server.project().analysis()->objectModel()) << "no object model for:\n" << typed;
                const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
                ASSERT_TRUE(library);
                // The start file's method and the included file's class stay, whatever is typed
                // into either (the typed text may open a block that holds what follows it).
                if (&document != &documents[0]) {
                    EXPECT_TRUE(library->findGlobalMethod("move(int32)")) << typed;
                }
                if (&document != &documents[1]) {
                    EXPECT_TRUE(library->projectClasses().count("Thing")) << typed;
                }
                expectServerHoldsTheEditorsTexts(step);
            });
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(keys, 200u);
}

// Blanks and lines of blanks alone changed all over the documents in one notification at a time,
// ranged or whole, in the start file and the file it includes: what the analysis takes in place
// keeps every token of both documents where a fresh parse puts it; a change it cannot take
// (blanks that join tokens, blanks or lines inside a string or a comment) waits for a reparse.
TEST_F(RandomEdits, BlanksChangedAllOverADocumentKeepEveryTokenWhereAFreshParsePutsIt) {
    size_t inPlace = 0, reparsed = 0;
    for (const uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        openEveryDocument(seed);
        for (int step = 0; step < 40; ++step) {
            changeBlanks(documents[draw() % documents.size()], draw() % 2 == 0);
            if (server.project().status().parsed) {
                ++inPlace;
            } else {
                ++reparsed;
                server.project().ensureParsed();
            }
            expectServerHoldsTheEditorsTexts(step);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(inPlace, 60u);
    EXPECT_GT(reparsed, 0u);
}

}  // namespace
