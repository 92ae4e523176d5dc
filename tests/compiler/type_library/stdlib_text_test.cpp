// The standard library text: the markup conversion of notes, the rendering of small registries
// made here, the text of the process's real library against its golden file, and the rendering
// on first demand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/gate.h"
#include "common/golden.h"
#include "common/log_capture.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/regex_replace.h"
#include "compiler/token.h"
#include "compiler/type_library/stdlib_text.h"
#include "compiler/type_library/type_library.h"
#include "kestro_program_options.h"

namespace {

using namespace object_model;
using type_library::renderStdLib;
using type_library::StdLibDocument;
namespace Kind = TypeKind;
namespace Attr = MethodAttribute;

// --- markup ---

struct MarkupCase {
    std::string_view input;
    std::string_view expected;
};

// The role form keeps the words before the angle bracket, so `audio<audio>` gives audio and
// `m()<n>` gives m(). The stop inside "6.4," stays because no line ends there, and "in 5.14.."
// loses one of its two stops. A text with neither markup nor a line-ending stop comes back as it
// was.
TEST(StripDocMarkup, ReducesRolesAndCodeAndDropsTheFirstLineEndingFullStop) {
    const MarkupCase cases[] = {
        {"in 6.4, use :k:class:`audio<audio>` instead.", "in 6.4, use audio instead"},
        {"in 3.3, use :k:const:`a.b<c.d>`, :k:prop:`p<q>`, :k:meth:`m()<n>` or :k:event:`on_e<e>`",
         "in 3.3, use a.b, p, m() or on_e"},
        {"in 6.2, use :k:class:`model<model>` with a :k:class:`skeleton<skeleton>`.",
         "in 6.2, use model with a skeleton"},
        // A role without a target in angle brackets stays as written.
        {"in 5.0, use :k:class:`plain` instead", "in 5.0, use :k:class:`plain` instead"},
        {"in 6.0, call :code:`x.y()` first", "in 6.0, call x.y() first"},
        // One full stop goes: the first that ends a line.
        {"in 5.14..", "in 5.14."},
        {"first line.\nsecond line.", "first line\nsecond line."},
        {"no stop\nsecond line.", "no stop\nsecond line"},
        {"in 4.24", "in 4.24"},
        {"", ""},
        // Matching is case-sensitive: an upper-case role is no role.
        {":K:CLASS:`a<b>`.", ":K:CLASS:`a<b>`"},
    };
    for (const MarkupCase& c : cases) {
        // The input is streamed into the failure message because the rows have no names of their
        // own.
        EXPECT_EQ(type_library::stripDocMarkup(std::string(c.input)), c.expected) << c.input;
    }
}

// One row drives two calls with the same arguments: `all` is the result expected of regexReplace
// and `first` the one expected of regexReplaceFirst.
struct ReplaceCase {
    std::string_view text;
    std::string_view pattern;
    std::string_view format;
    // Start of the window in which matches count. With position 1 and length 2 on "aaaa", the
    // characters at 1 and 2 may change, which gives "abba" for every match and "abaa" for the
    // first.
    int32_t position;
    // Zero does not mean an empty window: the rows with position 0 and length 0 replace right up
    // to the end of the text.
    int32_t length;
    bool caseSensitive;
    std::string_view all;
    std::string_view first;
};

TEST(RegexReplace, ReplacesEveryOrTheFirstMatchInTheWindowAndLeavesTheInput) {
    const ReplaceCase cases[] = {
        {"a1b22c333", "[0-9]+", "#", 0, 0, true, "a#b#c#", "a#b22c333"},
        {"key=value", "(\\w+)=(\\w+)", "$2:$1", 0, 0, true, "value:key", "value:key"},
        {"Abc abc", "abc", "x", 0, 0, true, "Abc x", "Abc x"},
        {"Abc abc", "abc", "x", 0, 0, false, "x x", "x abc"},
        {"aaaa", "a", "b", 1, 2, true, "abba", "abaa"},
        {"no match", "z", "y", 0, 0, true, "no match", "no match"},
    };
    for (const ReplaceCase& c : cases) {
        const core::String text{std::string(c.text)};
        const core::String pattern{std::string(c.pattern)};
        const core::String format{std::string(c.format)};
        EXPECT_EQ(compiler::regexReplace(text, pattern, format, c.position, c.length, c.caseSensitive).toStdString(),
                  c.all)
            << c.text << " / " << c.pattern;
        EXPECT_EQ(
            compiler::regexReplaceFirst(text, pattern, format, c.position, c.length, c.caseSensitive).toStdString(),
            c.first)
            << c.text << " / " << c.pattern;
        // Checked after both calls, so a change that either of them made to the shared input would
        // show here.
        EXPECT_EQ(text.toStdString(), c.text);
    }
}

// --- rendering of registries made here (new classes and types, never the process's slots) ---

class StdLibRender : public ::testing::Test {
protected:
    // Makes a type with a class of its own and enters it under the same name in both maps. A test
    // that wants an alias adds a further entry to `names` by itself. Without a superclass the new
    // class gets a null parent.
    TypePtr addType(const std::string& name, uint32_t kind, const TypePtr& superclass = TypePtr()) {
        auto typeClass = std::make_shared<Class<Compiler>>(name, superclass ? superclass->typeClass : ClassPtr());
        TypePtr type = Type<Compiler>::create(typeClass, kind);
        names.emplace(name, type);
        types.emplace(name, type);
        return type;
    }
    // A type that only arguments and members use: it is not in the maps, so it is not written.
    static TypePtr looseType(uint32_t kind, const std::string& name = "loose") {
        return Type<Compiler>::create(std::make_shared<Class<Compiler>>(name, ClassPtr()), kind);
    }
    static MethodPtr method(const std::string& name, const TypePtr& returns, std::vector<Argument> arguments,
                            MethodAttributes attributes = 0, uint64_t visibility = Visibility::Public,
                            const std::string& documentation = "", const std::string& note = "") {
        // The removed flag is worked out from the attributes, so a caller sets Attr::Removed and
        // nothing else. That flag decides what the note becomes: "in 3.3, ..." on a removed method
        // is written as REMOVED and read back from removalText, while without it the note is
        // written as DEPRECATED and read back from deprecationText.
        return std::make_shared<Method<Compiler>>(name, "", returns, std::move(arguments), ClassPtr(), visibility,
                                                  attributes, 0, documentation, note,
                                                  (attributes & Attr::Removed) != 0, 0);
    }
    // Files each method under its own name. The order of the vector is not the order of the text,
    // since the rendering sorts the methods into passes and by name.
    static void addMethods(const TypePtr& type, const std::vector<MethodPtr>& methods) {
        Class<Compiler>::NamedList<Method<Compiler>> list;
        for (const MethodPtr& m : methods) list.emplace_back(m->name, m);
        type->typeClass->addMethods(list);
    }
    static PropertyPtr property(const std::string& name, const TypePtr& type, bool readOnly = false,
                                const std::string& documentation = "", const std::string& deprecation = "",
                                bool instance = false, uint64_t visibility = Visibility::Public) {
        return std::make_shared<Property<Compiler>>(name, type, 0, readOnly, false, "", "", visibility, documentation,
                                                    deprecation, instance);
    }
    static void addProperties(const TypePtr& type, const std::vector<PropertyPtr>& properties) {
        Class<Compiler>::NamedList<Property<Compiler>> list;
        for (const PropertyPtr& p : properties) list.emplace_back(p->name, p);
        type->typeClass->addProperties(list);
    }
    static ConstantPtr constant(const std::string& name, const TypePtr& type, const core::Var& value,
                                const std::string& documentation = "") {
        return std::make_shared<Constant<Compiler>>(name, type, value, documentation);
    }

