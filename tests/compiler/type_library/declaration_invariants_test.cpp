// Every declared type against the rules that each of its rows must keep, one case per type, and
// the declaration units as a whole: every row names built-in types, every engine symbol is well
// formed and names its class, every accessor matches its property, every field lies inside its
// value, texts carry no stray markup, and flags agree with each other. The rendered text of
// the rows is the golden file's (stdlib_text_test.cpp); what it cannot show is checked here.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/param_name.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/declaration.h"
#include "compiler/type_library/global_functions.h"
#include "compiler/type_library/root_declarations.h"
#include "compiler/type_library/type_library.h"
#include "compiler/type_library/type_slots.h"
#include "core/memory_management.h"

namespace {

using object_model::ClassPtr;
using object_model::MethodPtr;
using type_library::MethodDecl;
using type_library::PropertyDecl;
using type_library::TypeDecl;
namespace Attribute = object_model::MethodAttribute;
namespace PropertyFlag = type_library::PropertyFlag;

type_library::TypeLibraryImpl& library() { return type_library::TypeLibraryImpl::processLibrary(); }

const TypeDecl* declarationOf(std::string_view name) {
    for (const TypeDecl* declaration : type_library::typeDeclarations()) {
        if (name == declaration->name) return declaration;
    }
    return nullptr;
}

// --- texts ---

constexpr std::string_view kRoles[] = {"class", "const", "prop", "meth", "event"};

// A text without its source-code examples (a ".. sourcecode::" line and the blank or indented
// lines after it) and its inline literals (``...``), whose characters are their own.
std::string proseOf(std::string_view text) {
    std::string prose;
    bool inExample = false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.starts_with(".. sourcecode::")) {
            inExample = true;
            continue;
        }
        if (inExample && (line.empty() || line.starts_with(' '))) continue;
        inExample = false;
        prose += std::string(line) + "\n";
    }
    for (size_t open = prose.find("``"); open != std::string::npos; open = prose.find("``", open)) {
        const size_t close = prose.find("``", open + 3);
        if (close == std::string::npos) break;
        prose.erase(open, close + 2 - open);
    }
    return prose;
}

// What is wrong with the markup of a text, or empty: outside its source-code examples every
// backtick pairs with another, a role is one of the known ones and its target (when it names
// one) is written name<target>, a :code: span and a role open their quoted text right after the
// colon.
std::string markupFault(std::string_view written) {
    const std::string prose = proseOf(written);
    const std::string_view text = prose;
    if (std::count(text.begin(), text.end(), '`') % 2 != 0) return "an unpaired backtick";
    for (size_t at = text.find(":k:"); at != std::string_view::npos; at = text.find(":k:", at + 3)) {
        const size_t colon = text.find(':', at + 3);
        if (colon == std::string_view::npos) return "a role without its closing colon";
        const std::string_view role = text.substr(at + 3, colon - at - 3);
        if (std::find(std::begin(kRoles), std::end(kRoles), role) == std::end(kRoles)) {
            return "the unknown role " + std::string(role);
        }
        if (colon + 1 >= text.size() || text[colon + 1] != '`') return "a role without its quoted text";
        const size_t close = text.find('`', colon + 2);
        const std::string_view quoted = text.substr(colon + 2, close - colon - 2);
        const size_t open = quoted.find('<');
        if (open != std::string_view::npos && (open == 0 || quoted.back() != '>')) {
            return "a role target not written name<target>: " + std::string(quoted);
        }
    }
    for (size_t at = text.find(":code:"); at != std::string_view::npos; at = text.find(":code:", at + 6)) {
        if (at + 6 >= text.size() || text[at + 6] != '`') return "a :code: span without its quoted text";
    }
    return {};
}

