// Workspace symbols: the query becomes one regular expression, compiled once per search, and
// the registry's classes, members, global functions and constants are tested against it in a
// fixed order. A name is tested first; only when it fails is the second text made and tested
// (a method's signature, a member's qualified name), so most items cost one search.
#include "compiler/server/features/workspace_symbols.h"

#include <set>
#include <unordered_map>
#include <utility>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/type_library/type_library.h"
#include "core/color.h"
#include "core/regex_pattern.h"
#include "core/string.h"
#include "core/utf8.h"
#include "support/json/text_edits.h"

namespace compiler::features {

namespace LSP = support::JSON::LSP;

namespace {

// --- the query's pattern ---

// The end of the character that starts at `at`: its lead byte and the continuation bytes after it.
size_t characterEnd(std::string_view text, size_t at) {
    size_t end = at + 1;
    while (end < text.size() && core::isContinuationByte(text[end])) ++end;
    return end;
}

std::string preferredClientPattern(std::string_view query) {
    // Only letters and underscores count; between them anything may stand.
    std::string pattern;
    for (const char c : query) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!letter) continue;
        if (!pattern.empty()) pattern += ".*";
        pattern += c;
    }
    return pattern;
}

std::string subsequencePattern(std::string_view query) {
    std::string pattern;
    bool previousColon = false;  // the character before was a ':' that no other ':' joined yet
    for (size_t at = 0; at < query.size();) {
        const size_t end = characterEnd(query, at);
        const std::string_view character = query.substr(at, end - at);
        const bool colon = character == ":";
        // The two characters of "::" stay together.
        if (at > 0 && !(colon && previousColon)) pattern += ".*";
        pattern += character == "." ? std::string_view("::") : character;
        previousColon = colon && !previousColon;
        at = end;
    }
    return pattern;
}

// --- collecting ---

using object_model::ClassPtr;
using object_model::TypePtr;
using ClassItem = object_model::Class<object_model::Compiler>;

std::string typeName(const TypePtr& type) { return type ? type->getName() : std::string(); }

std::string qualified(const std::string& className, const std::string& memberName) {
    return className + "::" + memberName;
}

// The value as a description shows it: a colour constant of the colour type in its hexadecimal
// form, any other value by its summary.
std::string valueText(const TypePtr& owner, const core::Var& value) {
    if (owner && owner->kind == object_model::TypeKind::Color && value.type() == core::Var::UInt32) {
        core::Color color;
        color.fromUInt32(value.toUInt32());
        return core::Color::toString(color).toStdString();
    }
    return value.toSummaryString(true).toStdString();
}

// Who is listed: of an engine class only public members of a public class, of a project class
// every member that is not hidden (its private and protected ones too).
bool listed(const ClassItem& owner, uint64_t memberVisibility) {
    if (owner.engine) {
        return owner.visibility == object_model::Visibility::Public &&
               memberVisibility == object_model::Visibility::Public;
    }
    return memberVisibility != object_model::Visibility::Hidden;
}

class Collector {
public:
    Collector(const type_library::TypeLibraryImpl& registry, const DocumentStore& documents,
              const core::RegexPattern& pattern, WorkspaceSymbols& out)
        : registry(registry), documents(documents), pattern(pattern), out(out) {}

    void classes();
    void methods();
    void properties();
    void functions();
    void constants();

private:
    struct Entry {
        TypePtr type;
        ClassPtr typeClass;
    };

    bool matches(std::string_view text);
    // The name first; the second text is made only when the name does not match.
    template <class Second>
    bool matches(std::string_view name, Second&& second) {
        return matches(name) || matches(second());
    }
    void add(const std::string& name, LSP::SymbolKind kind, const TokenPtr& declaration, std::string container);
    const std::vector<Entry>& entries();

    const type_library::TypeLibraryImpl& registry;
    const DocumentStore& documents;
    const core::RegexPattern& pattern;
    WorkspaceSymbols& out;
    bool collectedEntries = false;
    std::vector<Entry> typeEntries;
    std::unordered_map<std::string, LSP::DocumentUri> uris;
};

bool Collector::matches(std::string_view text) {
    if (out.abandoned >= WorkspaceSymbols::kAbandonedSearchLimit) return false;
    switch (pattern.search(text)) {
    case core::RegexPattern::Search::Match:
        return true;
    case core::RegexPattern::Search::Abandoned:
        ++out.abandoned;
        return false;
    case core::RegexPattern::Search::NoMatch:
        break;
    }
    return false;
}