    // Call this once the maps and classes are filled. Besides returning the text, the rendering
    // changes the registered items: it sets their syntaxNode and turns their notes into plain
    // text, so tests look at those after this call. `document` and `lines` are replaced each time,
    // and block() and lineOf() read the latest split.
    StdLibDocument render() {
        // The last value takes the place in the version line where the process's library has its
        // build revision, so the expected header does not depend on the build.
        document = renderStdLib({names, types, functions, constants, "test-build"});
        lines.clear();
        size_t start = 0;
        for (size_t end; (end = document.text.find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(document.text.substr(start, end - start));
        }
        // The piece after the last line feed is kept even when empty, so there is one more entry
        // than there are line feeds: "a\nb\n" gives "a", "b" and "".
        lines.push_back(document.text.substr(start));
        return document;
    }
    // The lines from the first one equal to `first`, `count` of them, joined with line feeds.
    std::string block(const std::string& first, size_t count) const {
        // A missing first line gives back a message that names it, which then appears in the
        // failed comparison. A count that runs past the end of the text gives a shorter block, so
        // it fails as a difference and does not read out of range.
        for (size_t index = 0; index < lines.size(); ++index) {
            if (lines[index] != first) continue;
            std::string text;
            for (size_t k = index; k < index + count && k < lines.size(); ++k) text += lines[k] + "\n";
            return text;
        }
        return "(no line \"" + first + "\")";
    }
    // The line that a declaration token stands for.
    std::string lineOf(const compiler::TokenPtr& token) const {
        // Token lines count from 1, so 0 and numbers beyond the last line are turned away before 1
        // is subtracted for the index.
        if (!token || token->position.line() == 0 || token->position.line() > lines.size()) return "(no token)";
        return lines[token->position.line() - 1];
    }

    // Holds aliases as well as the types' own names. An entry here whose name differs from its
    // type's, such as "int" for int32, is written as an alias after that type.
    TypeMap names;
    TypeMap types;
    // A multimap, so functions with the same name can stand side by side.
    MethodMultimap functions;
    ConstantMap constants;
    StdLibDocument document;
    std::vector<std::string> lines;
    // The class behind these three is named "loose", yet signatures show "int32" and "real32": for
    // such built-in kinds the written word comes from the kind. Object types such as `point` below
    // are written by their class name.
    TypePtr int32 = looseType(Kind::Int32);
    TypePtr real32 = looseType(Kind::Real32);
    TypePtr voidType = looseType(Kind::Void);
};

TEST_F(StdLibRender, EmptyRegistryGivesTheHeaderAndTheSectionSeparators) {
    render();
    // Three header lines and five more line feeds make eight feeds, which split the text into nine
    // lines, the last one empty.
    EXPECT_EQ(document.text,
              "// Kestro Standard Library\n"
              "// Engine ver 6.14.0.22053-dev \"Tamsvik\" test-build (Official build)\n"
              "// Copyright (c) Kestro contributors\n"
              // Lines 4 to 9 are empty: the header's end, the end of the (empty) constants, one
              // before each of the three groups, and the global instances' one, which is last.
              "\n\n\n\n\n");
    // An assertion and not an expectation, because the checks below dereference the token.
    ASSERT_TRUE(document.file);
    EXPECT_EQ(document.file->kind, compiler::TokenKind::File);
    EXPECT_EQ(document.file->valueText(), "stdlib.k");
    EXPECT_TRUE(document.file->synthetic);
    EXPECT_TRUE(document.file->children.empty());
}

TEST_F(StdLibRender, ConstantsWithDocLinesKeepEmptyPiecesAndQuoteTheirValues) {
    const TypePtr string = looseType(Kind::String);
    // The documentation splits at its line feeds into "a", "", "b" and "", and each piece gets a
    // comment line, so two lines hold just the slashes and a space. The feed at the end therefore
    // counts as the start of one more piece. The constant `s` has no documentation and gets no
    // comment line at all.
    constants.emplace("c", constant("c", int32, core::Var(int32_t(5)), "a\n\nb\n"));
    // The quotes and the line feed in the value are written as escapes, which keeps the
    // declaration on one line; the line numbers in the tokens depend on that.
    constants.emplace("s", constant("s", string, core::Var(core::String("say \"hi\"\n")), ""));
    render();
    EXPECT_EQ(block("// a", 10),
              "// a\n"
              "// \n"
              "// b\n"
              "// \n"
              "constant int32 c = 5\n"
              "\n"
              "constant string s = \"say \\\"hi\\\"\\n\"\n"
              "\n"
              "\n"
              "\n");
    EXPECT_EQ(lines[3], "");  // the header's end comes before the first doc line
    EXPECT_EQ(lineOf(constants.at("c")->syntaxNode), "constant int32 c = 5");
}

// Parameter notes line up in a column as wide as the widest documented parameter plus two spaces.
// "real32 value" has 12 characters, so "int32 x" with 7 is followed by 7 spaces, and a
// continuation line is indented to the same column. "int32 skipped" would be wider with 13, but it
// has no note, so it neither gets an entry nor widens the column.
TEST_F(StdLibRender, GlobalFunctionsSkipPrivateOnesAndWriteNotesAndParameterBlocks) {
    const TypePtr delayed = looseType(Kind::DelayedCall, "__delayed_call");
    functions.emplace("___schedule_delayed_call",
                      method("___schedule_delayed_call", voidType, {{delayed, "call", ""}}, 0, Visibility::Private));
    functions.emplace("f", method("f", real32,
                                  {{int32, "x", "the first\nand more"}, {int32, "skipped", ""}, {real32, "value", "v"}},
                                  0, Visibility::Public, "Doc of f.", "in 6.1, use :k:meth:`g<globals.g>` instead."));
    functions.emplace("old", method("old", voidType, {}, Attr::Removed, Visibility::Public, "",
                                    "in 3.3, use :code:`new()`."));
    // The line becomes "int32", a space, the empty name, a space and the dots, hence the two
    // spaces in the expected text.
    functions.emplace("print", method("print", voidType, {{int32, "", ""}}, Attr::Variadic));
    render();
    EXPECT_EQ(document.text.find("___schedule_delayed_call"), std::string::npos);
    EXPECT_EQ(block("// Doc of f.", 8),
              "// Doc of f.\n"
              "method f(int32 x, int32 skipped, real32 value) returns real32\n"
              "   // DEPRECATED in 6.1, use :k:meth:`g<globals.g>` instead.\n"
              "   // @param int32 x       the first\n"
              "   //                      and more\n"
              "   //\n"
              "   // @param real32 value  v\n"
              "end\n");
    // The removed attribute makes the note start with REMOVED; the note keeps its markup and its
    // full stop in the text.
    EXPECT_EQ(block("method old()", 4), "method old()\n   // REMOVED in 3.3, use :code:`new()`.\nend\n\n");
    // An unnamed parameter of a global function keeps its empty name.
    EXPECT_EQ(block("method print(int32  ...)", 2), "method print(int32  ...)\nend\n");

    const MethodPtr f = functions.find("f")->second;
    // The rendered text shows the note as it was written, with its role, while the object now
    // holds the plain form without the closing stop. The text must therefore take the note before
    // the object's copy is converted.
    EXPECT_EQ(f->deprecationText, "in 6.1, use g instead");
    EXPECT_EQ(functions.find("old")->second->removalText, "in 3.3, use new()");
    EXPECT_EQ(lineOf(f->syntaxNode), "method f(int32 x, int32 skipped, real32 value) returns real32");
    // A function that is left out of the text gets no token either, since there is no line for one
    // to stand for.
    EXPECT_FALSE(functions.find("___schedule_delayed_call")->second->syntaxNode);
}

// The methods are grouped by whether they are static and whether they are events, and sorted by
// name within a group. Each group after the first that has methods opens with one more blank line;
// an empty group leaves no trace.
TEST_F(StdLibRender, MethodsComeInFourPassesWithOperatorNamesAndNumberedArguments) {
    const TypePtr vec2 = addType("vec2", Kind::Vec2);
    const TypePtr string = looseType(Kind::String);
    // Given out of the expected order: the text has them by group and then by character value, so
    // "+" comes before "___convert", and that before "mixed". ___convert is hidden but still
    // written, as an operator named after its return type, whereas the private ___hidden is
    // dropped.
    addMethods(vec2, {
                         method("z_plain", int32, {{int32, "", ""}}),
                         method("+", vec2, {{vec2, "", ""}}),
                         method("___convert", string, {}, 0, Visibility::Hidden),
                         method("___hidden", voidType, {}, 0, Visibility::Private),
                         method("pair", voidType, {{int32, "", ""}, {int32, "", ""}}, Attr::Constant),
                         method("mixed", voidType, {{int32, "x", ""}, {int32, "", ""}}),
                         method("m_static", vec2, {{real32, "", "scale\nof both"}}, Attr::Static),
                         method("a_static_event", voidType, {}, Attr::Static | Attr::EventDeclaration),
                     });
    render();
    // A single unnamed argument is called "arg". With more than one, the number is the argument's
    // position and not a count of the unnamed ones, so the second argument of `mixed` is arg_2
    // although it is the first without a name. The @param line of m_static does not use the
    // made-up name: it leaves the name empty, which explains the three spaces after real32.
    EXPECT_EQ(block("define UTILITY_TYPE vec2", 29),
              "define UTILITY_TYPE vec2\n"
              "\n"
              "   method operator /* + */ (vec2 arg) returns vec2\n"
              "   end\n"
              "\n"
              "   method operator /* string */ () returns string\n"
              "   end\n"
              "\n"
              "   method mixed(int32 x, int32 arg_2)\n"
              "   end\n"
              "\n"
              "   method pair(int32 arg_1, int32 arg_2) /*constant*/\n"
              "   end\n"
              "\n"
              "   method z_plain(int32 arg) returns int32\n"
              "   end\n"
              "\n"
              "\n"  // the static pass
              "   method m_static(real32 arg) /*global*/ returns vec2\n"
              "      // @param real32   scale\n"
              "      //                 of both\n"
              "   end\n"
              "\n"
              "\n"  // no event without static: that pass adds nothing; then static events
              "   method a_static_event() /*global*/ /*event*/\n"
              "   end\n"
              "\n"
              "end\n"
              "\n");
    EXPECT_EQ(document.text.find("___hidden"), std::string::npos);
}

TEST_F(StdLibRender, ConstantsOfTheColorTypeAreHexadecimalAndNotesBecomePlain) {
    const TypePtr color = addType("color", Kind::Color);
    // The form of the number follows the constant's own type and not the class that holds it:
    // `red` is of type color and comes out as 0xff0000ff, while `count` in the same class is an
    // int32 and stays decimal. The text has them by name, so `count` moves ahead of `red`.
    color->typeClass->setConstants({{"red", constant("red", color, core::Var(uint32_t(0xFF0000FFu)), "Red.")},
                                    {"count", constant("count", int32, core::Var(int32_t(7)))}});
    color->typeClass->deprecationText = "in 6.4, use :k:class:`audio<audio>` instead.";
    const TypePtr gone = addType("gone", Kind::Object);
    // With both notes set, the removal wins: the class gets one REMOVED line and no DEPRECATED
    // line.
    gone->typeClass->removalText = "in 3.3, use :k:class:`texture_2d<texture_2d>` instead.";
    gone->typeClass->deprecationText = "in 3.0, use :k:class:`x<x>`.";
    render();
    EXPECT_EQ(block("define UTILITY_TYPE color", 10),
              "define UTILITY_TYPE color\n"
              "   // DEPRECATED in 6.4, use :k:class:`audio<audio>` instead.\n"
              "\n"
              "   constant int32 count = 7\n"
              "\n"
              "   // Red.\n"
              "   constant color red = 0xff0000ff\n"
              "\n"
              "end\n"
              "\n");
    // As with functions, the conversion reaches the class object while the text above keeps the
    // role.
    EXPECT_EQ(color->typeClass->deprecationText, "in 6.4, use audio instead");
    EXPECT_EQ(block("define BASEOBJ gone", 2), "define BASEOBJ gone\n   // REMOVED in 3.3, use :k:class:`texture_2d<texture_2d>` instead.\n");
    EXPECT_EQ(gone->typeClass->removalText, "in 3.3, use texture_2d instead");
    // The deprecation of an item whose removal applies is left as it was.
    EXPECT_EQ(gone->typeClass->deprecationText, "in 3.0, use :k:class:`x<x>`.");
}

TEST_F(StdLibRender, PropertiesWithTheirAliasesAndMemberAliases) {
    // `point` needs its property x because the member alias below goes through it: the rendering
    // follows origin to point and takes the type real32 from x.
    const TypePtr point = addType("point", Kind::Object);
    addProperties(point, {property("x", real32)});
    const TypePtr shape = addType("shape", Kind::Object);
    // The same object is registered as a property and as the target of two aliases, so its note
    // and token can be checked through this pointer after the rendering.
    const PropertyPtr size = property("size", int32, true, "Size.", "in 6.0, use :k:prop:`extent<shape.extent>`.");
    const PropertyPtr origin = property("origin", point);
    addProperties(shape, {size, origin, property("child", point, true, "", "", true),
                          property("secret", int32, false, "", "", false, Visibility::Private)});
    // These aliases are written right after the property they point to and sorted by name, so
    // `extent` precedes `span` although it is listed second.
    shape->typeClass->setPropertyAliases({{"span", size}, {"extent", size}});
    // A member alias is a path of names, here origin and then x. Unlike the property aliases it
    // takes its own place by name among the properties, between `origin` and `size`.
    shape->typeClass->setAliases({{"ox", {"origin", "x"}}});
    render();
    EXPECT_EQ(block("define BASEOBJ shape", 21),
              "define BASEOBJ shape\n"
              "\n"
              "   /*read_only*/ instance point child\n"
              "   end\n"
              "\n"
              "   property point origin\n"
              "   end\n"
              "\n"
              "   property real32 ox = origin.x // ALIAS\n"
              "\n"
              "   // Size.\n"
              "   /*read_only*/ property int32 size\n"
              "      // DEPRECATED in 6.0, use :k:prop:`extent<shape.extent>`.\n"
              "   end\n"
              "\n"
              "   property int32 extent = size // ALIAS\n"
              "\n"
              "   property int32 span = size // ALIAS\n"
              "\n"
              "end\n"
              "\n");
    EXPECT_EQ(size->deprecationText, "in 6.0, use extent");
    // A lookup of the alias name yields the token of the alias line itself, not that of origin or
    // of x.
    EXPECT_EQ(lineOf(shape->typeClass->lookupMember("ox")), "   property real32 ox = origin.x // ALIAS");
    EXPECT_EQ(lineOf(size->syntaxNode), "   /*read_only*/ property int32 size");
    EXPECT_EQ(shape->typeClass->aliasTokens.size(), 1u);  // property aliases get no token
}

TEST_F(StdLibRender, TypeAliasesFollowTheirTypeAndGlobalInstancesComeLast) {
    const TypePtr int32Type = addType("int32", Kind::Int32);
    // Entered in `names` alone: an entry in `types` as well would make it a type of its own and
    // not an alias.
    names.emplace("int", int32Type);
    const TypePtr program = addType("program", Kind::Object);
    program->typeClass->singletonName = "program";
    // The path decides the form of the instance line. With one, the line reads "program program =
    // system.program" and stands alone; without one, as for `system`, it reads "instance system
    // system" and is closed by an "end".
    program->typeClass->singletonPath = "system.program";
    const TypePtr system = addType("system", Kind::Object);
    system->typeClass->singletonName = "system";
    const TypePtr window = addType("window", Kind::Object);
    window->typeClass->singletonName = "window";
    window->typeClass->singletonPath = "program.window";
    render();
    EXPECT_EQ(block("define PRIMITIVE_TYPE int32", 7),
              "define PRIMITIVE_TYPE int32\n"
              "end\n"
              "\n"
              "define int32 int // ALIAS\n"
              "end\n"
              "\n"
              "\n");
    // The tail starts with the last type so that the comparison also covers the two blank lines
    // between the types and the instances. The instances follow in the order of their names.
    const std::string tail =
        "define BASEOBJ window\n"
        "end\n"
        "\n"
        "\n"
        "/*read_only*/ program program = system.program\n"
        "\n"
        "/*read_only*/ instance system system\n"
        "end\n"
        "\n"
        "/*read_only*/ window window = program.window\n";
    // Guards the subtraction below: with a text shorter than the tail, the unsigned difference
    // would wrap and substr would throw.
    ASSERT_GE(document.text.size(), tail.size());
    EXPECT_EQ(document.text.substr(document.text.size() - tail.size()), tail);
    EXPECT_EQ(lineOf(system->typeClass->singletonToken), "/*read_only*/ instance system system");
    EXPECT_EQ(lineOf(window->typeClass->singletonToken), "/*read_only*/ window window = program.window");
    EXPECT_EQ(lineOf(program->typeClass->syntaxNode), "define BASEOBJ program");
}

// Being private is what keeps a class out of the text, and two kinds are exempt from that. For an
// exempt class the members follow the usual rules, so the static method still opens with its extra
// blank line.
TEST_F(StdLibRender, PrivateClassesAreLeftOutExceptTheDelayedCallAndCallStackPoint) {
    const TypePtr uint64 = looseType(Kind::UInt64);
    const TypePtr stackPoint = addType("__call_stack_point", Kind::CallStackPoint);
    addProperties(stackPoint, {property("line_and_column", uint64)});
    addMethods(stackPoint, {method("___trace_statement", voidType, {}, Attr::Static, Visibility::Public)});
    addType("__delayed_call", Kind::DelayedCall);
    addType("__charptr", Kind::CharPtr);
    const TypePtr secret = addType("__secret", Kind::Object);
    // An alias must not bring a private class back, so neither this name nor its target may
    // appear.
    names.emplace("secret_alias", secret);
    // addType passes no visibility, so the class has arrived at Private by itself. Without this
    // the test could pass for the wrong reason, because a public class would be written anyway.
    ASSERT_EQ(stackPoint->typeClass->visibility, Visibility::Private);
    render();
    EXPECT_EQ(block("define UTILITY_TYPE __call_stack_point", 10),
              "define UTILITY_TYPE __call_stack_point\n"
              "\n"
              "   property uint64 line_and_column\n"
              "   end\n"
              "\n"
              "\n"
              "   method ___trace_statement() /*global*/\n"
              "   end\n"
              "\n"
              "end\n");
    EXPECT_NE(document.text.find("define UTILITY_TYPE __delayed_call\n"), std::string::npos);
    EXPECT_EQ(document.text.find("__charptr"), std::string::npos);
    EXPECT_EQ(document.text.find("__secret"), std::string::npos);
    EXPECT_EQ(document.text.find("secret_alias"), std::string::npos);
}

// The file token's children stand in the order of the text. Each covers its whole line from column
// 0, indentation included but without the line feed, so "   method m()" has a length of 13.
TEST_F(StdLibRender, EveryDeclarationTokenStandsForItsLine) {
    constants.emplace("c", constant("c", int32, core::Var(int32_t(1)), "doc"));
    functions.emplace("f", method("f", voidType, {}));
    const TypePtr thing = addType("thing", Kind::Object);
    addProperties(thing, {property("p", int32)});
    addMethods(thing, {method("m", voidType, {})});
    thing->typeClass->singletonName = "thing";
    thing->typeClass->setConstants({{"k", constant("k", int32, core::Var(int32_t(2)))}});
    render();

    ASSERT_EQ(document.file->children.size(), 7u);  // c, f, thing, k, p, m, the instance
    // Starting from 0 makes the first comparison require a line of at least 1. The strict
    // comparison in the loop also rules out two tokens on the same line.
    uint32_t previous = 0;
    for (const compiler::TokenPtr& token : document.file->children) {
        EXPECT_EQ(token->kind, compiler::TokenKind::Identifier);
        EXPECT_TRUE(token->builtIn);
        EXPECT_FALSE(token->synthetic);
        EXPECT_EQ(token->valueText(), "");
        EXPECT_EQ(token->position.column, 0u);
        EXPECT_GT(token->position.line(), previous);
        previous = token->position.line();
        EXPECT_EQ(token->position.byteLength, lineOf(token).size());
        // The two lengths agree because these lines are plain ASCII, where each character takes
        // one byte and one UTF-16 unit.
        EXPECT_EQ(token->position.utf16Length, token->position.byteLength);
        EXPECT_EQ(token->fileName(), "stdlib.k");
    }
    // Checks the other direction: the loop above went from the file token to the lines, this list
    // goes from each registered item through its own token to the line.
    const std::vector<std::pair<compiler::TokenPtr, std::string>> expected = {
        {constants.at("c")->syntaxNode, "constant int32 c = 1"},
        {functions.find("f")->second->syntaxNode, "method f()"},
        {thing->typeClass->syntaxNode, "define BASEOBJ thing"},
        {thing->typeClass->constants.at("k")->syntaxNode, "   constant int32 k = 2"},
        {thing->typeClass->properties.at("p")->syntaxNode, "   property int32 p"},
        {thing->typeClass->methodsByName.find("m")->second->syntaxNode, "   method m()"},
        {thing->typeClass->singletonToken, "/*read_only*/ instance thing thing"},
    };
    for (const auto& [token, text] : expected) EXPECT_EQ(lineOf(token), text);
    // The text ends with exactly one line feed after its last declaration.
    EXPECT_EQ(document.text.substr(document.text.size() - 5), "\nend\n");
}

// --- the process's real library ---

// The version line names the build; the golden file holds a fixed word in its place.
std::string maskedBuild(std::string text) {
    const std::string revision = ProgramOptions::buildRevision();
    // The inner search finds the end of the first line and the outer one the end of the second,
    // which is the version line.
    const size_t lineEnd = text.find('\n', text.find('\n') + 1);
    // Searching backwards from the end of the version line keeps the match within the header, so
    // the same words further down are left alone.
    const size_t at = text.rfind(" " + revision + " (Official build)", lineEnd);
    // The match begins with a space, so the replacement starts one character later and the words
    // after the revision stay. A text without the revision is returned unchanged.
    if (at != std::string::npos) text.replace(at + 1, revision.size(), "BUILD");
    return text;
}

// The text as the golden file stores it: whole lines, no blank lines at its end.
std::string storedForm(const std::string& text) {
    // For a text that is empty or all line feeds the search gives npos, and adding 1 wraps it to
    // 0, so the result is empty and gets no line feed. Otherwise "a\n\n\n" becomes "a\n".
    std::string stored = text.substr(0, text.find_last_not_of('\n') + 1);
    return stored.empty() ? stored : stored + "\n";
}

// The text in parts, each under its name: the header with the global constants ("constants"),
// the global functions ("functions"), each written type with its aliases ("type.NAME") and the
// global instances ("instances"). A part begins with the blank lines before it and ends with its
// last written line, so the parts joined in order are the stored form of the text.
std::vector<std::pair<std::string, std::string>> partsOf(const std::string& text) {
    // The first part exists before any line is read, so parts.back() is valid throughout, and the
    // header lands in it even when there are no constants.
    std::vector<std::pair<std::string, std::string>> parts = {{"constants", ""}};
    // Blank lines wait here until the next written line shows which part they belong to. Those at
    // the very end are never added, so the joined parts equal the input only if it is already in
    // stored form.
    std::string blanks;
    bool typesSeen = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) {
            blanks += "\n";
            continue;
        }
        std::string next;
        // Members are indented, so a line that starts with "method " is a global function. The
        // check of the current part lets the first one open the section, and the later ones stay
        // in it.
        if (line.starts_with("method ") && parts.back().first == "constants") next = "functions";
        // An alias line also starts with "define ", but it opens no part and so stays with the
        // type before it.
        if (line.starts_with("define ") && !line.ends_with("// ALIAS")) {
            // The name is the last word of the line: "define PRIMITIVE_TYPE int32" gives
            // "type.int32".
            next = "type." + line.substr(line.rfind(' ') + 1);
            typesSeen = true;
        }
        // Read-only members are indented and do not match. Once the part is open, further instance
        // lines and their "end" are added to it.
        if (line.starts_with("/*read_only*/ ") && typesSeen && parts.back().first != "instances") next = "instances";
        if (!next.empty()) parts.emplace_back(next, "");
        parts.back().second += blanks + line + "\n";
        blanks.clear();
    }
    return parts;
}