// Every text of a method row: its documentation, its note and its arguments' documentation.
std::vector<std::pair<std::string, std::string_view>> textsOf(const MethodDecl& row) {
    std::vector<std::pair<std::string, std::string_view>> texts = {{row.name, row.documentation}, {row.name, row.note}};
    for (const type_library::ArgumentDecl& argument : row.arguments) {
        texts.emplace_back(std::string(row.name) + " " + argument.name, argument.documentation);
    }
    return texts;
}

// --- engine symbols ---

// The parameter list of a demangled function name ("engine::vec2::dot(vec2 const&) const"): the
// number of its parameters, or -1 when the text has none.
int demangledParameterCount(std::string_view demangled) {
    if (demangled.ends_with(" const")) demangled.remove_suffix(6);
    if (!demangled.ends_with(')')) return -1;
    int depth = 0;
    size_t open = std::string_view::npos;
    for (size_t at = demangled.size(); at-- > 0;) {
        if (demangled[at] == ')') ++depth;
        if (demangled[at] == '(' && --depth == 0) {
            open = at;
            break;
        }
    }
    if (open == std::string_view::npos) return -1;
    const std::string_view parameters = demangled.substr(open + 1, demangled.size() - open - 2);
    if (parameters.empty()) return 0;
    int count = 1;
    depth = 0;
    for (const char c : parameters) {
        if (c == '(' || c == '<') ++depth;
        if (c == ')' || c == '>') --depth;
        if (c == ',' && depth == 0) ++count;
    }
    return count;
}

// What is wrong with the engine symbol of a method of `className` (empty for a global
// function), or empty: it demangles into a function of the engine's namespace and of that class,
// with one parameter per argument (a variadic one's last argument is a count and a pointer).
std::string symbolFault(const object_model::MethodPtr& method, std::string_view className) {
    const std::string& symbol = method->engineSymbol;
    if (method->has(Attribute::Removed)) return symbol.empty() ? std::string() : "a removed method with a symbol";
    if (!symbol.starts_with("__ZN")) return "not an engine symbol: " + symbol;
    const std::string demangled = core::demangle(symbol.c_str());
    if (demangled == symbol) return "does not demangle: " + symbol;
    const std::string scope = className.empty() ? "engine::" : "engine::" + std::string(className) + "::";
    if (!demangled.starts_with(scope)) return demangled + " is not in " + scope;
    const int expected = static_cast<int>(method->arguments.size()) + (method->has(Attribute::Variadic) ? 1 : 0);
    if (demangledParameterCount(demangled) != expected) {
        return demangled + " does not take " + std::to_string(expected) + " parameters";
    }
    return {};
}

bool isOperatorName(std::string_view name) {
    return !name.empty() && !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_');
}

// --- the cases: one per declared type ---

struct DeclaredType {
    const TypeDecl* declaration;
};

// A failing case prints its type's name, not the row's bytes.
[[maybe_unused]] void PrintTo(const DeclaredType& type, std::ostream* out) { *out << type.declaration->name; }

std::vector<DeclaredType> declaredTypes() {
    std::vector<DeclaredType> all;
    for (const TypeDecl* declaration : type_library::typeDeclarations()) all.push_back({declaration});
    return all;
}

class DeclaredTypes : public testing::TestWithParam<DeclaredType> {
protected:
    const TypeDecl& row() const { return *GetParam().declaration; }
    ClassPtr typeClass() const { return library().findType(row().name)->getClass(); }
    // The methods and the events of the row.
    std::vector<const MethodDecl*> methodRows() const {
        std::vector<const MethodDecl*> rows;
        for (const MethodDecl& method : row().methods) rows.push_back(&method);
        for (const MethodDecl& event : row().events) rows.push_back(&event);
        return rows;
    }
};

