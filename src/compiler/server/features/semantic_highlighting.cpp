/*
 * Packs a file's tokens into one base64 string per line for the semantic highlighting message. The
 * tokens are walked in file order, each is split into its parts per line, and LineEncoder gathers
 * these in a buffer that it closes when another line begins. Parts must therefore arrive grouped
 * by line, or a line would get several entries.
 */
#include "compiler/server/features/semantic_highlighting.h"

#include "compiler/server/analysis/highlight_table.h"
#include "compiler/token.h"
#include "core/data.h"

namespace compiler {

namespace LSP = support::JSON::LSP;

namespace {

// Collects the pieces line by line; a piece on another line closes the one being filled.
class LineEncoder {
public:
    void add(uint32_t line, uint32_t column, uint32_t length, uint16_t kind) {
        if (length == 0) return;
        if (line != current + 1) {
            close();
            current = line - 1;
        }
        buffer.writeUInt32(column - 1);
        buffer.writeUInt16(uint16_t(length));
        buffer.writeUInt16(kind);
    }
    support::JSON::Array<LSP::SemanticHighlightingInformation> finish() {
        // The last line has no successor to close it.
        close();
        return std::move(lines);
    }

private:
    void close() {
        // Lines without parts get no entry.
        if (buffer.size() != 0) lines.push_back({int32_t(current), buffer.toBase64()});
        buffer = core::Data();
    }

    core::Data buffer;
    uint32_t current = 0;
    support::JSON::Array<LSP::SemanticHighlightingInformation> lines;
};

}  // namespace

support::JSON::Array<LSP::SemanticHighlightingInformation> highlightingLines(const Token& fileToken,
                                                                            const HighlightTable& highlights) {
    LineEncoder encoder;
    // Starts behind the file token, which gets no highlight itself.
    for (TokenPtr token = fileToken.next().lock(); token; token = token->next().lock()) {
        const uint16_t kind = highlights.kindOf(*token);
        token->forEachLinePart(
            [&](uint32_t line, uint32_t column, uint32_t length) { encoder.add(line, column, length, kind); });
    }
    return encoder.finish();
}

LSP::SemanticHighlightingParams semanticHighlighting(const std::string& uri, const Token* fileToken,
                                                     const HighlightTable& highlights) {
    LSP::SemanticHighlightingParams params;
    params.textDocument.uri.text = core::String(uri);
    params.textDocument.version = 0;
    // Without a file token the message still names the document.
    if (fileToken) params.lines = highlightingLines(*fileToken, highlights);
    return params;
}

}  // namespace compiler