TEST(StdLibText, RealLibraryMatchesTheGoldenFile) {
    const type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    const std::string& text = library.stdLibText();
    ASSERT_FALSE(text.empty());
    // The version line is compared with the real revision here, before the mask below hides it
    // from the golden comparison.
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              std::string("// Kestro Standard Library\n// Engine ver 6.14.0.22053-dev \"Tamsvik\" ") +
                  ProgramOptions::buildRevision() + " (Official build)\n");
    // Both steps have to come before the split: the mask keeps the golden file free of the build,
    // and the stored form is what lets the parts join back without loss.
    const std::string masked = storedForm(maskedBuild(text));
    const std::vector<std::pair<std::string, std::string>> parts = partsOf(masked);
    std::string joined;
    std::set<std::string> names;
    for (const auto& [name, part] : parts) {
        joined += part;
        // The part name becomes the name of a golden section, so two equal names would be compared
        // with the same section.
        EXPECT_TRUE(names.insert(name).second) << "two parts named " << name;
    }
    // Asserted before any golden section is compared or updated, so a line lost in the split
    // cannot pass into the file unnoticed.
    ASSERT_EQ(joined, masked) << "the parts leave out some of the text";
    EXPECT_TRUE(names.count("type.vec2") && names.count("type.int32") && names.count("functions"));

    const std::string file = "type_library/stdlib.k.golden";
    const std::string test = "StdLibText.RealLibraryMatchesTheGoldenFile";
    // With a section for each part, a failure names the type or group that changed and not the
    // whole library.
    for (const auto& [name, part] : parts) testing_support::expectGoldenSection(file, test + "/" + name, part);
    // The check below is about what the file already held, so it is left to a normal run.
    if (testing_support::updatingGolden()) return;
    // The file's sections of this test, joined in file order, are the whole text: none is left
    // over from a type that is gone, and none stands out of place.
    std::string stored;
    for (const auto& [section, content] : testing_support::readGoldenFile(file)) {
        if (section.starts_with(test + "/")) stored += content;
    }
    // Compares inside EXPECT_TRUE so that a failure prints the differing lines; EXPECT_EQ would
    // print both complete texts.
    EXPECT_TRUE(stored == masked) << "the golden sections joined differ from the text:\n"
                                  << testing_support::lineDiff(stored, masked);
}