TEST_P(DeclaredTypes, RowsNameBuiltInTypes) {
    const auto known = [](const char* name) { return library().findType(name) != nullptr; };
    for (const MethodDecl* method : methodRows()) {
        EXPECT_TRUE(known(method->result)) << method->name << " returns " << method->result;
        for (const type_library::ArgumentDecl& argument : method->arguments) {
            EXPECT_TRUE(known(argument.type)) << method->name << " takes " << argument.type;
        }
    }
    for (const PropertyDecl& property : row().properties) EXPECT_TRUE(known(property.type)) << property.name;
    for (const type_library::ConstantDecl& constant : row().constants) EXPECT_TRUE(known(constant.type)) << constant.name;
    for (const type_library::AliasDecl& alias : row().propertyAliases) {
        EXPECT_TRUE(std::any_of(row().properties.begin(), row().properties.end(),
                                [&](const PropertyDecl& property) { return std::string_view(property.name) == alias.member; }))
            << alias.alias << " names no property";
    }
}

TEST_P(DeclaredTypes, EveryMemberIsDeclaredOnce) {
    // A member that the class keeps only once would make the counts differ: every method row,
    // every accessor a property asks for and every event is a method of its own.
    size_t accessors = 0;
    for (const PropertyDecl& property : row().properties) {
        accessors += (property.flags & PropertyFlag::Getter ? 1 : 0) + (property.flags & PropertyFlag::Setter ? 1 : 0);
    }
    // The runner adds the generated constructors and destructor: four members at the root, three below.
    const ClassPtr declared = typeClass();
    const size_t generated =
        row().flags & type_library::ClassFlag::Lifecycle ? (declared->getSuperclass() ? 3 : 4) : 0;
    EXPECT_EQ(declared->methodsByName.size(), row().methods.size() + row().events.size() + accessors + generated);
    EXPECT_EQ(declared->methodsBySignature.size(), declared->methodsByName.size()) << "two methods of one signature";
    EXPECT_EQ(declared->properties.size(), row().properties.size()) << "two properties of one name";
    EXPECT_EQ(declared->constants.size(), row().constants.size()) << "two constants of one name";
    EXPECT_EQ(declared->propertyAliases().size(), row().propertyAliases.size()) << "two property aliases of one name";
    EXPECT_EQ(declared->aliases().size(), row().memberAliases.size()) << "two member aliases of one name";
}

TEST_P(DeclaredTypes, EngineSymbolsAreWellFormedAndDistinct) {
    const ClassPtr declared = typeClass();
    std::map<std::string, std::string> bySymbol;
    // A global event is a function of the engine's namespace, not of the class.
    const bool globalEvents = (row().flags & type_library::ClassFlag::GlobalEvents) != 0;
    for (const auto& [name, method] : declared->methodsByName) {
        const bool global = globalEvents && method->has(Attribute::EventDeclaration);
        EXPECT_EQ(symbolFault(method, global ? std::string_view() : std::string_view(row().name)), "")
            << method->getSignature();
        if (method->engineSymbol.empty()) continue;
        const auto [existing, added] = bySymbol.emplace(method->engineSymbol, method->getSignature());
        EXPECT_TRUE(added) << method->getSignature() << " shares its symbol with " << existing->second;
    }
    for (const MethodDecl* method : methodRows()) {
        // The symbol a constant method links to is that of a constant member function.
        if (!(method->attributes & Attribute::Removed)) {
            EXPECT_EQ(type_library::engineSymbolOf(*method, row().name).starts_with("__ZNK"),
                      (method->attributes & Attribute::Constant) != 0)
                << method->name;
        }
        // A row gives its symbol only where the rule would make another.
        if (method->symbol) {
            MethodDecl byRule = *method;
            byRule.symbol = nullptr;
            EXPECT_NE(type_library::engineSymbolOf(byRule, row().name), method->symbol) << method->name;
        }
    }
    if (declared->vTableGetter) {
        EXPECT_EQ(symbolFault(declared->vTableGetter, row().name), "");
    }
}