void Collector::add(const std::string& name, LSP::SymbolKind kind, const TokenPtr& declaration, std::string container) {
    // Without a declaration there is no place to show; a symbol's name is more than blanks, and an
    // item whose name is not typed yet (a method head being written) has none.
    if (!declaration || name.empty()) return;
    const std::string& file = declaration->fileName();
    if (file.empty()) return;
    auto [uri, added] = uris.try_emplace(file);
    if (added) uri->second = LSP::DocumentUri{core::String(documents.documentUri(file))};
    LSP::SymbolInformation& symbol = out.symbols.emplace_back();
    symbol.name = core::String(name);
    symbol.kind = kind;
    symbol.location = LSP::Location{uri->second, rangeOfToken(declaration, false)};
    symbol.containerName = core::String(std::move(container));
}

// Every class of the registry once, in the order of its names. An alias ("object" for "stobj")
// and a container type made on demand ("list[int32]") name a class that its own entry lists.
const std::vector<Collector::Entry>& Collector::entries() {
    if (collectedEntries) return typeEntries;
    collectedEntries = true;
    std::vector<Entry> all;
    std::vector<bool> underOwnName;
    std::set<const ClassItem*> named;
    registry.forEachType([&](const std::string& name, const TypePtr& type) {
        ClassPtr typeClass = type ? type->getClass() : nullptr;
        if (!typeClass) return;
        const bool own = typeClass->name == name;
        if (own) named.insert(typeClass.get());
        all.push_back({type, std::move(typeClass)});
        underOwnName.push_back(own);
    });
    std::set<const ClassItem*> taken;
    for (size_t i = 0; i < all.size(); ++i) {
        const ClassItem* typeClass = all[i].typeClass.get();
        if (!underOwnName[i] && named.count(typeClass)) continue;
        if (taken.insert(typeClass).second) typeEntries.push_back(std::move(all[i]));
    }
    return typeEntries;
}

void Collector::classes() {
    for (const Entry& entry : entries()) {
        const ClassItem& typeClass = *entry.typeClass;
        if (typeClass.visibility == object_model::Visibility::Hidden) continue;
        if (matches(typeClass.name)) add(typeClass.name, LSP::SymbolKind::Class, typeClass.syntaxNode, std::string());
    }
}

void Collector::methods() {
    for (const Entry& entry : entries()) {
        // Only classes proper: the methods of value types such as string are left out.
        if (entry.type->kind != object_model::TypeKind::Object) continue;
        const ClassItem& typeClass = *entry.typeClass;
        // Plain names, not structured bindings: the lambdas below capture them.
        for (const auto& entryOfName : typeClass.methodsByName) {
            const object_model::MethodPtr& method = entryOfName.second;
            if (!method || method->has(object_model::MethodAttribute::Generated)) continue;
            if (!listed(typeClass, method->visibility)) continue;
            if (matches(method->name, [&] { return method->getSignature(); }))
                add(method->name, LSP::SymbolKind::Method, method->syntaxNode, method->getSymbolText());
        }
    }
}

void Collector::properties() {
    for (const Entry& entry : entries()) {
        const ClassItem& typeClass = *entry.typeClass;
        const std::string& className = typeClass.name;
        for (const auto& named : typeClass.properties) {
            const std::string& name = named.first;
            const object_model::PropertyPtr& property = named.second;
            if (!property || !listed(typeClass, property->visibility)) continue;
            if (!matches(name, [&] { return qualified(className, name); })) continue;
            add(name, LSP::SymbolKind::Property, property->syntaxNode,
                typeName(property->getType()) + " " + qualified(className, name));
        }
        for (const auto& named : typeClass.propertyAliases()) {
            const std::string& key = named.first;
            const object_model::PropertyPtr& item = named.second;
            if (!item || !matches(key, [&] { return qualified(className, key); })) continue;
            add(key, LSP::SymbolKind::Property, item->syntaxNode,
                typeName(item->getType()) + " " + qualified(className, key) + " == " + item->name);
        }
        for (const auto& named : typeClass.aliases()) {
            const std::string& alias = named.first;
            const auto& target = named.second;
            if (!matches(alias, [&] { return qualified(className, alias); })) continue;
            // An alias is shown where its target is declared; one whose target the class lacks is
            // no symbol.
            object_model::PropertyPtr member;
            if (const auto found = typeClass.properties.find(target.first); found != typeClass.properties.end())
                member = found->second;
            if (!member) {
                const auto& instances = typeClass.propertyAliases();
                if (const auto found = instances.find(target.first); found != instances.end()) member = found->second;
            }
            if (!member) continue;
            add(alias, LSP::SymbolKind::Property, member->syntaxNode,
                typeName(member->getType()) + " " + qualified(className, alias) + " == " + target.first + "." +
                    target.second);
        }
    }
}

