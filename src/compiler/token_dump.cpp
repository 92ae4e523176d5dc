// The S-expression text of token trees (format described in the header).
#include "compiler/token_dump.h"

#include <charconv>

#include "core/map_key.h"

namespace compiler {
namespace {

// Indexed by the token kind's number, so the order must follow TokenKind. The size comes from
// kCount: a kind added there without a tag here still compiles, but leaves a null pointer that
// tag() would turn into a std::string.
constexpr const char* kTags[TokenKind::kCount] = {
    "string", "integral", "float", "bool", "null", "constant", "operator", "identifier", "keyword", "nl",
    "comment", "file", "body", "local", "ws",
};

std::string quoted(const std::string& text) {
    return "\"" + core::String(text).cEncode(true).toStdString() + "\"";
}

// The shortest digits that read back as the same real: plain for moderate magnitudes (100000,
// 0.001), with an exponent for very large or small ones (1e+300).
template <typename Real>
std::string shortest(Real real) {
    // Neither conversion is checked for an error, because both fit with room to spare: the
    // shortest scientific form of a double takes about two dozen characters, and the fixed form is
    // made only for exponents from -5 to 16.
    char buffer[512];
    const auto scientific = std::to_chars(buffer, buffer + sizeof buffer, real, std::chars_format::scientific);
    // A copy, since the fixed conversion below writes over the same buffer.
    const std::string text(buffer, scientific.ptr);
    const size_t e = text.find('e');
    if (e == std::string::npos) return text;  // inf, nan
    const int exponent = std::stoi(text.substr(e + 1));
    // The exponent of the scientific form picks the notation: 100000 first gives 1e+05, so 5 is in
    // range and the fixed form is returned, while 1e+17 stays as it is. Both bounds belong to the
    // fixed range, so 1e-05 comes out as 0.00001.
    if (exponent < -5 || exponent > 16) return text;
    const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, real, std::chars_format::fixed);
    return std::string(buffer, fixed.ptr);
}

// The suffix keeps equal numbers of different types apart: 5 dumps as 5:i32 from an Int32 and as a
// bare 5 from a UInt64, the one integer type with an empty suffix.
template <typename Integer>
std::string integer(Integer number, const char* suffix) {
    return std::to_string(number) + suffix;
}

// A number outside the table is shown as such instead of being read past the table's end, so a
// token with a bad kind can still be dumped.
std::string tag(uint32_t kind) {
    return kind < TokenKind::kCount ? std::string(kTags[kind]) : "kind<" + std::to_string(kind) + ">";
}

// The value part of one token, or empty when the kind shows none.
std::string valuePart(const Token& token) {
    // Operators and keywords take their text from the token's id and the default branch from its
    // value. For the kinds that return nothing, the tag alone has to tell what the token is.
    switch (token.kind) {
    case TokenKind::Operator: {
        std::string result = quoted(Token::operatorText(token.id));
        if (token.id == OperatorId::UnaryPlus || token.id == OperatorId::UnaryMinus) result += " unary";
        return result;
    }
    case TokenKind::Keyword:
        return quoted(Token::keywordText(token.id));
    case TokenKind::NewLine:
    case TokenKind::NullLiteral:
    case TokenKind::Body:
    case TokenKind::Local:
        return std::string();
    default:
        return dumpValue(token.value);
    }
}

// A value inside a list or map, where the null value needs a word of its own.
std::string nestedValue(const core::Var& value) {
    // dumpValue() gives an empty text for null, which would make the element vanish between its
    // neighbours: a list of 1, null and 2 as Int32 has to read [1:i32 nil 2:i32].
    return value.isValid() ? dumpValue(value) : std::string("nil");
}

// The blank is added only together with a word, so a part that comes back empty leaves no double
// blank behind.
void appendWord(std::string& out, const std::string& word) {
    if (word.empty()) return;
    out += ' ';
    out += word;
}

// TAG, VALUE and ATTRIBUTES of one token, separated by blanks.
std::string head(const Token& token, const TokenDumpOptions& options) {
    std::string out = tag(token.kind);
    appendWord(out, valuePart(token));
    if (options.positions && token.position.line() != 0) {
        appendWord(out, "@" + std::to_string(token.position.line()) + ":" + std::to_string(token.position.column));
    }
    if (token.synthetic) appendWord(out, "@synthetic");
    if (token.builtIn) appendWord(out, "@builtin");
    if (token.missing) appendWord(out, "@missing");
    if (token.skipped) appendWord(out, "@skipped");
    if (options.highlight && token.highlightKind != 0) {
        appendWord(out, "@hl=" + std::to_string(token.highlightKind));
    }
    return out;
}

// Calls visit(prefix, token) for each owned token in the dump's order: children (prefix ""),
// noise ("~") and roles ("NAME=").
template <typename Visit>
void forEachOwned(const Token& token, const TokenDumpOptions& options, Visit visit) {
    // Nothing here looks for repeats: a token held both as a child and in a role is visited, and
    // so dumped, once for each.
    if (options.children) {
        for (const TokenPtr& child : token.children) visit(std::string(), child);
    }
    if (options.noise) {
        for (const TokenPtr& item : token.noise) visit(std::string("~"), item);
    }
    if (options.roles) {
        for (const auto& [name, role] : token.roles) visit(name + "=", role);
    }
}

// Recursion follows only the links that forEachOwned() visits, and the options pass down
// unchanged. Without withOwned only the head stands between the parentheses, which is what
// dumpSequence() needs.
void dumpInto(std::string& out, const Token& token, const TokenDumpOptions& options, bool withOwned) {
    out += '(';
    out += head(token, options);
    if (withOwned) {
        forEachOwned(token, options, [&](const std::string& prefix, const TokenPtr& owned) {
            out += ' ';
            out += prefix;
            // An empty slot still leaves a mark, so the owned tokens after it keep their visible
            // place in the order.
            if (owned) dumpInto(out, *owned, options, true); else out += "()";
        });
    }
    out += ')';
}

void indentedInto(std::string& out, const std::string& prefix, const Token& token, const TokenDumpOptions& options,
                  size_t depth) {
    out.append(depth * 2, ' ');
    out += prefix;
    out += head(token, options);
    out += '\n';
    forEachOwned(token, options, [&](const std::string& ownedPrefix, const TokenPtr& owned) {
        if (owned) {
            indentedInto(out, ownedPrefix, *owned, options, depth + 1);
        } else {
            // The parent writes the line of an empty slot itself, hence depth + 1: it lines up
            // with the siblings that the recursive call indents.
            out.append((depth + 1) * 2, ' ');
            out += ownedPrefix + "()\n";
        }
    });
}

}  // namespace

