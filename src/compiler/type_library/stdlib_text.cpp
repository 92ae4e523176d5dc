// The standard library text "stdlib.k": the registry rendered as a source file of the language,
// with one declaration token per written item so that editor links lead to its line.
#include "compiler/type_library/stdlib_text.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/regex_replace.h"
#include "compiler/timing_scope.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"
#include "core/color.h"
#include "core/log_source.h"
#include "kestro_program_options.h"

namespace {
// Turns the registry's maps into one source text and notes, while writing, where the items stand
// in it. A renderer collects lines in a list; right after a declaring line it makes a token from
// the list's size and that line's length, hangs it under one file token and stores it in the
// registry object the line describes. Rendering therefore changes its input: syntax nodes are set
// and removal or deprecation notes lose their markup once written. Types follow group by group,
// with constants, properties and four passes of methods, and global instances close the text. The
// joined lines and the file token are returned together.
KESTRO_LOG_SOURCE(kSource);
}  // namespace

namespace type_library {
namespace {

using Compiler = object_model::Compiler;
using TypeT = object_model::Type<Compiler>;
using ClassT = object_model::Class<Compiler>;
using MethodT = object_model::Method<Compiler>;
using PropertyT = object_model::Property<Compiler>;
using ConstantT = object_model::Constant<Compiler>;
namespace Attribute = object_model::MethodAttribute;
namespace Kind = object_model::TypeKind;

// The roles that name a target in angle brackets, reduced to the shown name in this order.
constexpr const char* kRolePatterns[] = {
    ":k:class:`([^<]+)<[^>]+>`", ":k:const:`([^<]+)<[^>]+>`", ":k:prop:`([^<]+)<[^>]+>`",
    ":k:meth:`([^<]+)<[^>]+>`",  ":k:event:`([^<]+)<[^>]+>`",
};

// The three type groups: the base name a `define` shows when the class has no superclass, and
// which types belong to the group (the tests exclude one another).
struct TypeGroup {
    const char* name;
    // A plain function pointer, which the captureless lambdas below convert to, so the table can
    // stay constexpr.
    bool (*selects)(const TypeT& type);
};

// The order here is the order of the groups in the text. A type selected by two groups would be
// written twice, and its class would keep the token of the second place.
constexpr TypeGroup kTypeGroups[] = {
    {"PRIMITIVE_TYPE", [](const TypeT& type) { return type.isPrimitive; }},
    {"UTILITY_TYPE", [](const TypeT& type) { return type.isUtility; }},
    {"BASEOBJ", [](const TypeT& type) { return type.kind == Kind::Object; }},
};

// The attribute words of a method line, in the order they are written.
struct AttributeWord {
    object_model::MethodAttributes bit;
    const char* text;
};

constexpr AttributeWord kAttributeWords[] = {
    {Attribute::Constant, " /*constant*/"},
    {Attribute::Static, " /*global*/"},
    {Attribute::EventDeclaration, " /*event*/"},
};

// The four passes over a class's methods: plain, static, events, static events.
constexpr object_model::MethodAttributes kMethodPasses[] = {
    0,
    Attribute::Static,
    Attribute::EventDeclaration,
    Attribute::EventDeclaration | Attribute::Static,
};

// Comment leads: at top level (global functions) and inside a type (its members).
constexpr std::string_view kTopLead = "   //";
constexpr std::string_view kMemberLead = "      //";

// Fills %1, %2 and so on with the arguments in the order given; the comma fold guarantees that
// they reach the formatter from left to right.
template <class... Args>
std::string format(std::string_view pattern, const Args&... args) {
    core::string::Formatter formatter{core::String(std::string(pattern))};
    (formatter.arg(args), ...);
    return formatter.toString().toStdString();
}

// An expired or unset type gives an empty name, so the written line has a gap where the type would
// stand instead of the rendering failing.
template <class Item>
std::string typeNameOf(const Item& weakType) {
    const auto type = weakType.lock();
    return type ? type->getName() : std::string();
}

// The pieces of a text between line feeds, empty ones (also a last one after a final line feed)
// kept.
std::vector<std::string_view> splitLines(std::string_view text) {
    // "a\n\nb\n" gives "a", "", "b" and "". The pieces are views into the argument, so its text
    // has to outlive them.
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
        pieces.push_back(text.substr(start, end - start));
    }
    // This runs even when no line feed was found, so an empty text yields one empty piece. Callers
    // that want no line for an empty text test for that first.
    pieces.push_back(text.substr(start));
    return pieces;
}

// A class whose name gives it visibility 2 or 3 is private to the engine and is not written.
// The delayed call and the call-stack point are exempt: they are private by their two leading
// underscores, yet they are the structures that generated code and tracing work with, so the
// text shows them. The exemption names their two kinds and nothing else (the three raw pointer
// types, private as well, belong to no group anyway).
bool writesClassOf(const TypeT& type, const ClassT& typeClass) {
    if (typeClass.visibility < object_model::Visibility::Private) return true;
    return type.kind == Kind::DelayedCall || type.kind == Kind::CallStackPoint;
}

// Good for one rendering: the line list is never cleared, so a second render() would append to the
// first text. It keeps a reference to the sources and pointers to the keys of their name map, so
// neither may go away or change while it works.
class Renderer {
public:
    explicit Renderer(const StdLibSources& sources)
        : m_sources(sources), m_file(std::make_shared<compiler::Token>(compiler::Token::FileTag{}, "stdlib.k")) {
        // Turns the name map round, from type to names, so that the aliases of a type can be found
        // by its address. The keys are pointed to, not copied.
        for (const auto& [name, type] : sources.names) m_namesOfType[type.get()].push_back(&name);
    }

