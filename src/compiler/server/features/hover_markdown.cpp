// The Markdown of the six hover generator kinds.
#include "compiler/server/features/hover_markdown.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "support/file_utils.h"

namespace compiler {

namespace {

namespace Attribute = object_model::MethodAttribute;
using ClassT = object_model::Class<object_model::Compiler>;

// After a base that the class could not take, in its inheritance chain.
const char* const kNotResolved = " (not resolved)";

// The parts of a hover text in order, joined by an empty line; an empty part leaves an empty
// paragraph.
class Parts {
public:
    // Takes the part even when it is empty. Callers that should leave no gap for a missing text go
    // through `addIfAny`.
    void add(std::string part) { m_parts.push_back(std::move(part)); }
    // The part, unless it is empty.
    void addIfAny(std::string part) {
        if (!part.empty()) add(std::move(part));
    }
    // Reads the parts without clearing them. With no parts the result is an empty string, which
    // `hover()` answers with no hover at all.
    core::String joined() const { return core::String(join(m_parts, kHoverPartSeparator)); }

    // The separator goes between pieces only, so a single piece comes back unchanged and an empty
    // list gives an empty string. Pieces "a", "" and "b" joined with "\n" give "a\n\nb".
    static std::string join(const std::vector<std::string>& pieces, const char* separator) {
        std::string joined;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (i != 0) joined += separator;
            joined += pieces[i];
        }
        return joined;
    }

private:
    std::vector<std::string> m_parts;
};

// The type library made the declaration (a line of the standard library text).
bool isLibraryItem(const TokenPtr& declaration) { return declaration && declaration->builtIn; }

// A text of the item's own declaration: the library's as written, the project's made inert.
std::string itemText(const TokenPtr& declaration, const std::string& text) {
    // An item without a declaration token counts as project text here and is escaped.
    return isLibraryItem(declaration) ? text : escapeProjectText(text);
}

// For a library item the first paragraph of its documentation (when there is one) and then its
// engine-help link; for a project item the comment above its declaration, also when empty.
void addDocumentation(Parts& parts, const TokenPtr& declaration, const std::string& documentation,
                      const std::string& engineHelp) {
    if (isLibraryItem(declaration)) {
        // The paragraph is cut first, so roles after the first blank line are never converted.
        // Conversion creates command links, which is why it runs on library text only and never on
        // a project comment.
        parts.addIfAny(convertDocRoles(firstParagraph(documentation)));
        parts.add(engineHelp);
    } else {
        // `documentationComment` returns text that is already escaped. Escaping it again would
        // turn an "&lt;" into "&amp;lt;".
        parts.add(documentationComment(declaration));
    }
}

// Builds a command link whose argument is a JSON object. Type `Node` with section `Node::MAX`
// gives `{"type":"Node","section":"Node::MAX"}`; an empty section leaves that key out, so the link
// names the type alone.
std::string engineHelpLink(const std::string& type, const std::string& section) {
    std::string arguments = R"({"type":")" + type + "\"";
    if (!section.empty()) arguments += R"(,"section":")" + section + "\"";
    return "[Documentation](command:kestro.openEngineHelp?" + arguments + "})";
}

// The empty label makes `classLink` show the class's own name. A null owner yields the bullet with
// nothing after the colon, so callers with a better wording for that case test the owner first.
std::string classBullet(const HoverContext& context, const ClassT* owner) {
    return "* Class: " + classLink(context, owner, std::string());
}

// The help link's target stands without angle brackets, and a bare Markdown link target ends at
// the first space. A signature like `f(a, b)` therefore becomes `f(a,b)`.
std::string withoutSpaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

// The text of a class constant's value ("digits", "min", ...), looked up through the chain.
bool constantText(const ClassT* owner, const char* name, std::string& text) {
    const object_model::ConstantPtr constant = owner ? owner->findConstant(name) : nullptr;
    // `text` is written on success only. After a false result it still holds whatever the caller
    // had in it, so it must not be read then.
    if (!constant || !constant->hasValue()) return false;
    text = core::String(constant->value).toStdString();
    return true;
}

