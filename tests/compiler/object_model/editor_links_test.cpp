// Editor links of the object model's items: the hovers and completion producers that classes,
// constants, properties and method headers register, on sources parsed by the real grammar, and
// the completion list and type-name producers behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/diagnostic_capture.h"
#include "compiler/object_model/editor_links.h"
#include "compiler/object_model/object_model.h"
#include "compiler/packer_statement_support.h"
#include "library_fixture.h"

namespace {

using namespace om_testing;
using compiler::KeywordId;
using compiler::TokenKind;
using compiler::TokenPtr;
namespace Kind = object_model::TypeKind;

// Writes a token as "line:column text", or "-" when there is none, as for the declaration of a
// built-in type. A line end is spelled as a backslash and an n so that each recorded link stays on
// one line. A token with empty text leaves a trailing space, which is why some expected lines read
// "6:33 : types".
std::string place(const TokenPtr& token) {
    if (!token) return "-";
    return std::to_string(token->position.line()) + ":" + std::to_string(token->position.column) + " " +
           (token->kind == TokenKind::NewLine ? std::string("\\n") : token->sourceText);
}

// The items a producer adds, as "label kind sortgroup", joined by " | ".
std::string itemsOf(const compiler::CompletionList& list) {
    // An empty list gives an empty string, so a producer that was registered but added nothing
    // still shows up as a token followed by a colon and a space.
    std::string text;
    for (const compiler::CompletionItem& item : list.items) {
        if (!text.empty()) text += " | ";
        // Only the first character of the sort text is kept, which is the letter of the sort
        // group; the rest repeats the label.
        text += "'" + item.label + "' " + std::to_string(item.kind) + " " + item.sortText.substr(0, 1);
    }
    return text;
}

// The server's side of link collection, recording every link as a line: hovers as
// "TOKEN -> DECLARATION: WHAT", completions as "TOKEN: ITEMS" (the type-name producer as "types").
struct LinkRecorder {
    std::vector<std::string> hovers;
    std::vector<std::string> completions;
    // The text handed to every producer as already typed. Producers run at the moment they are
    // registered, so it has to be set before the links are collected.
    std::string prefix;

    compiler::code_model::LinkSink sink() {
        // The returned function holds a pointer to this recorder, which must therefore outlive it
        // and stay at the same address.
        return [this](const TokenPtr& token, const TokenPtr& declaration,
                      const std::shared_ptr<compiler::HoverGenerator>& generator) {
            // Stays "?" for a generator of neither known kind, so that an unexpected one shows up
            // in the comparison instead of passing unseen.
            std::string what = "?";
            if (auto* method = dynamic_cast<compiler::MethodHoverGenerator*>(generator.get())) {
                what = "method " + method->method->signature();
            } else if (auto* type = dynamic_cast<compiler::TypeHoverGenerator*>(generator.get())) {
                what = "type " + type->type->getName();
            }
            // The generator must carry the same two tokens that are passed beside it, and its text
            // must still be empty: collecting links does not yet write the hover.
            EXPECT_EQ(generator->token, token);
            EXPECT_EQ(generator->declarationToken, declaration);
            EXPECT_TRUE(generator->markdown.isEmpty());
            hovers.push_back(place(token) + " -> " + place(declaration) + ": " + what);
        };
    }
    compiler::code_model::CompletionRegistrar registrar() {
        return [this](const TokenPtr& token, const compiler::CompletionProducer& producer) {
            using Plain = void (*)(compiler::CompletionList&, const std::string&);
            // The target is found only if the producer wraps a plain function of exactly this
            // signature; for a lambda or another callable the pointer is null and the producer is
            // run below.
            const Plain* plain = producer.target<Plain>();
            // Recognised by its address and recorded by a short name, since running it would write
            // every type name of the library into the expected lines.
            if (plain && *plain == &compiler::completeTypeNames) {
                completions.push_back(place(token) + ": types");
                return;
            }
            compiler::CompletionList list;
            producer(list, prefix);
            completions.push_back(place(token) + ": " + itemsOf(list));
        };
    }
};

// A project read from source: every `define` and `instance` becomes a class below the class its
// first child names (the root when unknown), with its methods, constants and properties; then
// everything is resolved as the build would.
class Project {
public:
    // Works in two passes. The first creates and registers every class, the second resolves the
    // members, so a member may name a class that is defined further down. Statements other than
    // define and instance are ignored.
    explicit Project(std::string_view text) : m_parsed(statement_testing::pack(text)) {
        // A parse error is recorded as a failure without stopping here, because the fatal
        // assertions of GoogleTest cannot be used in a constructor.
        EXPECT_EQ(m_parsed.error, "") << text;
        for (const TokenPtr& statement : m_parsed.root->children) {
            if (statement->isKeyword(KeywordId::Define) || statement->isKeyword(KeywordId::Instance)) add(statement);
        }
        // Classes are resolved in source order. A superclass taken from the project was added
        // earlier than the class below it, so its methods are resolved and indexed before those
        // that may override them.
        for (const ClassPtr& added : m_order) {
            for (const auto& [name, method] : added->methodsByName) method->resolve(m_model);
            // Methods are indexed after they are resolved and before the properties are, whose
            // getters and setters refer to methods by name.
            added->indexMethods();
            for (const auto& [name, constant] : added->constants) constant->resolve(m_model);
            for (const auto& [name, property] : added->properties) property->resolve(m_model);
        }
    }

