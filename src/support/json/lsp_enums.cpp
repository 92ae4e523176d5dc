#include "support/json/lsp_enums.h"

namespace support::JSON::details {

NumericEnum::NumericEnum(const char* name, std::initializer_list<int32_t> values) : m_name(name), m_values(values) {}

int32_t NumericEnum::read(const core::Var& value) const {
    const uint32_t type = value.type();
    if (type != core::Var::Int8 && type != core::Var::Int16 && type != core::Var::Int32) {
        throw InvalidValue(m_name, value);
    }
    const int32_t number = value.toInt32();
    if (!contains(number)) throw InvalidValue(m_name, value);
    return number;
}

StringEnum::StringEnum(const char* name, std::initializer_list<std::pair<const char*, int32_t>> entries)
    : m_name(name) {
    for (const auto& [text, code] : entries) {
        m_byText.emplace(text, code);
        m_byCode.emplace(code, core::String(text));
    }
}

int32_t StringEnum::read(const core::Var& value) const {
    if (!value.isString()) throw InvalidValue(m_name, value);
    const core::String text = value.toString();
    const auto found = m_byText.find(text.toStdString());
    if (found == m_byText.end()) throw InvalidValue(m_name, value);
    return found->second;
}

core::String StringEnum::text(int32_t code) const {
    const auto found = m_byCode.find(code);
    return found == m_byCode.end() ? core::String() : found->second;
}

StringEnum makeEnumTable(const char* name, std::initializer_list<std::pair<const char*, int32_t>> entries) {
    return StringEnum(name, entries);
}

}  // namespace support::JSON::details

namespace support::JSON::LSP {

// Each table is built on first use (thread-safe one-time initialisation) and read-only afterwards.
#define KESTRO_NUMERIC_ENUM(E, ...)                                     \
    const details::NumericEnum& jsonEnum(E) {                           \
        static const details::NumericEnum table(#E, {__VA_ARGS__});     \
        return table;                                                   \
    }
#define KESTRO_STRING_ENUM(E, ...)                                                   \
    const details::StringEnum& jsonEnum(E) {                                         \
        static const details::StringEnum table = details::makeEnumTable(#E, {__VA_ARGS__}); \
        return table;                                                                \
    }

KESTRO_NUMERIC_ENUM(CompletionItemKind, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                    23, 24, 25)
KESTRO_NUMERIC_ENUM(CompletionItemTag, 1)
KESTRO_NUMERIC_ENUM(CompletionTriggerKind, 1, 2, 3)
KESTRO_NUMERIC_ENUM(CodeActionTriggerKind, 1, 2)
KESTRO_NUMERIC_ENUM(DiagnosticSeverity, 1, 2, 3, 4)
KESTRO_NUMERIC_ENUM(DiagnosticTag, 1, 2)
KESTRO_NUMERIC_ENUM(InsertTextMode, 1, 2)
KESTRO_NUMERIC_ENUM(PrepareSupportDefaultBehavior, 1)
KESTRO_NUMERIC_ENUM(SymbolKind, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                    25, 26)
KESTRO_NUMERIC_ENUM(SymbolTag, 1)

KESTRO_STRING_ENUM(CodeActionKind, {"", 0}, {"quickfix", 1}, {"refactor", 2}, {"refactor.extract", 3},
                   {"refactor.inline", 4}, {"refactor.rewrite", 5}, {"source", 6}, {"source.organizeImports", 7},
                   {"source.fixAll", 8})
KESTRO_STRING_ENUM(FailureHandlingKind, {"abort", 0}, {"transactional", 1}, {"textOnlyTransactional", 2}, {"undo", 3})
KESTRO_STRING_ENUM(FoldingRangeKind, {"comment", 0}, {"imports", 1}, {"region", 2})
KESTRO_STRING_ENUM(MarkupKind, {"plaintext", 0}, {"markdown", 1})
KESTRO_STRING_ENUM(PositionEncodingKind, {"utf-8", 0}, {"utf-16", 1}, {"utf-32", 2})
KESTRO_STRING_ENUM(ResourceOperationKind, {"create", 0}, {"rename", 1}, {"delete", 2})
KESTRO_STRING_ENUM(TokenFormat, {"relative", 0})
KESTRO_STRING_ENUM(TraceValue, {"off", 0}, {"messages", 1}, {"verbose", 2})
KESTRO_STRING_ENUM(FileOperationPatternKind, {"file", 0}, {"folder", 1})

#undef KESTRO_NUMERIC_ENUM
#undef KESTRO_STRING_ENUM

}  // namespace support::JSON::LSP