    StdLibDocument render() {
        writeHeader();
        writeGlobalConstants();
        writeGlobalFunctions();
        for (const TypeGroup& group : kTypeGroups) {
            line("");
            for (const auto& [name, type] : m_sources.types) {
                if (type && group.selects(*type)) writeType(name, *type, group.name);
            }
        }
        writeGlobalInstances();
        return {joined(), m_file};
    }

private:
    // One entry stands for one line of the final text, since tokens take their line number from
    // the count of entries. This is why documentation is split before it comes here.
    void line(std::string text) { m_lines.push_back(std::move(text)); }

    // A declaration token for the line just written, a child of the file token.
    compiler::TokenPtr token() {
        auto declaration = std::make_shared<compiler::Token>(compiler::Token::BuiltInTag{}, m_lines.size(),
                                                             static_cast<uint32_t>(m_lines.back().size()));
        m_file->appendChild(declaration);
        return declaration;
    }

    // The pattern supplies indent and comment signs, with %1 for the piece. An empty documentation
    // writes nothing rather than a bare comment line; "One\nTwo" writes two lines.
    void docLines(const std::string& documentation, std::string_view pattern) {
        if (documentation.empty()) return;
        for (std::string_view piece : splitLines(documentation)) line(format(pattern, std::string(piece)));
    }

    // The note line of an item, after which its stored note is plain text; the deprecation of an
    // item whose removal applies stays as it is.
    void noteLine(bool removed, std::string& removal, std::string& deprecation, std::string_view indent) {
        // Removal wins over deprecation. A removed item gets its line even when the removal text
        // is empty, as can happen for methods, whose flag comes from an attribute; an item that is
        // neither gets no line.
        std::string* note = removed ? &removal : !deprecation.empty() ? &deprecation : nullptr;
        if (!note) return;
        // Written before the stripping, so the text keeps the markup while the stored note loses
        // it. A note "Use :k:meth:`foo<a.foo>`." appears in full here and is stored as "Use foo";
        // a later rendering of the same registry would write the short form.
        line(format(std::string(indent) + (removed ? "// REMOVED %1" : "// DEPRECATED %1"), *note));
        *note = stripDocMarkup(std::move(*note));
    }

    // The @param lines of the documented arguments, continuation lines aligned with the first.
    void parameterBlock(const MethodT& method, std::string_view lead) {
        std::vector<std::pair<std::string, const object_model::Argument*>> documented;
        size_t width = 0;
        for (const object_model::Argument& argument : method.arguments) {
            if (argument.documentation.empty()) continue;
            documented.emplace_back(format(" @param %1 %2  ", typeNameOf(argument.type), argument.name), &argument);
            // The longest prefix sets the column where the descriptions start. " @param int32 a  "
            // has 17 characters and " @param string name  " has 21, so the first is padded by four
            // spaces.
            width = std::max(width, documented.back().first.size());
        }
        const std::string pattern = std::string(lead) + "%1%2";
        for (size_t index = 0; index < documented.size(); ++index) {
            // A bare comment line separates two documented arguments; none comes before the first.
            if (index > 0) line(std::string(lead));
            std::string prefix = documented[index].first;
            prefix.resize(width, ' ');
            for (std::string_view piece : splitLines(documented[index].second->documentation)) {
                line(format(pattern, prefix, std::string(piece)));
                // After the first piece the prefix turns into blanks of the same width, which puts
                // continuation lines under the description.
                prefix.assign(width, ' ');
            }
        }
    }