void Collector::functions() {
    for (const auto& named : registry.globalFunctions()) {
        const object_model::MethodPtr& function = named.second;
        if (!function || function->visibility == object_model::Visibility::Hidden ||
            function->has(object_model::MethodAttribute::Generated))
            continue;
        if (matches(function->name, [&] { return function->getSignature(); }))
            add(function->name, LSP::SymbolKind::Function, function->syntaxNode, function->getSymbolText());
    }
}

void Collector::constants() {
    for (const auto& named : registry.globalConstants()) {
        const std::string& key = named.first;
        const auto& constant = named.second;
        if (!constant || constant->visibility == object_model::Visibility::Hidden) continue;
        // The registry files a global constant under its bare name; it is shown, and searched,
        // in the form that says it is global.
        const std::string globalKey = key.rfind("::", 0) == 0 ? key : "::" + key;
        if (!matches(constant->name, [&] { return globalKey; })) continue;
        add(constant->name, LSP::SymbolKind::Constant, constant->syntaxNode,
            typeName(constant->getType()) + " " + globalKey + " = " + valueText(nullptr, constant->value));
    }
    for (const Entry& entry : entries()) {
        const ClassItem& typeClass = *entry.typeClass;
        for (const auto& named : typeClass.constants) {
            const std::string& name = named.first;
            const auto& constant = named.second;
            if (!constant || !listed(typeClass, constant->visibility)) continue;
            if (!matches(name, [&] { return qualified(typeClass.name, name); })) continue;
            add(name, LSP::SymbolKind::Constant, constant->syntaxNode,
                typeName(constant->getType()) + " " + qualified(typeClass.name, name) + " = " +
                    valueText(entry.type, constant->value));
        }
    }
}

// The categories in the order of the answer; each is searched when the filter has the bit of
// its symbol kind (or is 0).
struct Category {
    LSP::SymbolKind kind;
    void (Collector::*collect)();
};
constexpr Category kCategories[] = {
    {LSP::SymbolKind::Class, &Collector::classes},
    {LSP::SymbolKind::Method, &Collector::methods},
    {LSP::SymbolKind::Property, &Collector::properties},
    {LSP::SymbolKind::Function, &Collector::functions},
    {LSP::SymbolKind::Constant, &Collector::constants},
};

}  // namespace

std::string workspaceSymbolPattern(std::string_view query, bool preferredClient) {
    if (query.empty()) return {};
    if (preferredClient) return preferredClientPattern(query);
    const char first = query.front();
    if (first == '\'' || first == '"' || first == '`') {
        std::string_view text = query.substr(1);
        if (!text.empty() && text.back() == first) text.remove_suffix(1);
        return core::string::escapeRegex(std::string(text));
    }
    if (first == '/') return std::string(query.substr(1));
    if (query.find_first_of("*?") != std::string_view::npos) return core::string::wildcardToRegex(std::string(query));
    return subsequencePattern(query);
}

WorkspaceSymbols findWorkspaceSymbols(const type_library::TypeLibraryImpl& registry, const DocumentStore& documents,
                                      const core::RegexPattern& pattern, uint32_t filter) {
    WorkspaceSymbols found;
    Collector collector(registry, documents, pattern, found);
    for (const Category& category : kCategories) {
        const auto bit = static_cast<uint32_t>(category.kind);
        if (filter == 0 || (filter >> bit & 1u) != 0) (collector.*category.collect)();
    }
    return found;
}

WorkspaceSymbolSearch workspaceSymbols(const type_library::TypeLibraryImpl& registry, const DocumentStore& documents,
                                       std::string_view query, uint32_t filter, bool preferredClient) {
    WorkspaceSymbolSearch search;
    search.pattern = workspaceSymbolPattern(query, preferredClient);
    // An empty query searches nothing, and so does one from Visual Studio Code without letters.
    if (search.pattern.empty() && (query.empty() || preferredClient)) return search;
    const core::RegexPattern pattern(search.pattern);
    if (!pattern.isValid()) {
        search.patternError = pattern.error();
        return search;
    }
    search.found = findWorkspaceSymbols(registry, documents, pattern, filter);
    return search;
}

}  // namespace compiler::features