// Follows one small text through the split. The two blank lines after the constant go to
// "functions", and the alias `int` with its "end" goes to "type.int32", together with the blank
// line between them.
TEST(StdLibText, PartsBeginWithTheirBlankLinesAndJoinIntoTheText) {
    const std::string text =
        "// header\n\nconstant int32 c = 1\n\n\nmethod f()\nend\n\n\ndefine PRIMITIVE_TYPE int32\nend\n\n"
        "define int32 int // ALIAS\nend\n\n\ndefine BASEOBJ thing\nend\n\n\n/*read_only*/ instance thing thing\nend\n";
    const std::vector<std::pair<std::string, std::string>> parts = partsOf(text);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"constants", "// header\n\nconstant int32 c = 1\n"},
        {"functions", "\n\nmethod f()\nend\n"},
        {"type.int32", "\n\ndefine PRIMITIVE_TYPE int32\nend\n\ndefine int32 int // ALIAS\nend\n"},
        {"type.thing", "\n\ndefine BASEOBJ thing\nend\n"},
        {"instances", "\n\n/*read_only*/ instance thing thing\nend\n"},
    };
    EXPECT_EQ(parts, expected);
    // Two extra line feeds are taken off again, and the one that ends the last line stays.
    EXPECT_EQ(storedForm(text + "\n\n"), text);
}