// The bullets of a numeric type's traits and limits; a constant the class lacks leaves its
// bullet out.
void addNumericFacts(const object_model::Type<object_model::Compiler>& type, const ClassT* owner,
                     std::vector<std::string>& facts) {
    // These strings are read only right after a lookup that returned true, which is what lets
    // `limit` serve for both the minimum and the maximum.
    std::string digits, digits10, limit;
    if (type.isIntegral) {
        facts.push_back("* Integral");
        facts.push_back(type.isSigned ? "* Signed" : "* Unsigned");
        if (constantText(owner, "digits", digits)) facts.push_back("* Precision: " + digits + " bits");
    }
    if (type.isFloatingPoint) {
        facts.push_back("* Floating point");
        // Both constants are needed for this one bullet. With 53 and 15 it reads "Precision: 53
        // bits, 15 decimal digits"; if either is missing, the whole bullet is dropped.
        if (constantText(owner, "digits", digits) && constantText(owner, "digits10", digits10))
            facts.push_back("* Precision: " + digits + " bits, " + digits10 + " decimal digits");
    }
    if (constantText(owner, "min", limit)) facts.push_back("* Min value: " + limit);
    if (constantText(owner, "max", limit)) facts.push_back("* Max value: " + limit);
}

// The order of the tests decides: a type flagged both primitive and utility is shown as primitive,
// and the object kind counts only when neither flag is set.
const char* typeKindLine(const object_model::Type<object_model::Compiler>& type) {
    if (type.isPrimitive) return "### Primitive type";
    if (type.isUtility) return "### Utility type";
    if (type.kind == object_model::TypeKind::Object) return "### Object type";
    return "### Special type";
}

}  // namespace

core::String HoverMarkdown::write(const ConstantHoverGenerator& generator) {
    const auto* constant = generator.constant;
    // The empty string is the signal for an item that is gone; `hover()` turns it into no answer.
    if (!constant) return core::String();
    const TokenPtr& declaration = generator.declarationToken;
    Parts parts;
    parts.add("## " + constant->name);
    parts.add("### constant");
    // Holds the owning class while the text is built, since the bullet below works on its raw
    // pointer.
    const object_model::ClassPtr owner = constant->owner.lock();
    std::vector<std::string> facts;
    if (owner) facts.push_back(classBullet(context, owner.get()));
    if (const object_model::TypePtr type = constant->getType()) facts.push_back("* Type: " + typeLink(context, type.get()));
    // A string constant's value is project text: 16 bytes hold a whole link.
    facts.push_back("* Value: " + itemText(declaration, constant->value.toSummaryString(true).toStdString()));
    // A single line break keeps these bullets one compact list, as for properties. Methods and
    // types join theirs with the empty-line separator instead.
    parts.add(Parts::join(facts, "\n"));
    // A constant without an owner is filed under `globals`, both as the help type and as the
    // prefix of its section, as in `globals::NAME`.
    const std::string className = owner ? owner->name : "globals";
    addDocumentation(parts, declaration, constant->documentation,
                     engineHelpLink(className, className + "::" + constant->name));
    parts.addIfAny(sourceLink(context, declaration));
    return parts.joined();
}

