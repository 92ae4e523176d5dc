// compiler::TokenPacker: the state of a grammar run over one file. While tokenizing it holds the
// file token that receives every token, the tail of the file's flat token sequence and the
// formatter directive of the line comment being read; its methods are the grammar's actions.
#pragma once

#include <string>
#include <string_view>

#include "compiler/token.h"
#include "core/map.h"
#include "core/string.h"

namespace compiler {

class TokenPacker {
public:
    // For the tokenizer: a new file token for `path` becomes the root, the current parent and
    // the start of the flat sequence.
    explicit TokenPacker(const std::string& path);

    TokenPacker(const TokenPacker&) = delete;
    TokenPacker& operator=(const TokenPacker&) = delete;

    // Makes a new file token (kind file, value the path) the root, the current parent and the
    // last token of the flat sequence.
    void startFile(const std::string& path);
    // The tree this run has filled.
    TokenPtr currentToken() const { return root; }

    // --- tree building ---
    void appendChild(const TokenPtr& token);
    void appendNoise(const TokenPtr& token);
    // Link the token after the last one of the flat sequence, then append it as child or noise.
    void appendLinkedChild(const TokenPtr& token);
    void appendLinkedNoise(const TokenPtr& token);

    // --- formatter directives of line comments ---
    // A directive of one word ("// autoformat: off").
    void setAutoformatCommand(std::string_view word);
    // The key whose value the next setting stores ("indent" of "indent=4").
    void setAutoformatKey(std::string_view key);
    // A word value: false/off/no and true/on/yes (any case) become booleans, any other word text.
    void setAutoformatWord(std::string_view word);
    // A decimal value with an optional sign, stored as a 32-bit integer that saturates at the
    // type's limits.
    void setAutoformatNumber(std::string_view number);
    // Gives a line comment the directive read from it: its value becomes the map
    // {"autoformat": command or settings, "raw": its former value}. Clears the directive fields
    // either way, so each comment only carries its own directive.
    void annotateComment(const TokenPtr& comment);

    // --- state ---
    TokenPtr root;     // the token this run fills: the file token
    TokenPtr current;  // the parent whose child list the actions extend
    TokenPtr last;     // the last token linked into the flat sequence
    core::String autoformatCommand;
    core::Map autoformatSettings;  // iterated in insertion order
    core::String autoformatKey;
};

}  // namespace compiler
