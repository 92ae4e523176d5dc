// The enumerations of the protocol records. Numeric ones travel as JSON integers and must lie in
// their value set; string ones travel as fixed texts and are held as this system's own codes.
// Every enumeration is a closed set: a value outside it makes its record fail.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>

#include "support/json/json_mapping.h"

namespace support::JSON::details {

// The value set of a numeric enumeration, built once on first use.
class NumericEnum {
public:
    NumericEnum(const char* name, std::initializer_list<int32_t> values);
    const core::String& name() const { return m_name; }
    bool contains(int32_t value) const { return m_values.count(value) != 0; }
    // The value, or InvalidValue(name, value) when it is not a signed integer of at most 32 bits
    // or not in the set.
    int32_t read(const core::Var& value) const;

private:
    core::String m_name;
    std::unordered_set<int32_t> m_values;
};

// The two-way table of a string enumeration: text to code and code to text.
class StringEnum {
public:
    StringEnum(const char* name, std::initializer_list<std::pair<const char*, int32_t>> entries);
    const core::String& name() const { return m_name; }
    // The code of a text (exact, byte-wise), or InvalidValue(name, value).
    int32_t read(const core::Var& value) const;
    // The text of a code; the empty text for a code without entry (records never hold one).
    core::String text(int32_t code) const;

private:
    core::String m_name;
    std::map<std::string, int32_t> m_byText;
    std::map<int32_t, core::String> m_byCode;
};

// A string enumeration's table from its (text, code) pairs.
StringEnum makeEnumTable(const char* name, std::initializer_list<std::pair<const char*, int32_t>> entries);

// Enumerations reach their table through jsonEnum(E), declared next to each one.
template <typename E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(E& out, const core::Var& value) { out = E(jsonEnum(E{}).read(value)); }
    static core::Var write(E value) {
        const auto& table = jsonEnum(E{});
        if constexpr (std::is_same_v<std::decay_t<decltype(table)>, NumericEnum>) {
            return core::Var(int32_t(value));
        } else {
            return core::Var(table.text(int32_t(value)));
        }
    }
    static const core::String& name() { return jsonEnum(E{}).name(); }
};

}  // namespace support::JSON::details

namespace support::JSON::LSP {

enum class CompletionItemKind : int32_t {
    Text = 1, Method, Function, Constructor, Field, Variable, Class, Interface, Module, Property, Unit, Value,
    Enum, Keyword, Snippet, Color, File, Reference, Folder, EnumMember, Constant, Struct, Event, Operator,
    TypeParameter
};
enum class CompletionItemTag : int32_t { Deprecated = 1 };
enum class CompletionTriggerKind : int32_t { Invoked = 1, TriggerCharacter = 2, TriggerForIncompleteCompletions = 3 };
enum class CodeActionTriggerKind : int32_t { Invoked = 1, Automatic = 2 };
enum class DiagnosticSeverity : int32_t { Error = 1, Warning = 2, Information = 3, Hint = 4 };
enum class DiagnosticTag : int32_t { Unnecessary = 1, Deprecated = 2 };
enum class InsertTextMode : int32_t { AsIs = 1, AdjustIndentation = 2 };
enum class PrepareSupportDefaultBehavior : int32_t { Identifier = 1 };
enum class SymbolKind : int32_t {
    File = 1, Module, Namespace, Package, Class, Method, Property, Field, Constructor, Enum, Interface, Function,
    Variable, Constant, String, Number, Boolean, Array, Object, Key, Null, EnumMember, Struct, Event, Operator,
    TypeParameter
};
enum class SymbolTag : int32_t { Deprecated = 1 };

enum class CodeActionKind : int32_t {
    Empty = 0, QuickFix, Refactor, RefactorExtract, RefactorInline, RefactorRewrite, Source,
    SourceOrganizeImports, SourceFixAll
};
enum class FailureHandlingKind : int32_t { Abort = 0, Transactional, TextOnlyTransactional, Undo };
enum class FoldingRangeKind : int32_t { Comment = 0, Imports, Region };
enum class MarkupKind : int32_t { PlainText = 0, Markdown };
enum class PositionEncodingKind : int32_t { Utf8 = 0, Utf16, Utf32 };
enum class ResourceOperationKind : int32_t { Create = 0, Rename, Delete };
enum class TokenFormat : int32_t { Relative = 0 };
enum class TraceValue : int32_t { Off = 0, Messages, Verbose };
enum class FileOperationPatternKind : int32_t { File = 0, Folder };

const details::NumericEnum& jsonEnum(CompletionItemKind);
const details::NumericEnum& jsonEnum(CompletionItemTag);
const details::NumericEnum& jsonEnum(CompletionTriggerKind);
const details::NumericEnum& jsonEnum(CodeActionTriggerKind);
const details::NumericEnum& jsonEnum(DiagnosticSeverity);
const details::NumericEnum& jsonEnum(DiagnosticTag);
const details::NumericEnum& jsonEnum(InsertTextMode);
const details::NumericEnum& jsonEnum(PrepareSupportDefaultBehavior);
const details::NumericEnum& jsonEnum(SymbolKind);
const details::NumericEnum& jsonEnum(SymbolTag);

const details::StringEnum& jsonEnum(CodeActionKind);
const details::StringEnum& jsonEnum(FailureHandlingKind);
const details::StringEnum& jsonEnum(FoldingRangeKind);
const details::StringEnum& jsonEnum(MarkupKind);
const details::StringEnum& jsonEnum(PositionEncodingKind);
const details::StringEnum& jsonEnum(ResourceOperationKind);
const details::StringEnum& jsonEnum(TokenFormat);
const details::StringEnum& jsonEnum(TraceValue);
const details::StringEnum& jsonEnum(FileOperationPatternKind);

}  // namespace support::JSON::LSP