    // Throws std::out_of_range for a name the source does not define.
    const ClassPtr& at(const std::string& name) { return m_classes.at(name); }
    // Declared ahead of the private members, so it is constructed before the source is parsed and
    // destroyed after the classes and tokens are released.
    FixtureLibrary library;

private:
    void add(const TokenPtr& declaration) {
        const auto made = std::make_shared<ClassT>(declaration);
        const std::string base = declaration->children.front()->valueText();
        // The base is looked up among the classes read so far, so it has to be defined above its
        // derived classes. baseobj is not among them and falls back to the root, as does a base
        // that is defined later.
        made->superclass = m_classes.count(base) ? m_classes.at(base) : library.root;
        // Registered before the second pass, so that type names in members can find the class.
        library.addType(TypeT::create(made, Kind::Object));
        for (const TokenPtr& member : declaration->children) {
            // The other children of the declaration, such as the base name read above, hold no
            // members.
            if (member->kind != TokenKind::Body) continue;
            for (const TokenPtr& item : member->children) {
                if (item->isKeyword(KeywordId::Method)) {
                    const auto method = std::make_shared<MethodT>(item);
                    method->owner = made;
                    made->addMethod(method);
                } else if (item->isKeyword(KeywordId::Constant)) {
                    made->addConstant(std::make_shared<ConstantT>(item));
                } else if (item->isKeyword(KeywordId::Property)) {
                    made->addProperty(std::make_shared<PropertyT>(item));
                }
            }
        }
        // If two classes share a name, at() returns the later one, while m_order keeps both and
        // both are resolved.
        m_classes[made->name] = made;
        m_order.push_back(made);
    }