TEST_P(DeclaredTypes, AccessorsMatchTheirProperties) {
    const ClassPtr declared = typeClass();
    for (const PropertyDecl& row : row().properties) {
        const object_model::PropertyPtr property = declared->properties.at(row.name);
        const object_model::TypePtr type = library().findType(row.type);
        const std::string getter = std::string("___") + row.name + "___getter()";
        const std::string setter = std::string("___") + row.name + "___setter(" + type->getName() + ")";
        EXPECT_EQ(property->getterSignature, row.flags & PropertyFlag::Getter ? getter : "") << row.name;
        EXPECT_EQ(property->setterSignature, row.flags & PropertyFlag::Setter ? setter : "") << row.name;
        if (row.flags & PropertyFlag::Getter) {
            const MethodPtr method = declared->findMethod(getter, object_model::ChainMode::OwnOnly);
            ASSERT_TRUE(method) << getter;
            EXPECT_EQ(method->getReturnType(), type) << getter;
            EXPECT_EQ(method->visibility, object_model::Visibility::Private) << getter;
        }
        if (row.flags & PropertyFlag::Setter) {
            const MethodPtr method = declared->findMethod(setter, object_model::ChainMode::OwnOnly);
            ASSERT_TRUE(method) << setter;
            EXPECT_EQ(method->getReturnType(), library().findType("void")) << setter;
            EXPECT_EQ(method->arguments.at(0).name, "value") << setter;
            EXPECT_EQ(method->visibility, object_model::Visibility::Private) << setter;
        }
        // The flags agree: a read-only property has no setter, a property without a field has no
        // offset, a constant getter is a getter, a removed property has neither.
        EXPECT_FALSE((row.flags & PropertyFlag::ReadOnly) && (row.flags & PropertyFlag::Setter)) << row.name;
        if (row.flags & PropertyFlag::AccessorOnly) {
            EXPECT_EQ(row.offset, 0u) << row.name;
        }
        if (row.flags & PropertyFlag::ConstantGetter) {
            EXPECT_TRUE(row.flags & PropertyFlag::Getter) << row.name;
        }
        if (row.removal[0] != '\0') {
            EXPECT_EQ(row.flags, 0u) << row.name;
        }
        if (row.getterSymbol) {
            EXPECT_TRUE(row.flags & PropertyFlag::Getter) << row.name;
        }
        if (row.setterSymbol) {
            EXPECT_TRUE(row.flags & PropertyFlag::Setter) << row.name;
        }
    }
}

TEST_P(DeclaredTypes, FieldsLieInsideTheValueAlignedAndApart) {
    const TypeDecl& type = row();
    if (type.alignment != TypeDecl::kUnset) {
        EXPECT_TRUE(type.alignment != 0 && (type.alignment & (type.alignment - 1)) == 0) << "alignment";
        if (type.size != TypeDecl::kUnset) {
            EXPECT_EQ(type.size % type.alignment, 0u) << "size";
        }
    }
    if (type.tail != TypeDecl::kUnset) {
        EXPECT_LE(type.tail, type.size) << "tail";
    }
    struct Field {
        const char* name;
        uint64_t begin;
        uint64_t end;
    };
    std::vector<Field> fields;
    for (const PropertyDecl& property : type.properties) {
        if ((property.flags & PropertyFlag::AccessorOnly) || property.removal[0] != '\0') continue;
        const TypeDecl* fieldType = declarationOf(property.type);
        if (!fieldType || fieldType->size == TypeDecl::kUnset) continue;
        // An object is held by pointer.
        const bool object = library().findType(property.type)->kind == object_model::TypeKind::Object;
        const uint64_t size = object ? 8 : fieldType->size;
        const uint64_t alignment =
            object ? 8 : fieldType->alignment != TypeDecl::kUnset ? fieldType->alignment : fieldType->size;
        EXPECT_EQ(property.offset % alignment, 0u) << property.name << " is not aligned";
        EXPECT_LE(property.offset + size, type.size) << property.name << " reaches past the value";
        fields.push_back({property.name, property.offset, property.offset + size});
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        for (size_t k = i + 1; k < fields.size(); ++k) {
            EXPECT_TRUE(fields[i].end <= fields[k].begin || fields[k].end <= fields[i].begin)
                << fields[i].name << " overlaps " << fields[k].name;
        }
    }
}