    // A missing or void return type adds nothing to the declaration line. The leading space
    // belongs to the result, so callers join it without a separator.
    static std::string returnText(const MethodT& method) {
        const object_model::TypePtr returns = method.getReturnType();
        return returns && returns->kind != Kind::Void ? format(" returns %1", returns->getName()) : std::string();
    }

    static const char* variadicText(const MethodT& method) {
        return method.has(Attribute::Variadic) ? " ..." : "";
    }

    // The build identifier is part of the text, so builds with different identifiers render
    // different texts even when their declarations agree.
    void writeHeader() {
        line("// Kestro Standard Library");
        line(format("// Engine ver %1 \"%2\" %3 (%4)", ProgramOptions::versionNumber(), ProgramOptions::releaseName(),
                    m_sources.buildIdentifier, "Official build"));
        line("// Copyright (c) Kestro contributors");
        line("");
    }

    // Colour constants held as a packed 32-bit number are shown as colour text, but just where the
    // caller asks for it; otherwise a uint32 such as axis_y would also turn into a colour. A
    // colour constant of another value type falls through to the quoted form.
    static std::string valueText(const ConstantT& constant, bool asColor) {
        if (asColor && constant.value.type() == core::Var::UInt32) {
            core::Color color;
            color.fromUInt32(constant.value.toUInt32());
            return core::Color::toString(color).toStdString();
        }
        return constant.value.toQuotedString(false).toStdString();
    }

    void writeGlobalConstants() {
        for (const auto& [name, constant] : m_sources.constants) {
            docLines(constant->documentation, "// %1");
            line(format("constant %1 %2 = %3", typeNameOf(constant->type), constant->name, valueText(*constant, false)));
            // The map is const but its pointers lead to mutable objects, so the token lands in the
            // registry's own constant.
            constant->syntaxNode = token();
            line("");
        }
        line("");
    }

    void writeGlobalFunctions() {
        for (const auto& [name, function] : m_sources.functions) {
            // A skipped function gets no line and its syntax node is left untouched. Overloads are
            // separate entries and so have a line and a token each.
            if (function->visibility >= object_model::Visibility::Private) continue;
            std::string parameters;
            for (const object_model::Argument& argument : function->arguments) {
                if (!parameters.empty()) parameters += ", ";
                parameters += format("%1 %2", typeNameOf(argument.type), argument.name);
            }
            docLines(function->documentation, "// %1");
            line(format("method %1(%2%3)%4", function->name, parameters, variadicText(*function),
                        returnText(*function)));
            // Taken before the note and parameter lines, so that the token points at the
            // declaration and not at a comment below it.
            function->syntaxNode = token();
            noteLine(function->has(Attribute::Removed), function->removalText, function->deprecationText, "   ");
            parameterBlock(*function, kTopLead);
            line("end");
            line("");
        }
    }

    void writeType(const std::string& typeName, const TypeT& type, const char* groupName) {
        const object_model::ClassPtr typeClass = type.getClass();
        // Returning here also leaves out the type's aliases, which are written at the end of this
        // method.
        if (!typeClass || !writesClassOf(type, *typeClass)) return;
        ClassT& target = *typeClass;
        docLines(target.documentation, "// %1");
        // The superclass name takes precedence; the group name stands in for it at the root of a
        // chain.
        line(format("define %1 %2", target.superclass ? target.superclass->name : std::string(groupName), target.name));
        target.syntaxNode = token();
        noteLine(!target.removalText.empty(), target.removalText, target.deprecationText, "   ");
        writeClassConstants(target, type.kind == Kind::Color);
        writeProperties(target);
        // The passes compare the static and event bits for equality with four different values, so
        // a method falls into exactly one of them and is written once.
        for (object_model::MethodAttributes pass : kMethodPasses) writeMethods(target, pass);
        line("end");
        line("");
        writeTypeAliases(typeName, type);
    }