TEST(StdLibText, RealLibraryPointsItsItemsAtTheirLinesAndKeepsPlainNotes) {
    const type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    // This call has to come before the items are read. Looking up a type does not render, so
    // without it the tokens could still be null and the notes still in markup, depending on which
    // tests ran before.
    ASSERT_TRUE(library.stdLibToken());
    const std::string& text = library.stdLibText();
    std::vector<std::string> lines;
    // The loop runs while start is at most the size, so a text that ends in a line feed yields one
    // last empty line, the same split as in the fixture's render().
    for (size_t start = 0, end; start <= text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
    }
    const auto lineOf = [&](const compiler::TokenPtr& token) {
        return token && token->position.line() >= 1 && token->position.line() <= lines.size()
                   ? lines[token->position.line() - 1]
                   : std::string("(no token)");
    };
    const TypePtr texture = library.findType("texture");
    ASSERT_TRUE(texture);
    EXPECT_EQ(lineOf(texture->typeClass->syntaxNode), "define BASEOBJ texture");
    EXPECT_EQ(texture->typeClass->removalText, "in 3.3, use texture_2d instead");
    EXPECT_EQ(type_library::TypeLibraryImpl::declarationFile(texture->typeClass->syntaxNode.get()), "stdlib.k");

    const TypePtr stackPoint = library.findType("__call_stack_point");
    ASSERT_TRUE(stackPoint);
    EXPECT_EQ(lineOf(stackPoint->typeClass->syntaxNode), "define UTILITY_TYPE __call_stack_point");
    const auto head = stackPoint->typeClass->methodsByName.find("___register_stack_trace_head");
    ASSERT_NE(head, stackPoint->typeClass->methodsByName.end());
    EXPECT_EQ(lineOf(head->second->syntaxNode),
              "   method ___register_stack_trace_head(__voidptr head) /*global*/");
    const TypePtr delayed = library.findType("__delayed_call");
    ASSERT_TRUE(delayed);
    EXPECT_EQ(lineOf(delayed->typeClass->methodsByName.find("Allocate")->second->syntaxNode),
              "   method Allocate(uint64 size, uint64 alignment) /*global*/ returns __delayed_call");
    // This class is not in the text and so has no token, even though a method line above names it
    // as an argument type.
    EXPECT_FALSE(library.findType("__voidptr")->typeClass->syntaxNode);

    const ConstantPtr pi = library.findConstant("pi");
    ASSERT_TRUE(pi);
    // rfind from position 0 can match just at the start, so this is a test for the prefix; the
    // digits after 3.14159 are left open.
    EXPECT_EQ(lineOf(pi->syntaxNode).rfind("constant real64 pi = 3.14159", 0), 0u) << lineOf(pi->syntaxNode);
    // The registry's start-up and shutdown functions are hidden, so the text leaves them out.
    EXPECT_EQ(text.find("___init"), std::string::npos);
    EXPECT_EQ(text.find("___shutdown"), std::string::npos);
    EXPECT_NE(text.find("\ndefine int32 int // ALIAS\nend\n"), std::string::npos);
}