TEST_P(DeclaredTypes, TextsCarryNoStrayMarkup) {
    const TypeDecl& type = row();
    for (const std::string_view text : {std::string_view(type.documentation), std::string_view(type.deprecation),
                                        std::string_view(type.removal)}) {
        EXPECT_EQ(markupFault(text), "") << text;
    }
    for (const MethodDecl* method : methodRows()) {
        for (const auto& [where, text] : textsOf(*method)) EXPECT_EQ(markupFault(text), "") << where << ": " << text;
    }
    for (const PropertyDecl& property : type.properties) {
        for (const std::string_view text : {std::string_view(property.documentation),
                                            std::string_view(property.deprecation), std::string_view(property.removal)}) {
            EXPECT_EQ(markupFault(text), "") << property.name << ": " << text;
        }
    }
    for (const type_library::ConstantDecl& constant : type.constants) {
        EXPECT_EQ(markupFault(constant.documentation), "") << constant.name << ": " << constant.documentation;
    }
}

TEST_P(DeclaredTypes, MethodFlagsAgree) {
    for (const MethodDecl* method : methodRows()) {
        const object_model::MethodAttributes attributes = method->attributes;
        // An operator is named by its sign and a sign names an operator; conversions and the
        // special members are named.
        EXPECT_EQ(isOperatorName(method->name), (attributes & Attribute::OperatorMethod) != 0) << method->name;
        EXPECT_FALSE((attributes & Attribute::Static) && (attributes & Attribute::Constant)) << method->name;
        if (attributes & Attribute::Variadic) {
            EXPECT_NE(method->arguments.size(), 0u) << method->name;
        }
        // A removed method keeps only its note: no documentation and no symbol of its own.
        if (attributes & Attribute::Removed) {
            EXPECT_NE(method->note[0], '\0') << method->name;
            EXPECT_EQ(method->documentation[0], '\0') << method->name;
            EXPECT_EQ(method->symbol, nullptr) << method->name;
        }
        std::set<std::string_view> argumentNames;
        for (const type_library::ArgumentDecl& argument : method->arguments) {
            if (argument.name[0] != '\0') {
                EXPECT_TRUE(argumentNames.insert(argument.name).second) << method->name;
            }
        }
    }
    // A removed event gives up its slot in the virtual table; a live one has its own.
    for (const MethodDecl& event : row().events) {
        EXPECT_EQ(event.vTableOffset == 0, (event.attributes & Attribute::Removed) != 0) << event.name;
    }
}

TEST_P(DeclaredTypes, ClassFlagsAgreeWithTheName) {
    // Only the special types are private classes; their names begin with two underscores.
    const bool isPrivate = (row().flags & type_library::ClassFlag::Private) != 0;
    EXPECT_EQ(isPrivate, std::string_view(row().name).starts_with("__")) << row().name;
    EXPECT_EQ(typeClass()->isPrivate, isPrivate);
}

INSTANTIATE_TEST_SUITE_P(Library, DeclaredTypes, testing::ValuesIn(declaredTypes()),
                         testing_support::NameBy(
                             [](const DeclaredType& row) { return row.declaration->name; }));

// --- the units as a whole ---

TEST(DeclarationUnits, EveryTypeIsDeclaredOnceAndEveryNonClassTypeIsDeclared) {
    std::map<std::string_view, int> declared;
    for (const TypeDecl* declaration : type_library::typeDeclarations()) {
        ++declared[declaration->name];
        EXPECT_NO_THROW(type_library::slotType(declaration->name)) << declaration->name << " has no type slot";
    }
    for (const auto& [name, count] : declared) EXPECT_EQ(count, 1) << name;
    for (const type_library::TypeSlot& slot : type_library::typeSlots()) {
        if (slot.name == "void" || slot.type->kind == object_model::TypeKind::Object) continue;
        EXPECT_EQ(declared.count(slot.name), 1u) << slot.name << " has no declaration";
    }
}