core::String HoverMarkdown::write(const MethodHoverGenerator& generator) {
    const auto* method = generator.method;
    if (!method) return core::String();
    const TokenPtr& declaration = generator.declarationToken;
    Parts parts;
    parts.add("## " + method->name);
    parts.add("### method");
    const object_model::ClassPtr owner = method->getOwner();
    std::vector<std::string> facts{owner ? classBullet(context, owner.get()) : std::string("* Global")};
    // The order of the rows is the order of the bullets. Deprecation and removal are not in the
    // table because their bullets carry a text of their own.
    static const std::pair<uint32_t, const char*> kAttributes[] = {
        {Attribute::Static, "* Static"},       {Attribute::EventDeclaration, "* Event"},
        {Attribute::Virtual, "* Virtual"},     {Attribute::Abstract, "* Abstract"},
        {Attribute::Override, "* Override"},   {Attribute::Constant, "* Constant"},
        {Attribute::Generated, "* Generated"}, {Attribute::DoNotTrace, "* No trace"},
    };
    for (const auto& [bit, text] : kAttributes)
        if (method->has(bit)) facts.push_back(text);
    // The text itself decides whether the method is shown as deprecated, while removal below is
    // decided by its attribute bit and shown even with an empty text.
    if (!method->deprecationText.empty())
        facts.push_back("* Deprecated " + itemText(declaration, method->deprecationText));
    if (method->has(Attribute::Removed)) facts.push_back("* Removed " + itemText(declaration, method->removalText));
    parts.add(Parts::join(facts, kHoverPartSeparator));
    if (!method->arguments.empty()) {
        parts.add("* Arguments:");
        std::vector<std::string> arguments;
        for (const object_model::Argument& argument : method->arguments) {
            const object_model::TypePtr type = argument.type.lock();
            // The four blanks nest each entry under the "Arguments:" bullet. An argument whose
            // type is gone gets an empty link text and keeps its name.
            arguments.push_back("    + " + typeLink(context, type.get()) + " " + argument.name);
        }
        parts.add(Parts::join(arguments, kHoverPartSeparator));
    }
    // A void method and one without a known return type both leave the "Returns:" line out.
    const object_model::TypePtr returns = method->getReturnType();
    if (returns && returns->kind != object_model::TypeKind::Void)
        parts.add("Returns: " + typeLink(context, returns.get()));
    const std::string className = owner ? owner->name : "globals";
    // The separator tells static from instance methods: in class `Node`, a signature `f(a, b)`
    // gives the section `Node::f(a,b)` when static and `Node.f(a,b)` otherwise. The link is built
    // for project methods too, but `addDocumentation` uses it only for library ones.
    addDocumentation(parts, declaration, method->documentation,
                     engineHelpLink(className, className + (method->has(Attribute::Static) ? "::" : ".") +
                                                   withoutSpaces(method->getSignature())));
    parts.addIfAny(sourceLink(context, declaration));
    return parts.joined();
}

core::String HoverMarkdown::write(const PropertyHoverGenerator& generator) {
    const auto* property = generator.property;
    if (!property) return core::String();
    const TokenPtr& declaration = generator.declarationToken;
    Parts parts;
    parts.add("## " + property->name);
    parts.add("### property");
    const object_model::ClassPtr owner = property->getOwner();
    std::vector<std::string> facts{classBullet(context, owner.get())};
    if (const object_model::TypePtr type = property->getType()) facts.push_back("* Type: " + typeLink(context, type.get()));
    parts.add(Parts::join(facts, "\n"));
    const std::string className = owner ? owner->name : std::string();
    addDocumentation(parts, declaration, property->documentation,
                     engineHelpLink(className, className + "." + property->name));
    parts.addIfAny(sourceLink(context, declaration));
    return parts.joined();
}