// --- rendering on first demand ---
// These run in a fresh process (a death test re-runs its test alone), where no one has rendered
// the process's library yet; the child reports each failed check and exits with 1.

constexpr const char* kRemovedTexture = "in 3.3, use :k:class:`texture_2d<texture_2d>` instead.";

// Returns the condition so that callers can collect results with &=. That operator does not
// short-circuit, so later checks still run and report after one has failed.
bool check(bool condition, const char* what) {
    if (!condition) std::cerr << "failed: " << what << '\n';
    return condition;
}

// The texture class: written with its removal note, which the rendering turns into plain text.
const ClassPtr& textureClass(const type_library::TypeLibraryImpl& library) {
    return library.findType("texture")->typeClass;
}

// The missing token and the note still in markup are the two traces that tell an unrendered
// library from a rendered one. It must run before anything asks for the text or the token, because
// either request starts the rendering.
bool builtWithoutRendering(const type_library::TypeLibraryImpl& library) {
    bool ok = check(!textureClass(library)->syntaxNode, "no declaration token before the rendering");
    ok &= check(textureClass(library)->removalText == kRemovedTexture, "the note in markup before the rendering");
    return ok;
}

bool renderedOnce(const type_library::TypeLibraryImpl& library) {
    const ClassPtr& texture = textureClass(library);
    bool ok = check(library.stdLibToken() != nullptr, "a file token");
    // The item's token refers to its parent weakly. If the library were rendered a second time,
    // the item's token and the library's file token could belong to different renderings, and this
    // comparison would show it.
    ok &= check(texture->syntaxNode && texture->syntaxNode->parent.lock() == library.stdLibToken(),
                "the item's token is a child of the one file token");
    ok &= check(texture->removalText == "in 3.3, use texture_2d instead", "the note in plain text");
    return ok;
}