TEST(DeclarationUnits, ScalarTypesComeBeforeTheFirstValueTypeAndClassesAfterTheirSuperclasses) {
    library();
    bool valueSeen = false;
    std::set<std::string_view> seen;
    for (const type_library::TypeSlot& slot : type_library::typeSlots()) {
        const object_model::TypePtr& type = slot.type;
        if (type->kind == object_model::TypeKind::Object) {
            if (const ClassPtr superclass = type->getClass()->getSuperclass()) {
                EXPECT_EQ(seen.count(superclass->name), 1u) << slot.name << " comes before " << superclass->name;
            }
        } else if (type->isPrimitive) {
            EXPECT_FALSE(valueSeen) << slot.name << " comes after a value type";
        } else if (type->isUtility && !type->getClass()->isPrivate) {
            valueSeen = true;  // the special types are utility types too, but private
        }
        seen.insert(slot.name);
    }
    EXPECT_TRUE(valueSeen);
}

TEST(DeclarationUnits, GlobalFunctionRowsNameBuiltInTypesAndWellFormedSymbols) {
    std::map<std::string, std::string> bySymbol;
    for (const auto run : {type_library::publicGlobalFunctions(), type_library::runtimeHookFunctions(),
                           type_library::testSupportFunctions()}) {
        for (const MethodDecl& row : run) {
            EXPECT_TRUE(library().findType(row.result)) << row.name << " returns " << row.result;
            for (const type_library::ArgumentDecl& argument : row.arguments) {
                EXPECT_TRUE(library().findType(argument.type)) << row.name << " takes " << argument.type;
            }
            for (const auto& [where, text] : textsOf(row)) EXPECT_EQ(markupFault(text), "") << where << ": " << text;
            const MethodPtr method = type_library::makeGlobalFunction(row);
            EXPECT_EQ(symbolFault(method, {}), "") << method->getSignature();
            if (method->engineSymbol.empty()) continue;
            const auto [existing, added] = bySymbol.emplace(method->engineSymbol, method->getSignature());
            EXPECT_TRUE(added) << method->getSignature() << " shares its symbol with " << existing->second;
        }
    }
}

TEST(DeclarationUnits, TheMarkupCheckFindsEachFault) {
    EXPECT_EQ(markupFault("use :k:class:`audio<audio>` or :code:`x()` and ``literal``"), "");
    EXPECT_EQ(markupFault("an `unpaired quote"), "an unpaired backtick");
    EXPECT_EQ(markupFault("see :k:klass:`a<b>`"), "the unknown role klass");
    EXPECT_EQ(markupFault("see :k:meth:`a<b`"), "a role target not written name<target>: a<b");
    EXPECT_EQ(markupFault("see :k:meth: `a`"), "a role without its quoted text");
    EXPECT_EQ(markupFault("run :code: `x`"), "a :code: span without its quoted text");
    // A source-code example and an inline literal keep their own characters.
    EXPECT_EQ(markupFault("Quotes.\n\n.. sourcecode:: kestro\n\n x = '`'\n\nThen :code:`y`."), "");
    EXPECT_EQ(markupFault("a backtick: `````, a literal: ``x``"), "");
}

TEST(DeclarationUnits, TheSymbolCheckReadsTheDemangledParameters) {
    EXPECT_EQ(demangledParameterCount("engine::vec2::dot(vec2 const&) const"), 1);
    EXPECT_EQ(demangledParameterCount("engine::lerp(float, vec2 const&, vec2 const&)"), 3);
    EXPECT_EQ(demangledParameterCount("engine::vec2::operator-() const"), 0);
    EXPECT_EQ(demangledParameterCount("engine::f(map<int, int> const&, int)"), 2);
    EXPECT_EQ(demangledParameterCount("not a function"), -1);
}

}  // namespace
