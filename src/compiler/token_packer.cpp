#include "compiler/token_packer.h"

#include <cstdint>
#include <limits>

#include "core/var.h"

namespace compiler {
namespace {

bool equalsIgnoringCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerWord[i]) return false;
    }
    return true;
}

// A base-10 number with an optional sign as a 32-bit integer, saturating at the limits; reading
// stops at the first byte that is no digit. Independent of the process locale and of the width
// of `long`.
int32_t readSaturatedInt32(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const int64_t limit = negative ? -int64_t(std::numeric_limits<int32_t>::min())
                                   : int64_t(std::numeric_limits<int32_t>::max());
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude >= limit) {
            magnitude = limit;
            break;
        }
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

TokenPacker::TokenPacker(const std::string& path) {
    autoformatSettings.sorted = false;
    startFile(path);
}

void TokenPacker::startFile(const std::string& path) {
    root = std::make_shared<Token>(Token::FileTag{}, path);
    current = root;
    last = root;
}

void TokenPacker::appendChild(const TokenPtr& token) { current->appendChild(token); }

void TokenPacker::appendNoise(const TokenPtr& token) { current->appendNoise(token); }

void TokenPacker::appendLinkedChild(const TokenPtr& token) {
    last->setNext(token);
    last = token;
    appendChild(token);
}

void TokenPacker::appendLinkedNoise(const TokenPtr& token) {
    last->setNext(token);
    last = token;
    appendNoise(token);
}

void TokenPacker::setAutoformatCommand(std::string_view word) { autoformatCommand = core::String(std::string(word)); }

void TokenPacker::setAutoformatKey(std::string_view key) { autoformatKey = core::String(std::string(key)); }

void TokenPacker::setAutoformatWord(std::string_view word) {
    core::Var value;
    if (equalsIgnoringCase(word, "false") || equalsIgnoringCase(word, "off") || equalsIgnoringCase(word, "no")) {
        value = core::Var(false);
    } else if (equalsIgnoringCase(word, "true") || equalsIgnoringCase(word, "on") || equalsIgnoringCase(word, "yes")) {
        value = core::Var(true);
    } else {
        value = core::Var(core::String(std::string(word)));
    }
    autoformatSettings.set(autoformatKey, value);
}

void TokenPacker::setAutoformatNumber(std::string_view number) {
    autoformatSettings.set(autoformatKey, core::Var(readSaturatedInt32(number)));
}

void TokenPacker::annotateComment(const TokenPtr& comment) {
    core::Var directive;
    if (!autoformatCommand.isEmpty()) {
        directive = core::Var(autoformatCommand);
    } else if (!autoformatSettings.isEmpty()) {
        core::Map settings = autoformatSettings;
        directive = core::Var(settings);
    }
    if (directive.type() != core::Var::Null) {
        core::Map annotated;
        annotated.set("autoformat", directive);
        annotated.set("raw", comment->value);
        comment->value = core::Var(annotated);
    }
    autoformatCommand.clear();
    autoformatSettings = core::Map();
    autoformatSettings.sorted = false;
    autoformatKey.clear();
}

}  // namespace compiler