    void writeClassConstants(const ClassT& target, bool colorType) {
        if (!target.constants.empty()) line("");
        for (const auto& [name, constant] : target.constants) {
            docLines(constant->documentation, "   // %1");
            line(format("   constant %1 %2 = %3", typeNameOf(constant->type), constant->name,
                        valueText(*constant, colorType)));
            constant->syntaxNode = token();
            line("");
        }
    }

    void writeProperties(ClassT& target) {
        if (!target.properties.empty()) line("");
        for (const auto& [propertyName, property] : target.properties) {
            // Skipping a property skips its aliases too, because they are written inside this loop
            // under the property they refer to.
            if (property->visibility >= object_model::Visibility::Private) continue;
            const std::string propertyType = typeNameOf(property->type);
            docLines(property->documentation, "   // %1");
            line(format("   %1%2 %3 %4", property->readOnly ? "/*read_only*/ " : "",
                        property->isInstance ? "instance" : "property", propertyType, property->name));
            property->syntaxNode = token();
            noteLine(!property->removalText.empty(), property->removalText, property->deprecationText, "      ");
            line("   end");
            line("");
            for (const auto& [alias, aliased] : target.propertyAliases()) {
                // Matches by identity of the property object, not by name. These lines are other
                // names for the whole property and record no token.
                if (aliased != property) continue;
                line(format("   property %1 %2 = %3 // ALIAS", propertyType, alias, property->name));
                line("");
            }
            for (const auto& [alias, field] : target.aliases()) {
                // These aliases name a field inside a property: the pair holds the property's name
                // and the field's name, written as "property.field".
                if (field.first != propertyName) continue;
                const auto [holder, member] = target.findPropertyOrAlias(alias, false);
                // The alias takes the type of the member if the lookup found one, else that of the
                // holding property; with neither, the type name stays empty.
                const auto& resolved = member ? member : holder;
                line(format("   property %1 %2 = %3.%4 // ALIAS", resolved ? typeNameOf(resolved->type) : std::string(),
                            alias, field.first, field.second));
                // The token is kept in the class under the alias's name, while the property's own
                // syntax node keeps pointing at the property's line.
                target.aliasTokens[alias] = token();
                line("");
            }
        }
    }

    static std::string writtenName(const MethodT& method) {
        const std::string& name = method.name;
        // An empty name counts as starting with an underscore, which avoids reading its first
        // character and returns it unchanged.
        const char first = name.empty() ? '_' : name[0];
        const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_';
        if (!letter) return format("operator /* %1 */ ", name);  // "+", "==" and the other operators
        if (name == "___convert") return format("operator /* %1 */ ", typeNameOf(method.returnType));
        return name;
    }

    void writeMethods(const ClassT& target, object_model::MethodAttributes pass) {
        constexpr object_model::MethodAttributes kPassBits = Attribute::EventDeclaration | Attribute::Static;
        bool first = true;
        for (const auto& [name, method] : target.methodsByName) {
            // Other attributes do not affect the pass: a constant static method has its Constant
            // bit masked off and belongs to the static pass.
            if ((method->attributes & kPassBits) != pass) continue;
            // Conversions are written whatever their visibility; other methods are left out from
            // Private upwards.
            if (method->visibility >= object_model::Visibility::Private && method->name != "___convert") continue;
            // The separating blank line waits for the first method that is really written, so a
            // pass without methods leaves no gap.
            if (first) line("");
            first = false;
            std::string parameters;
            const size_t count = method->arguments.size();
            for (size_t index = 0; index < count; ++index) {
                const object_model::Argument& argument = method->arguments[index];
                if (index > 0) parameters += ", ";
                const std::string type = typeNameOf(argument.type);
                if (!argument.name.empty()) {
                    parameters += format("%1 %2", type, argument.name);
                } else if (count == 1) {
                    parameters += format("%1 arg", type);
                } else {
                    // The number is the position among all parameters, counted from 1, not among
                    // the unnamed ones: an int32 named a followed by an unnamed string gives
                    // "int32 a, string arg_2". A sole unnamed parameter is plain "arg".
                    parameters += format("%1 arg_%2", type, static_cast<uint64_t>(index + 1));
                }
            }
            std::string attributes;
            for (const AttributeWord& word : kAttributeWords) {
                if (method->has(word.bit)) attributes += word.text;
            }
            docLines(method->documentation, "   // %1");
            line(format("   method %1(%2%3)%4%5", writtenName(*method), parameters, variadicText(*method), attributes,
                        returnText(*method)));
            // Must stay directly after the method line, since the note and parameter lines that
            // follow would otherwise be measured instead.
            method->syntaxNode = token();
            noteLine(method->has(Attribute::Removed), method->removalText, method->deprecationText, "      ");
            parameterBlock(*method, kMemberLead);
            line("   end");
            line("");
        }
    }