    // Stands before m_parsed because members are initialised in the order of their declaration:
    // the capture is active before the source is parsed.
    testing_support::DiagnosticCapture m_capture;
    const compiler::ObjectModel m_model{};
    statement_testing::Outcome m_parsed;
    std::map<std::string, ClassPtr> m_classes;
    std::vector<ClassPtr> m_order;
};

constexpr std::string_view kBoxSource =
    "define baseobj Base\n"
    "method update() returns int32\n"
    "end\n"
    "end\n"
    "define Base Box\n"
    "constant int32 LIMIT = 3\n"
    "constant list[real32] SCALES = 1\n"
    "property int32 size\n"
    "getter : getSize\n"
    "setter : setSize\n"
    "end\n"
    "method getSize() returns int32\n"
    "end\n"
    "method setSize(int32 value)\n"
    "end\n"
    "method mix(int32 a, Base b)\n"
    "end\n"
    "method update() override returns int32\n"
    "end\n"
    "end\n"
    "instance Box theBox\n"
    "method ping(real64 a)\n"
    "end\n"
    "end\n";

TEST(ClassLinks, HoversOfTheHeaderAndEveryMember) {
    Project project(kBoxSource);
    LinkRecorder links;
    project.at("Box")->addHoverLinks(links.sink());
    const std::vector<std::string> expected = {
        "5:8 Base -> 1:16 Base: type Base",      // base type, shown at the base class's name
        "6:10 int32 -> -: type int32",           // LIMIT
        "7:10 list -> -: type list",             // SCALES, container then element
        "7:15 real32 -> -: type real32",
        "9:10 getSize -> 12:1 method: method Box::getSize()",  // property size's accessors
        "10:10 setSize -> 14:1 method: method Box::setSize(int32)",
        "12:26 int32 -> -: type int32",          // getSize returns
        "16:12 int32 -> -: type int32",          // mix(int32 a, Base b)
        "16:21 Base -> 1:16 Base: type Base",
        "14:16 int32 -> -: type int32",          // setSize(int32 value)
        "18:17 override -> 2:1 method: method Base::update()",  // update overrides Base's
        "18:34 int32 -> -: type int32",
    };
    EXPECT_EQ(links.hovers, expected);
}

TEST(ClassLinks, CompletionsOfTheHeaderAndEveryMember) {
    Project project(kBoxSource);
    LinkRecorder links;
    project.at("Box")->addCompletionLinks(links.registrar());
    // The parentheses offer type names only where the argument list is empty, as in getSize() at
    // 12:15 and 12:16. With arguments, the types and the commas between them do so instead. A
    // written return type is linked twice: once for the type names and once for the keywords. The
    // number and letter after a label are its item kind and its sort group.
    const std::vector<std::string> expected = {
        "6:10 int32: types",  // LIMIT
        "7:15 real32: types",  // SCALES: the element first, then the container
        "7:10 list: types",
        "12:15 (: types",  // getSize(): both parentheses, the return type, then the line's end
        "12:16 ): types",
        "12:26 int32: types",
        "12:26 int32: 'override' 14 B | 'returns ' 14 B",
        "16:12 int32: types",  // mix: argument types and the comma after the first
        "16:19 ,: types",
        "16:21 Base: types",
        "16:27 ): ' returns ' 14 B",  // nothing to override: "returns " after ")" and at the end
        "16:28 \\n: 'returns ' 14 B",
        "14:16 int32: types",  // setSize
        "14:27 ): ' returns ' 14 B",
        "14:28 \\n: 'returns ' 14 B",
        "18:14 (: types",  // update
        "18:15 ): types",
        "18:34 int32: types",
        "18:34 int32: 'override' 14 B | 'returns ' 14 B",
        "5:8 Base: types",  // the base type comes last
    };
    EXPECT_EQ(links.completions, expected);
}

TEST(ClassLinks, AnInstanceLinksItsMembersButNoBaseType) {
    Project project(kBoxSource);
    LinkRecorder links;
    const ClassPtr& instance = project.at("theBox");
    // Fatal, because the lists below hold only for an instance; a class made by define would also
    // link its base type, which stands at 21:10 here.
    ASSERT_TRUE(instance->isInstance);
    instance->addHoverLinks(links.sink());
    instance->addCompletionLinks(links.registrar());
    EXPECT_EQ(links.hovers, std::vector<std::string>{"22:13 real64 -> -: type real64"});
    // The base type is absent from both lists. What remains is the header of ping: its argument
    // type, then the keyword that may follow the closing parenthesis, offered there with a leading
    // space and at the line's end without one.
    EXPECT_EQ(links.completions, (std::vector<std::string>{"22:13 real64: types", "22:21 ): ' returns ' 14 B",
                                                           "22:22 \\n: 'returns ' 14 B"}));
}

// The completion of a method header's line end: the base class declares (or not) `update`, the
// derived class's header is line 6. A bare `returns` gets the parser's presumed (empty) type
// name, which offers type names like any written one.
TEST(MethodLinks, HeaderLineEndCompletion) {
    struct Row {
        const char* name;
        const char* baseMethod;  // the base's declaration line of update, or empty
        const char* header;      // the derived header
        const char* prefix;
        std::vector<std::string> expected;
    };
    // For "method update()" the parentheses are at columns 14 and 15 and the line's end is at 16.
    // An item offered at ")" starts with a space, since it is inserted right behind it. While an
    // identifier is being typed, the keywords move from ")" and the line's end to that identifier,
    // and they are filtered by the prefix, not by the identifier's own text: "ov" with the prefix
    // "re" still gives 'returns '. After "override returns" the line's end offers the overridden
    // method's return type, or nothing if it has none.
    const Row rows[] = {
        {"override of a method returning int32", "method update() returns int32", "method update()", "zz",
         {"6:14 (: types", "6:15 ): types", "6:15 ): ' override returns int32' 14 B",
          "6:16 \\n: "}},  // the typed prefix filters the line end's item, not the one at ")"
        {"the same without a prefix", "method update() returns int32", "method update()", "",
         {"6:14 (: types", "6:15 ): types", "6:15 ): ' override returns int32' 14 B",
          "6:16 \\n: 'override returns int32' 14 B"}},
        {"override of a method returning nothing", "method update()", "method update()", "",
         {"6:14 (: types", "6:15 ): types", "6:15 ): ' override' 14 B", "6:16 \\n: 'override' 14 B"}},
        {"nothing to override", "", "method update()", "",
         {"6:14 (: types", "6:15 ): types", "6:15 ): ' returns ' 14 B", "6:16 \\n: 'returns ' 14 B"}},
        {"an identifier being typed", "method update() returns int32", "method update() ov", "ov",
         {"6:14 (: types", "6:15 ): types", "6:17 ov: 'override' 14 B"}},
        {"an identifier being typed, other prefix", "", "method update() ov", "re",
         {"6:14 (: types", "6:15 ): types", "6:17 ov: 'returns ' 14 B"}},
        {"after override returns", "method update() returns int32", "method update() override returns", "",
         {"6:14 (: types", "6:15 ): types", "6:33 : types", "6:33 \\n: 'int32' 22 H"}},
        {"after override returns, base returns nothing", "method update()", "method update() override returns",
         "", {"6:14 (: types", "6:15 ): types", "6:33 : types"}},
        {"after returns without override", "method update() returns int32", "method update() returns", "",
         {"6:14 (: types", "6:15 ): types", "6:24 : types", "6:24 \\n: types"}},
        {"after override", "method update() returns int32", "method update() override", "",
         {"6:14 (: types", "6:15 ): types", "6:25 \\n: 'returns int32' 14 B"}},
        {"after override, base returns nothing", "method update()", "method update() override", "",
         {"6:14 (: types", "6:15 ): types"}},
        {"after abstract, nothing to override", "", "method update() abstract", "",
         {"6:14 (: types", "6:15 ): types", "6:25 \\n: 'returns ' 14 B"}},
    };
    for (const Row& row : rows) {
        // The header is on line 6 either way.
        const std::string base = *row.baseMethod ? std::string(row.baseMethod) + "\nend\n" : std::string("\n\n");
        Project project("define baseobj Base\n" + base + "end\ndefine Base Box\n" + row.header + "\nend\nend\n");
        const ClassPtr& box = project.at("Box");
        // Fatal, because begin() is dereferenced below and must point to a method.
        ASSERT_EQ(box->methodsByName.size(), 1u) << row.name;
        LinkRecorder links;
        // Must precede addCompletionItems, which runs the producers through the registrar at once.
        links.prefix = row.prefix;
        box->methodsByName.begin()->second->addCompletionItems(links.registrar());
        EXPECT_EQ(links.completions, row.expected) << row.name;
    }
}

TEST(MethodLinks, OverridingAnEngineMethodGivesNoHoverOnOverride) {
    Project project("define baseobj Box\nmethod update() override\nend\nend\n");
    // Added to the root only after Project has resolved Box, so findOverridden must see methods
    // that arrive later. The method is built without a declaration, which leaves the hover on
    // override no place to lead to.
    const MethodPtr engine = makeMethod("update", {}, project.library.root);
    project.library.root->addMethod(engine);
    project.library.root->indexMethods();
    const MethodPtr& update = project.at("Box")->methodsByName.begin()->second;
    ASSERT_TRUE(update->has(object_model::MethodAttribute::Override));
    EXPECT_EQ(update->findOverridden(), engine);
    LinkRecorder links;
    update->addHoverLinks(links.sink());
    // update has no arguments and no return type, so a hover on override would be the only link
    // possible here.
    EXPECT_TRUE(links.hovers.empty());
}

TEST(MethodLinks, GeneratedMethodsHaveNoHeaderLinks) {
    Project project("define baseobj Box\nmethod update(int32 a) returns int32\nend\nend\n");
    const MethodPtr& update = project.at("Box")->methodsByName.begin()->second;
    LinkRecorder links;
    update->addHoverLinks(links.sink());
    update->addCompletionItems(links.registrar());
    // One for the argument type and one for the return type; nothing is overridden.
    EXPECT_EQ(links.hovers.size(), 2u);
    EXPECT_EQ(links.completions.size(), 3u);  // argument type, return type, keywords after it

    // The same method is asked again with the flag set, so the flag alone accounts for the empty
    // results. A second recorder keeps the links gathered above out of them.
    update->attributes |= object_model::MethodAttribute::Generated;
    LinkRecorder none;
    update->addHoverLinks(none.sink());
    update->addCompletionItems(none.registrar());
    EXPECT_TRUE(none.hovers.empty());
    EXPECT_TRUE(none.completions.empty());
}

TEST(PropertyLinks, OnlyResolvedAccessorsAreLinked) {
    Project project(
        "define baseobj Box\n"
        "property int32 size\n"
        "getter : getSize\n"
        "setter : missing\n"
        "end\n"
        "property int32 fixed\n"
        "getter : getSize\n"
        "setter : no\n"
        "end\n"
        "method getSize() returns int32\n"
        "end\n"
        "end\n");
    const ClassPtr& box = project.at("Box");
    LinkRecorder links;
    box->properties.at("size")->addHoverLinks(links.sink());
    box->properties.at("fixed")->addHoverLinks(links.sink());
    EXPECT_EQ(links.hovers, (std::vector<std::string>{"3:10 getSize -> 10:1 method: method Box::getSize()",
                                                      "7:10 getSize -> 10:1 method: method Box::getSize()"}));
}

TEST(ConstantLinks, TypeExpressionOfAGlobalConstant) {
    Project project("define baseobj Box\nend\n");
    // A second text with positions of its own. In "1:15 Box -> 1:16 Box" the first position lies
    // in this text and the second in the project's. The project is built first so that the type
    // Box is known.
    const statement_testing::Outcome parsed = statement_testing::pack("constant list[Box] ITEMS = 1\nconstant Nope X = 1\n");
    LinkRecorder links;
    for (const TokenPtr& declaration : parsed.root->children) {
        // The constants are never resolved here: the links must find the types from the
        // declaration alone.
        const ConstantT constant(declaration);
        constant.addHoverLinks(links.sink());
        constant.addCompletionLinks(links.registrar());
    }
    // An unknown type name gets completion but no hover.
    EXPECT_EQ(links.hovers, (std::vector<std::string>{"1:10 list -> -: type list", "1:15 Box -> 1:16 Box: type Box"}));
    // The element type is registered before its container, so Box at column 15 precedes list at
    // column 10.
    EXPECT_EQ(links.completions,
              (std::vector<std::string>{"1:15 Box: types", "1:10 list: types", "2:10 Nope: types"}));
    // An engine constant has no declaration to link.
    LinkRecorder engine;
    ConstantT("E", project.library.builtin(Kind::Int32), core::Var(1), "").addHoverLinks(engine.sink());
    EXPECT_TRUE(engine.hovers.empty());
}

TEST(CompletionList, AddFiltersByTheTypedPrefix) {
    struct Row {
        const char* prefix;
        const char* label;
        bool added;
    };
    // A label is added if it starts with the prefix, with case taken into account: "Re" does not
    // match "returns ". An exact match is still offered, while a prefix longer than the label,
    // such as "returnsx", is not.
    const Row rows[] = {{"", "override", true}, {"re", "returns ", true}, {"re", "override", false},
                        {"Re", "returns ", false}, {"returnsx", "returns", false}, {"returns", "returns", true}};
    for (const Row& row : rows) {
        compiler::CompletionList list;
        compiler::CompletionList::add(list, row.prefix, row.label, compiler::CompletionKind::Keyword,
                                      compiler::SortGroup::Keyword);
        // Fatal, so that front() is never called on an empty list.
        ASSERT_EQ(list.items.size(), row.added ? 1u : 0u) << row.prefix << " " << row.label;
        if (!row.added) continue;
        const compiler::CompletionItem& item = list.items.front();
        EXPECT_EQ(item.label, row.label);
        EXPECT_EQ(item.kind, 14u);
        EXPECT_EQ(item.detail, row.label);
        EXPECT_EQ(item.documentation, "");
        // The group letter, a space and the label: sorting this text orders by group first and by
        // label within a group.
        EXPECT_EQ(item.sortText, std::string("B ") + row.label);
        EXPECT_EQ(item.insertText, row.label);
    }
}

TEST(TypeNameCompletion, OffersOnlyTheTypesThatMayBeNamed) {
    FixtureLibrary library;
    // Vehicle is the only one of these classes that may be offered. The others start with "Ve" as
    // well or carry leading underscores, and each is held back for one reason: deprecated,
    // removed, named with two underscores, or private.
    library.addClass("Vehicle");
    library.addClass("Velvet")->deprecationText = "since 2.0";
    library.addClass("Vent")->removalText = "in 3.0";
    library.addClass("__Vault");
    library.addClass("Veil")->isPrivate = true;
    // An additional name for list[int32]. It begins with "ve" but must not appear among the
    // results for that prefix below.
    library.addTypeName("vecs", std::make_shared<TypeT>(library.builtin(Kind::List),
                                                        std::vector<TypePtr>{library.builtin(Kind::Int32)}));
    // Takes a plain function pointer, so that both producers go through the same helper.
    const auto labels = [](void (*producer)(compiler::CompletionList&, const std::string&), const std::string& prefix) {
        compiler::CompletionList list;
        producer(list, prefix);
        return itemsOf(list);
    };
    EXPECT_EQ(labels(&compiler::completeTypeNames, "Ve"), "'Vehicle' 22 H");
    EXPECT_EQ(labels(&compiler::completeTypeNames, "ve"), "'vec2' 22 H | 'vec3' 22 H | 'vec4' 22 H | 'vertex' 22 H");
    // Class names leave out the built-in types such as vec2, whereas baseobj counts as a class.
    EXPECT_EQ(labels(&compiler::completeClassNames, "ve"), "");
    EXPECT_EQ(labels(&compiler::completeClassNames, "b"), "'baseobj' 22 H");
    compiler::CompletionList all;
    compiler::completeTypeNames(all, "");
    // The built-in types account for Count - 1 entries. Any withheld class, or the additional name
    // vecs, would raise the total.
    EXPECT_EQ(all.items.size(), static_cast<size_t>(Kind::Count) - 1 + 2);  // built-ins, baseobj, Vehicle
}

}  // namespace