void concurrentFirstUse() {
    // The level and the capture have to be in place before the first rendering, because the count
    // below relies on finding its log message.
    core::Log::instance().setLevel(core::String("verbose"));
    const testing_support::LogCapture log;
    const type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    bool ok = builtWithoutRendering(library);

    constexpr size_t kThreads = 8;
    // Both vectors get their full size before the threads start, so each thread writes to its own
    // element and needs no lock.
    std::vector<const std::string*> texts(kThreads, nullptr);
    std::vector<compiler::TokenPtr> tokens(kThreads);
    // Holds the threads back until all eight exist. Without it the first could finish the
    // rendering before the last was created, and nothing would race.
    testing_support::Gate start;
    std::vector<std::thread> threads;
    for (size_t index = 0; index < kThreads; ++index) {
        // The index is captured by value because the loop goes on changing its own variable;
        // everything else is shared by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, index] {
            start.wait();
            // Half ask for the text first, half for the token, so both ways in race.
            if (index % 2 == 0) texts[index] = &library.stdLibText();
            tokens[index] = library.stdLibToken();
            if (index % 2 != 0) texts[index] = &library.stdLibText();
        });
    }
    start.open();
    // The results are read after the joins, which make each thread's writes visible here.
    for (std::thread& thread : threads) thread.join();

    size_t renderings = 0;
    // Each comparison adds 0 or 1, so this counts the log lines that carry the message.
    for (const std::string& line : log.texts()) renderings += line.find("Generating stdlib.k") != std::string::npos;
    ok &= check(renderings == 1, "one rendering logged");
    for (size_t index = 0; index < kThreads; ++index) {
        // Compares addresses and not contents: two renderings with equal text would still be two
        // strings and fail.
        ok &= check(texts[index] == texts.front() && !texts[index]->empty(), "every thread reads the one text");
        ok &= check(tokens[index] == tokens.front(), "every thread reads the one file token");
    }
    ok &= renderedOnce(library);
    // Exits here so that the result becomes the exit code that the death test reads; returning
    // from the function would count as a failure there.
    std::exit(ok ? 0 : 1);
}

void objectModelRendersFirst() {
    const type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    bool ok = builtWithoutRendering(library);
    // Building the model is the one step between the two sets of checks, so a change from
    // unrendered to rendered must come from its constructor.
    const compiler::ObjectModel model;
    ok &= renderedOnce(library);
    std::exit(ok ? 0 : 1);
}

TEST(StdLibTextDeathTest, ConcurrentFirstUseRendersOnceForEveryThread) {
    // A failed check in the child turns the exit code into 1, and the "failed:" lines it wrote to
    // standard error say which one it was.
    EXPECT_EXIT(concurrentFirstUse(), ::testing::ExitedWithCode(0), "");
}

// The analysis reads the declaration tokens and plain notes, so an object model renders first.
TEST(StdLibTextDeathTest, AnObjectModelRendersTheLibraryFirst) {
    EXPECT_EXIT(objectModelRendersFirst(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