    void writeTypeAliases(const std::string& typeName, const TypeT& type) {
        const auto found = m_namesOfType.find(&type);
        if (found == m_namesOfType.end()) return;
        bool written = false;
        for (const std::string* alias : found->second) {
            // The name list includes the type's own name, which would be declared as an alias of
            // itself without this test. For int32 with the further name int, the line is "define
            // int32 int // ALIAS".
            if (*alias == typeName) continue;
            line(format("define %1 %2 // ALIAS", typeName, *alias));
            line("end");
            line("");
            written = true;
        }
        if (written) line("");
    }

    void writeGlobalInstances() {
        line("");
        for (const auto& [typeName, type] : m_sources.types) {
            // Classes are reached through object types here, after all definitions, so an instance
            // line comes later in the text than the class it uses.
            if (!type || type->kind != Kind::Object || !type->typeClass) continue;
            ClassT& target = *type->typeClass;
            if (target.singletonName.empty()) continue;
            // With a path the instance is a one-line declaration bound to that path and has no
            // "end"; without one it opens a block that has to be closed.
            if (!target.singletonPath.empty()) {
                line(format("/*read_only*/ %1 %2 = %3", typeName, target.singletonName, target.singletonPath));
                target.singletonToken = token();
            } else {
                line(format("/*read_only*/ instance %1 %2", typeName, target.singletonName));
                target.singletonToken = token();
                line("end");
            }
            line("");
        }
    }

    // Line feeds go between the entries, so entry n of the list is line n of the text, as the
    // tokens assume. Since writers finish with an empty entry, the text ends in a line feed.
    std::string joined() const {
        size_t size = 0;
        for (const std::string& text : m_lines) size += text.size() + 1;
        std::string text;
        text.reserve(size);
        for (size_t index = 0; index < m_lines.size(); ++index) {
            if (index > 0) text += '\n';
            text += m_lines[index];
        }
        return text;
    }

    const StdLibSources& m_sources;
    compiler::TokenPtr m_file;
    std::vector<std::string> m_lines;
    // Every name of each type in the name map (its own and its aliases), in name order.
    std::map<const TypeT*, std::vector<const std::string*>> m_namesOfType;
};

}  // namespace

// Reduces roles with a target to their shown name and code roles to their content, then drops one
// final period: "See :k:class:`A<b.A>`." becomes "See A". A listed role without a target in angle
// brackets does not match and stays as it is.
std::string stripDocMarkup(std::string text) {
    core::String plain(std::move(text));
    for (const char* pattern : kRolePatterns) plain = compiler::regexReplace(plain, pattern, "$1");
    plain = compiler::regexReplace(plain, ":code:`([^`]+)`", "$1");
    plain = compiler::regexReplaceFirst(plain, "\\.$", "");
    return plain.toStdString();
}

// The renderer lives just for this call. The returned document has its own text and shares
// ownership of the file token, so it does not depend on the renderer afterwards.
StdLibDocument renderStdLib(const StdLibSources& sources) { return Renderer(sources).render(); }

StdLibDocument renderEngineStdLib(const TypeLibraryImpl::EngineMaps& engine) {
    // Needs a name: the object lives until the function returns and so spans the whole rendering,
    // whereas an unnamed one would be destroyed before it began.
    const compiler::TimingScope timing(core::String("Generating stdlib.k"), core::Log::ENGINE, core::Log::VERBOSE,
                                       core::SourceInfo(kSource, __LINE__,
                                                        "type_library::renderEngineStdLib"));
    // The values are matched to the members of the sources by position, so this order has to
    // follow their declaration.
    return renderStdLib({engine.names, engine.types, engine.functions, engine.constants,
                         ProgramOptions::buildRevision()});
}

}  // namespace type_library