core::String HoverMarkdown::write(const TypeHoverGenerator& generator) {
    const auto* type = generator.type;
    if (!type) return core::String();
    const TokenPtr& declaration = generator.declarationToken;
    // May be null for a type without a class, so each use below either tests it or passes it to
    // code that accepts null.
    const object_model::ClassPtr typeClass = type->getClass();
    const std::string baseName = type->nameLocked();
    Parts parts;
    parts.add("## " + type->getName());
    parts.add(typeKindLine(*type));
    // The name as written, when it is an alias of the type.
    if (generator.token) {
        const std::string written = generator.token->valueText();
        // The comparison is with `baseName`, not with the `getName()` text in the title. Where
        // those two differ, writing the base name still adds no alias line.
        if (written != baseName) parts.add("* Aliased as **" + written + "**");
    }
    std::vector<std::string> facts;
    // Without a class the trait bullets, such as "Signed", still appear; the precision and the
    // limits need the class's constants.
    if (type->isNumeric) addNumericFacts(*type, typeClass.get(), facts);
    if (type->kind == object_model::TypeKind::Object && typeClass) {
        facts.push_back(typeClass->engine ? "* Engine class" : "* Script class");
        if (typeClass->sealed) facts.push_back("* Sealed");
        if (typeClass->abstract) facts.push_back("* Abstract");
    }
    // Added even without facts, for instance for a type that is neither numeric nor an object.
    parts.add(Parts::join(facts, kHoverPartSeparator));
    if (typeClass && typeClass->getSuperclass()) {
        std::vector<std::string> ancestors;
        // The chain ends at the root, or where a declared cycle would come round again. A class
        // that could not take its base stands on the default base in its place: the chain ends
        // with the base as written, marked, or with nothing while it is not written yet.
        for (object_model::ClassChain<object_model::Compiler> chain(typeClass.get()); chain.current();) {
            // Tested before stepping on, so the default base that stands in for a refused one is
            // never listed. If A extends B and B refused `Missing`, the list for A is B, then
            // "Missing (not resolved)".
            if (const std::optional<std::string>& refused = chain.current()->refusedBase) {
                if (!refused->empty()) ancestors.push_back("    + " + escapeProjectText(*refused) + kNotResolved);
                break;
            }
            // The chain starts at the hovered class itself, so it has to move once before the
            // first entry; the hovered class is thus not among its own ancestors.
            if (!chain.next()) break;
            ancestors.push_back("    + " + classLink(context, chain.current(), std::string()));
        }
        // The list can be empty although there is a superclass: the hovered class may have a
        // refused base that is still an empty name.
        if (!ancestors.empty()) {
            parts.add("* Inheritance:");
            parts.add(Parts::join(ancestors, kHoverPartSeparator));
        }
    }
    if (isLibraryItem(declaration)) {
        // The documentation belongs to the class rather than the type. A library type without a
        // class gets the help link alone.
        if (typeClass) parts.addIfAny(convertDocRoles(firstParagraph(typeClass->documentation)));
        parts.add(engineHelpLink(baseName, std::string()));
    } else {
        parts.add(documentationComment(declaration));
    }
    parts.addIfAny(sourceLink(context, declaration));
    return parts.joined();
}

core::String HoverMarkdown::write(const VariableHoverGenerator& generator) {
    const TokenPtr& declaration = generator.declarationToken;
    Parts parts;
    parts.add("## " + generator.name);
    parts.add("### variable");
    const object_model::TypePtr& type = generator.type;
    if (type) parts.add("* Type: " + typeLink(context, type.get()));
    // A project variable shows its own comment. A library variable has no documentation text here:
    // it gets a link to its type's help page, and only if that type's class is a library one too.
    if (!isLibraryItem(declaration)) {
        parts.add(documentationComment(declaration));
    } else if (type && type->getClass() && isLibraryItem(type->getClass()->syntaxNode)) {
        parts.add(R"([Type documentation](command:kestro.openEngineHelp?{"type":")" + type->nameLocked() + "\"})");
    }
    parts.addIfAny(sourceLink(context, declaration));
    return parts.joined();
}

core::String HoverMarkdown::write(const FilenameHoverGenerator& generator) {
    const std::string& path = generator.path;
    Parts parts;
    // A path is project text as well, so it is escaped in the title and in the relative form
    // below.
    parts.add("## " + escapeProjectText(path));
    parts.add("### file");
    const std::string relative =
        fs::FilenameRelative(core::String(path), core::String(context.projectFolder())).toStdString();
    // Shown only when it adds something: a path that is unchanged by making it relative to the
    // project folder is not repeated.
    if (relative != path) parts.add(escapeProjectText(relative));
    // The included file itself, from its start: no line in the link.
    const TokenPtr& file = generator.declarationToken;
    // Prefers the file name held by the declaration token and falls back to the generator's path
    // when there is no token or its name is empty. `linkTarget` puts the URI in angle brackets and
    // encodes the characters that would end it early.
    parts.add("[Source](" + linkTarget(context.uriOf(file && !file->fileName().empty() ? file->fileName() : path)) +
              ")");
    return parts.joined();
}

}  // namespace compiler