namespace {

// The producer of the global scope: each offered global method once, in name order, then the
// type names; private, hidden, removed and deprecated methods stay out.
TEST(GlobalNameCompletion, MethodsOnceThenTypes) {
    FixtureLibrary library;
    library.addClass("Vehicle");
    const TypePtr int32 = library.builtin(Kind::Int32);
    const TypePtr text = library.builtin(Kind::String);
    // Three overloads of one name, one of them deprecated: still offered once.
    library.addGlobalMethod(makeMethod("vent", {}));
    library.addGlobalMethod(makeMethod("vent", {int32}));
    const MethodPtr deprecatedOverload = makeMethod("vent", {text});
    deprecatedOverload->deprecationText = "since 2.0";
    library.addGlobalMethod(deprecatedOverload);
    library.addGlobalMethod(makeMethod("velocity", {int32}));
    const MethodPtr deprecated = makeMethod("veer", {});
    deprecated->deprecationText = "since 2.0";
    library.addGlobalMethod(deprecated);
    // Does not start with "ve", and neither do "__vault" and "___vtable", so the results for
    // single prefixes say nothing about these three. The count for the empty prefix further down
    // is what rules them out.
    library.addGlobalMethod(makeMethod("vanish", {}, ClassPtr(), object_model::MethodAttribute::Removed));
    library.addGlobalMethod(makeMethod("_verify", {}));   // protected: offered
    library.addGlobalMethod(makeMethod("__vault", {}));   // private
    library.addGlobalMethod(makeMethod("___vtable", {}));  // hidden
    // Only a deprecated overload: not offered at all.
    const MethodPtr onlyDeprecated = makeMethod("vex", {});
    // With no other overload the name disappears, just like veer above, although vex would match
    // the prefix "ve".
    onlyDeprecated->deprecationText = "use vent";
    library.addGlobalMethod(onlyDeprecated);

    const auto labels = [](const std::string& prefix) {
        compiler::CompletionList list;
        compiler::completeGlobalNames(list, prefix);
        return itemsOf(list);
    };
    // Methods come first in name order, then the types: velocity before vent, then vec2, even
    // though vec2 would precede both by label.
    EXPECT_EQ(labels("ve"), "'velocity' 2 G | 'vent' 2 G | 'vec2' 22 H | 'vec3' 22 H | 'vec4' 22 H | 'vertex' 22 H");
    EXPECT_EQ(labels("Ve"), "'Vehicle' 22 H");
    EXPECT_EQ(labels("_v"), "'_verify' 2 G");
    EXPECT_EQ(labels("vent"), "'vent' 2 G");
    EXPECT_EQ(labels("ventx"), "");

    // Without a prefix: every offered method name, then every offered type, nothing else.
    compiler::CompletionList all;
    compiler::completeGlobalNames(all, "");
    compiler::CompletionList types;
    compiler::completeTypeNames(types, "");
    // Fatal, because the iterator below is advanced once for each of the three methods and each
    // type, and must not run past the end.
    ASSERT_EQ(all.items.size(), 3 + types.items.size());
    auto item = all.items.begin();
    for (const char* method : {"_verify", "velocity", "vent"}) {
        EXPECT_EQ(item->label, method);
        EXPECT_EQ(item->sortText, std::string("G ") + method);
        EXPECT_EQ(item->detail, method);
        EXPECT_EQ(item->insertText, method);
        ++item;
    }
    // The rest has to match the type-name producer entry by entry, in the same order.
    for (const compiler::CompletionItem& type : types.items) {
        EXPECT_EQ(item->label, type.label);
        EXPECT_EQ(item->sortText, type.sortText);
        ++item;
    }
}

}  // namespace