// Lists and maps come back here through nestedValue() for each item, so they nest to any depth. A
// null value gives an empty text, which head() then leaves out.
std::string dumpValue(const core::Var& value) {
    switch (value.type()) {
    case core::Var::Null:
        return std::string();
    case core::Var::Bool:
        return core::cast::to<bool>(value, false) ? "true" : "false";
    case core::Var::UInt8:
        return integer(static_cast<unsigned>(core::cast::to<uint8_t>(value, false)), ":u8");
    case core::Var::Int8:
        return integer(static_cast<int>(core::cast::to<int8_t>(value, false)), ":i8");
    case core::Var::UInt16:
        return integer(core::cast::to<uint16_t>(value, false), ":u16");
    case core::Var::Int16:
        return integer(core::cast::to<int16_t>(value, false), ":i16");
    case core::Var::UInt32:
        return integer(core::cast::to<uint32_t>(value, false), ":u32");
    case core::Var::Int32:
        return integer(core::cast::to<int32_t>(value, false), ":i32");
    case core::Var::UInt64:
        return integer(core::cast::to<uint64_t>(value, false), "");
    case core::Var::Int64:
        return integer(core::cast::to<int64_t>(value, false), ":i64");
    case core::Var::Real32:
        // The suffix also marks a whole number as a real: 1.0 is shortened to 1 and dumps as
        // 1:f32.
        return shortest(core::cast::to<float>(value, false)) + ":f32";
    case core::Var::Real64:
        return shortest(core::cast::to<double>(value, false)) + ":f64";
    case core::Var::Object:
        // The object's content is not looked at. Inside a list or map this word differs from nil,
        // which stands for a null value.
        return "null";
    case core::Var::StringType:
        return quoted(core::cast::to<core::String>(value, false).toStdString());
    case core::Var::ListType: {
        const core::List list = core::cast::to<core::List>(value, false);
        std::string out = "[";
        for (uint32_t i = 0; i < list.size(); ++i) {
            if (i != 0) out += ' ';
            out += nestedValue(list[static_cast<int32_t>(i)]);
        }
        return out + "]";
    }
    case core::Var::MapType: {
        const core::Map map = core::cast::to<core::Map>(value, false);
        std::string out = "{";
        bool first = true;
        map.forEach([&](const core::Map::Key& key, const core::Var& item) {
            if (!first) out += ' ';
            first = false;
            // Only text keys get quotes, so the text key 1 and a numeric key 1 look different.
            // Blanks separate keys from values as well as entry from entry, so the content reads
            // in pairs: {"a" 1:i32 "b" nil}.
            out += key.isText() ? quoted(key.text().toStdString()) : core::Map::keyToString(key).toStdString();
            out += ' ';
            out += nestedValue(item);
            return true;
        });
        return out + "}";
    }
    default:
        return "<" + core::Var::typeName(value.type()).toStdString() + ">";
    }
}

std::string dumpToken(const Token& token, const TokenDumpOptions& options) {
    std::string out;
    dumpInto(out, token, options, true);
    return out;
}

std::string dumpList(const TokenList& tokens, const TokenDumpOptions& options) {
    std::string out;
    for (const TokenPtr& token : tokens) {
        // Testing the text is enough to find the first token, since each dump has at least its
        // parentheses.
        if (!out.empty()) out += ' ';
        out += dumpToken(*token, options);
    }
    return out;
}

std::string dumpIndented(const Token& token, const TokenDumpOptions& options) {
    std::string out;
    indentedInto(out, std::string(), token, options, 0);
    return out;
}

std::string dumpIndented(const TokenList& tokens, const TokenDumpOptions& options) {
    std::string out;
    for (const TokenPtr& token : tokens) {
        if (token) indentedInto(out, std::string(), *token, options, 0); else out += "()\n";
    }
    return out;
}

// Walks the nextToken links instead of the tree, with heads only, so the options for children,
// noise and roles have no effect here. The links are weak: the walk ends at the first one that is
// empty or whose token is gone, and the locked pointer keeps the current token alive while its own
// link is read.
std::string dumpSequence(const Token& first, const TokenDumpOptions& options) {
    std::string out;
    dumpInto(out, first, options, false);
    for (TokenPtr token = first.nextToken.lock(); token; token = token->nextToken.lock()) {
        out += ' ';
        dumpInto(out, *token, options, false);
    }
    return out;
}

}  // namespace compiler
