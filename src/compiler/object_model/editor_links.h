// Editor links: what the analysis hands the server for hover and completion. While a reparse is
// resolved, items and nodes report, per token, a hover generator (through a link sink) or a
// completion producer (through a completion registrar); the server owns both callables and the
// tables behind them, and its providers turn them into answers later. This header holds the
// shared records (completion items and lists, the generator base and the kinds that the object
// model makes), the callable types, and the walkers of type expressions with the type-name
// producers, which need nothing but tokens and the type library.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "compiler/object_model/items.h"
#include "compiler/token.h"
#include "core/string.h"

namespace compiler {

// LSP completion item kinds used by the analysis.
namespace CompletionKind {
enum : uint32_t { Method = 2, Variable = 6, Property = 10, Keyword = 14, EnumMember = 20, Struct = 22 };
}  // namespace CompletionKind

// Sort groups: the sort text of an item is its group followed by its label, so the editor lists
// groups in letter order.
namespace SortGroup {
inline constexpr const char* Keyword = "B ";
inline constexpr const char* Constant = "C ";
inline constexpr const char* Variable = "D ";
inline constexpr const char* Property = "E ";
inline constexpr const char* Method = "G ";
inline constexpr const char* TypeName = "H ";
}  // namespace SortGroup

struct CompletionItem {
    std::string label;
    uint32_t kind = 0;
    std::string detail;
    std::string documentation;
    std::string sortText;
    std::string insertText;
};

// The items that the producers of one completion request add, in the order added.
class CompletionList {
public:
    // Appends an item for `label` unless a typed `prefix` is not where the label begins (byte-wise,
    // case-sensitive); detail and insert text repeat the label.
    static void add(CompletionList& list, const std::string& prefix, const std::string& label, uint32_t kind,
                    const char* group);

    std::list<CompletionItem> items;
};

// Adds what completion offers at a token: the list to fill and the prefix typed so far.
using CompletionProducer = std::function<void(CompletionList& list, const std::string& prefix)>;

class HoverTextWriter;  // hover_generators.h

// The source of one token's hover: the hovered token, the declaration it refers to and the
// text, written once by the hover provider when the editor first asks. Each kind adds a plain
// pointer to the item it describes; the items outlive the link tables that hold the generators.
// The other kinds and the writer of the texts are in hover_generators.h.
class HoverGenerator {
public:
    virtual ~HoverGenerator() = default;
    HoverGenerator(const HoverGenerator&) = delete;
    HoverGenerator& operator=(const HoverGenerator&) = delete;

    // The Markdown of the hover: generated on the first call and kept in `markdown`, which every
    // later call returns while `places` is what it was then (the text names places, its
    // declaration's among them, which edits of the analysis can move). Main thread only, like
    // every provider.
    const core::String& text(HoverTextWriter& writer, uint64_t places);

    TokenPtr token;
    TokenPtr declarationToken;
    core::String markdown;
    uint64_t markdownPlaces = 0;

protected:
    HoverGenerator(const TokenPtr& hovered, const TokenPtr& declaration)
        : token(hovered), declarationToken(declaration) {}

    // The whole text, written by the writer's text of this kind.
    virtual core::String generate(HoverTextWriter& writer) const = 0;
};

namespace code_model {
// Reports a link of `token` to `declaration` with the hover generator of the token.
using LinkSink = std::function<void(const TokenPtr& token, const TokenPtr& declaration,
                                    const std::shared_ptr<HoverGenerator>& generator)>;
// Reports the completion producer of `token`.
using CompletionRegistrar = std::function<void(const TokenPtr& token, const CompletionProducer& producer)>;
}  // namespace code_model

class MethodHoverGenerator : public HoverGenerator {
public:
    MethodHoverGenerator(const TokenPtr& hovered, const TokenPtr& declaration,
                         const object_model::Method<object_model::Compiler>* described)
        : HoverGenerator(hovered, declaration), method(described) {}

    const object_model::Method<object_model::Compiler>* method;

protected:
    core::String generate(HoverTextWriter& writer) const override;
};

class TypeHoverGenerator : public HoverGenerator {
public:
    TypeHoverGenerator(const TokenPtr& hovered, const TokenPtr& declaration,
                       const object_model::Type<object_model::Compiler>* described)
        : HoverGenerator(hovered, declaration), type(described) {}

    // Links every identifier of a type expression that names a type of the library to the
    // declaration of that type's class (for a project class, its name token).
    static void collectLinks(const TokenPtr& typeExpression, const code_model::LinkSink& sink);
    // Where a link to the type leads: its class's declaration, for a project class the name
    // token in it; empty for a type without class.
    static TokenPtr declarationOf(const object_model::Type<object_model::Compiler>& described);

    const object_model::Type<object_model::Compiler>* type;

protected:
    core::String generate(HoverTextWriter& writer) const override;
};

// Registers type-name completion at the identifiers of a type expression (the element of an
// indexed type first, then its container), or at any other token given (a comma, a
// parenthesis, a line end).
void collectTypeCompletionLinks(const TokenPtr& token, const code_model::CompletionRegistrar& registrar);

// Producers of type names: every offered type, only classes, or those a predicate accepts. A
// type is offered unless it specialises a generic type or its class is private, hidden, marked
// private, removed or deprecated.
void completeTypeNames(CompletionList& list, const std::string& prefix);
void completeClassNames(CompletionList& list, const std::string& prefix);
void completeTypeNamesIf(CompletionList& list, const std::string& prefix,
                         const std::function<bool(const object_model::TypePtr&)>& predicate);

// The producer of the global scope: the global methods that may be named (neither private,
// hidden, removed nor deprecated), each name once however many overloads it has, then every
// offered type name.
void completeGlobalNames(CompletionList& list, const std::string& prefix);

}  // namespace compiler