namespace {

// The sort groups order a list whatever the labels: keywords, constants, variables, properties,
// methods, then type names.
TEST(CompletionList, SortGroupsOrderTheKindsOfItems) {
    struct Row {
        const char* group;
        uint32_t kind;
        const char* label;
    };
    // Listed in reverse of the expected order, so that the order of insertion cannot pass the
    // test. The labels work against the groups too: sorted by label alone, "Aardvark" would come
    // first and not last.
    const Row rows[] = {
        {compiler::SortGroup::TypeName, compiler::CompletionKind::Struct, "Aardvark"},
        {compiler::SortGroup::Method, compiler::CompletionKind::Method, "abs"},
        {compiler::SortGroup::Property, compiler::CompletionKind::Property, "alpha"},
        {compiler::SortGroup::Variable, compiler::CompletionKind::Variable, "zeta"},
        {compiler::SortGroup::Constant, compiler::CompletionKind::EnumMember, "ZERO"},
        {compiler::SortGroup::Keyword, compiler::CompletionKind::Keyword, "returns "},
    };
    compiler::CompletionList list;
    // The empty prefix lets every row through, so all six take part in the sort.
    for (const Row& row : rows) compiler::CompletionList::add(list, "", row.label, row.kind, row.group);
    std::vector<std::string> sorted;
    for (const compiler::CompletionItem& item : list.items) sorted.push_back(item.sortText);
    // A plain string comparison of the sort texts; the letters B, C, D, E, G and H at their start
    // decide the order before any label is compared.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"B returns ", "C ZERO", "D zeta", "E alpha", "G abs", "H Aardvark"}));
    // The kinds that go with the groups, as the protocol numbers them.
    EXPECT_EQ(std::vector<uint32_t>({compiler::CompletionKind::Keyword, compiler::CompletionKind::EnumMember,
                                     compiler::CompletionKind::Variable, compiler::CompletionKind::Property,
                                     compiler::CompletionKind::Method, compiler::CompletionKind::Struct}),
              (std::vector<uint32_t>{14, 20, 6, 10, 2, 22}));
}

}  // namespace
