// The editor links that the code model's nodes leave in method bodies, read back through the
// analysis's lookups as the providers read them: per node kind, the token, where go-to-definition
// leads, which hover generator describes it and what completion offers there; who sees which
// member; the line rules of statements that are still being typed; and producers that outlive
// their nodes. Every position is a marker of the analysed text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/log_capture.h"
#include "compiler/object_model/hover_generators.h"
#include "compiler/object_model/method.h"
#include "compiler/server/analysis_from_text.h"
#include "compiler/type_library/type_library.h"

namespace {

using testing_support::AnalysisFromText;
using compiler::TokenPtr;

// The project that most cases read; they put their markers in with withMarkers.
const char* const kMain =
    "define stobj Base\n"
    "    constant int32 LIMIT = 5\n"
    "    property int32 shown\n"
    "    end\n"
    "    property int32 _kept\n"
    "    end\n"
    "    property int32 __own\n"
    "    end\n"
    "    method run()\n"
    "    end\n"
    "    method _help()\n"
    "    end\n"
    "    method __secret()\n"
    "    end\n"
    "    method inside(Base other)\n"
    "        other.run()\n"
    "        other.shown = 1\n"
    "    end\n"
    "end\n"
    "define Base Derived\n"
    "    method run() override\n"
    "    end\n"
    "    method fromSub(Base other)\n"
    "        other.run()\n"
    "        other.shown = 1\n"
    "    end\n"
    "end\n"
    "define stobj Sibling\n"
    "    method fromSibling(Base other)\n"
    "        other.run()\n"
    "        other.shown = 1\n"
    "    end\n"
    "end\n"
    "define Derived Leaf\n"
    "end\n"
    "method fromGlobal(Base other)\n"
    "    other.run()\n"
    "    other.shown = 1\n"
    "end\n"
    "method probe(Derived d, int32 count, Leaf leaf) returns int32\n"
    "    int32 local = count + 1\n"
    "    local = local * 2\n"
    "    d.run()\n"
    "    d.shown = Base::LIMIT\n"
    "    list[int32] items\n"
    "    loop in items : int32 i, int32 v\n"
    "        local += v\n"
    "    end\n"
    "    if d ?== Base\n"
    "    end\n"
    "    real32 r = real32(local)\n"
    "    local = int32::max + axis_x\n"
    "    color c = color::lerp(0.5, color(), color())\n"
    "    leaf.run()\n"
    "    fromGlobal(d)\n"
    "    return items[0] + (local > 1 ? 1 : 2) + -local\n"
    "    d.Base::run()\n"
    "end\n";

// Whether `text` holds a marker "$N" at `at`.
bool markerAt(const std::string& text, size_t at) {
    return text[at] == '$' && at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9';
}

// `source` with the markers of `pieces` put in: each piece is a part of the source with markers
// in it, found by its text without them, which must occur in the source exactly once.
std::string withMarkers(const std::string& source, const std::vector<std::string>& pieces) {
    std::vector<std::pair<size_t, std::string>> inserts;  // where in `source`, the marker
    for (const std::string& piece : pieces) {
        std::string plain;
        std::vector<std::pair<size_t, std::string>> markers;  // where in `plain`, the marker
        for (size_t at = 0; at < piece.size(); ++at) {
            if (markerAt(piece, at)) {
                markers.emplace_back(plain.size(), piece.substr(at++, 2));
                continue;
            }
            plain += piece[at];
        }
        const size_t found = source.find(plain);
        EXPECT_NE(found, std::string::npos) << "not in the source: " << piece;
        if (found == std::string::npos) continue;
        EXPECT_EQ(source.find(plain, found + 1), std::string::npos) << "more than once in the source: " << piece;
        for (const auto& [offset, marker] : markers) inserts.emplace_back(found + offset, marker);
    }
    std::sort(inserts.begin(), inserts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string marked = source;
    for (const auto& [offset, marker] : inserts) marked.insert(offset, marker);
    return marked;
}

// "LINE:COLUMN" of a place, of a token, or "<none>".
std::string placeText(const AnalysisFromText::Place& place) {
    return std::to_string(place.line) + ":" + std::to_string(place.column);
}
std::string place(const TokenPtr& token) { return token ? placeText(AnalysisFromText::placeOf(token)) : "<none>"; }

// The kind of a hover generator by its class; "" for none.
std::string kindOf(const std::shared_ptr<compiler::HoverGenerator>& generator) {
    if (!generator) return "";
    if (dynamic_cast<const compiler::TypeHoverGenerator*>(generator.get())) return "type";
    if (dynamic_cast<const compiler::MethodHoverGenerator*>(generator.get())) return "method";
    if (dynamic_cast<const compiler::PropertyHoverGenerator*>(generator.get())) return "property";
    if (dynamic_cast<const compiler::ConstantHoverGenerator*>(generator.get())) return "constant";
    if (dynamic_cast<const compiler::VariableHoverGenerator*>(generator.get())) return "variable";
    if (dynamic_cast<const compiler::FilenameHoverGenerator*>(generator.get())) return "file";
    return "other";
}

class BodyLinksTest : public ::testing::Test {
protected:
    ~BodyLinksTest() override {
        project.reset();
        library.reset();
    }

    // Analyses `text` (with markers) as the project's one file, open in the editor: its bodies
    // are resolved as the reparse resolves them.
    void resolve(const std::string& text) {
        project.reset();
        project.emplace(std::vector<std::pair<std::string, std::string>>{{"main.k", text}});
        path = project->path("main.k");
    }

    AnalysisFromText::Place at(int marker) const { return project->at("main.k", marker); }
    std::string definitionAt(AnalysisFromText::Place where) {
        const auto link = project->analysis().lookupDefinitionLink(path, where.line, where.column);
        return link.first ? place(link.second) : "<unlinked>";
    }
    std::string hoverAt(AnalysisFromText::Place where) {
        return kindOf(project->analysis().lookupHoverLink(path, where.line, where.column));
    }
    std::vector<compiler::CompletionItem> itemsAt(AnalysisFromText::Place where) {
        const compiler::CompletionList list = project->analysis().completeAt(path, where.line, where.column);
        return std::vector<compiler::CompletionItem>(list.items.begin(), list.items.end());
    }
    std::vector<std::string> labelsAt(AnalysisFromText::Place where) {
        std::vector<std::string> labels;
        for (const compiler::CompletionItem& item : itemsAt(where)) labels.push_back(item.label);
        return labels;
    }
    static bool has(const std::vector<std::string>& labels, const std::string& label) {
        return std::find(labels.begin(), labels.end(), label) != labels.end();
    }

    testing_support::LogCapture capture;
    type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    std::optional<AnalysisFromText> project;
    std::string path;
};

// One row per node kind: the token ("$0" in a piece of kMain), where go-to-definition leads
// ("$1" in a piece of kMain; without a marker, "LINE:COLUMN" in the standard library or
// "<unlinked>"), the hover generator's kind, and labels that completion at the token's start
// offers and leaves out. Without labels the row expects no completion there; `exactly`
// compares the whole list.
struct NodeRow {
    const char* node;
    const char* use;
    const char* definition;
    const char* hover;
    std::vector<std::string> offered;
    std::vector<std::string> absent;
    bool exactly = false;
};

TEST_F(BodyLinksTest, EachNodeKindLinksItsTokens) {
    const NodeRow rows[] = {
        {"Local: the written type", "$0int32 local", "1008:0", "type", {"int32", "Derived"}, {"probe"}},
        {"Dotless: an argument", "local = $0count + 1", "int32 $1count", "variable", {"probe", "int32"}, {}},
        {"Assign, Binary: a local", "local = $0local * 2", "int32 $1local", "variable", {"probe"}, {}},
        {"DirectCall, Call: the object", "$0d.run()", "probe(Derived $1d", "variable", {"probe"}, {}},
        {"Call: an override through the object", "d.$0run()", "method $1run() override", "method",
         {"run", "inside", "fromSub"}, {"_help", "__secret", "shown", "probe"}},
        {"Call: inherited by the object's class", "leaf.$0run()", "method $1run() override", "method", {"run"}, {}},
        {"Call: a global method", "$0fromGlobal(d)", "method $1fromGlobal", "method", {"fromGlobal", "int32"}, {}},
        {"Dot: a property", "d.$0shown", "property int32 $1shown", "property", {"shown", "run"}, {"_kept", "__own"}},
        {"Dotless Type::NAME: the type", "= $0Base::LIMIT", "define stobj $1Base", "type", {"Base", "int32"},
         {"probe"}},
        {"Dotless Type::NAME: the constant", "Base::$0LIMIT", "constant int32 $1LIMIT", "constant", {"LIMIT"},
         {"max", "probe"}, true},
        {"Dotless Type::NAME: an engine constant", "int32::$0max", "1018:0", "constant", {"max", "min", "digits"},
         {"LIMIT"}},
        {"Dotless: a bare global constant (old syntax) links nothing", "+ $0axis_x", "<unlinked>", "", {"probe"}, {}},
        {"Local: a container type", "$0list[int32] items", "4085:0", "type", {"list", "int32"}, {"probe"}},
        {"Local: its element type", "list[$0int32] items", "1008:0", "type", {"int32"}, {"probe"}},
        {"ContainerLoop: the container", "loop in $0items", "list[int32] $1items", "variable", {"probe"}, {}},
        {"ContainerLoop: the key type", ": $0int32 i", "1008:0", "type", {"int32", "uint32", "var"}, {}, true},
        {"ContainerLoop: the value type", "i, $0int32 v", "1008:0", "type", {"int32"}, {}, true},
        {"AssignOp: a loop variable", "+= $0v", "int32 i, int32 $1v", "variable", {"probe"}, {}},
        {"Binary ?==: the tested class", "?== $0Base", "define stobj $1Base", "type", {"Base", "Derived"},
         {"int32", "probe"}},
        {"ExplicitCast: the type", "= $0real32(local)", "1060:0", "type", {"real32", "probe"}, {}},
        {"Call Type::name: the static method", "color::$0lerp", "2051:0", "method", {"color", "lerp"}, {"to_sepia"},
         true},
        {"Call Type::name: the class", "= $0color::lerp", "1238:0", "type", {"color", "int32"}, {"probe"}},
        {"Index: the container", "return $0items[0]", "list[int32] $1items", "variable", {"probe"}, {}},
        {"Ternary: a value", "($0local > 1", "int32 $1local", "variable", {"probe"}, {}},
        {"Unary: the operand", "-$0local", "int32 $1local", "variable", {"probe"}, {}},
        {"Return: nothing on the keyword", "$0return items", "<unlinked>", "", {}, {}},
        // object.Class::method: the qualifier describes the class it names, not the object's;
        // completion there offers the object's class chain, at the name the named class's own.
        {"Call obj.Class::name: the qualifier", "d.$0Base::run()", "define stobj $1Base", "type",
         {"Derived", "Base", "stobj"}, {"Leaf", "int32"}},
        {"Call obj.Class::name: the method, not virtual", "d.Base::$0run()", "method $1run()\n    end\n    method _help",
         "method", {"run", "inside"}, {"fromSub"}},
    };
    for (const NodeRow& row : rows) {
        SCOPED_TRACE(row.node);
        const std::string definition(row.definition);
        const bool declaredHere = definition.find("$1") != std::string::npos;
        resolve(withMarkers(kMain, declaredHere ? std::vector<std::string>{row.use, definition}
                                                : std::vector<std::string>{row.use}));
        EXPECT_EQ(definitionAt(at(0)), declaredHere ? placeText(at(1)) : definition);
        EXPECT_EQ(hoverAt(at(0)), row.hover);
        const std::vector<std::string> labels = labelsAt(at(0));
        if (row.exactly) {
            EXPECT_EQ(labels, row.offered);
        } else {
            for (const std::string& label : row.offered) EXPECT_TRUE(has(labels, label)) << label;
            EXPECT_EQ(labels.empty(), row.offered.empty()) << ::testing::PrintToString(labels);
        }
        for (const std::string& label : row.absent) EXPECT_FALSE(has(labels, label)) << label;
    }
}

// Who sees which member of `Base` in completion, by where the code stands: in a method of
// `Base` (inside its definition), of its subclass, of an unrelated class, and in a global
// method. Public members always; protected from a subclass and inside the definition; private
// only inside `Base` itself.
TEST_F(BodyLinksTest, MemberCompletionFollowsVisibility) {
    const struct {
        const char* place;
        const char* method;  // `other.run()` ("$N") and `other.shown = 1` ("$N+1") in the method
        int call;
        bool protectedShown;
        bool privateShown;
    } rows[] = {
        {"inside the definition", "inside(Base other)\n        other.$0run()\n        other.$1shown", 0, true, true},
        {"from a subclass", "fromSub(Base other)\n        other.$2run()\n        other.$3shown", 2, true, false},
        {"from a sibling class", "fromSibling(Base other)\n        other.$4run()\n        other.$5shown", 4, false,
         false},
        {"from global code", "fromGlobal(Base other)\n    other.$6run()\n    other.$7shown", 6, false, false},
    };
    std::vector<std::string> pieces;
    for (const auto& row : rows) pieces.push_back(row.method);
    resolve(withMarkers(kMain, pieces));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.place);
        const std::vector<std::string> methods = labelsAt(at(row.call));
        const std::vector<std::string> members = labelsAt(at(row.call + 1));
        for (const auto& [labels, shown, kept, own] :
             {std::make_tuple(methods, "run", "_help", "__secret"), std::make_tuple(members, "shown", "_kept", "__own")}) {
            EXPECT_TRUE(has(labels, shown)) << ::testing::PrintToString(labels);
            EXPECT_EQ(has(labels, kept), row.protectedShown) << kept;
            EXPECT_EQ(has(labels, own), row.privateShown) << own;
        }
        // A member access also offers the methods; a call offers no property.
        EXPECT_TRUE(has(members, "run"));
        EXPECT_FALSE(has(methods, "shown"));
    }
}

// Completion at a member: methods first (group "G "), then properties ("E "), each with its
// label as detail and insert text.
TEST_F(BodyLinksTest, MemberItemsCarryTheirGroupsInOrder) {
    resolve(withMarkers(kMain, {"inside(Base other)\n        other.run()\n        other.$0sh$1own"}));
    std::vector<std::string> sortTexts;
    for (const compiler::CompletionItem& item : itemsAt(at(0))) {
        EXPECT_EQ(item.detail, item.label);
        EXPECT_EQ(item.insertText, item.label);
        sortTexts.push_back(item.sortText);
    }
    // The class's own members come first; the engine superclass's follow in the same groups.
    ASSERT_GE(sortTexts.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(sortTexts.begin(), sortTexts.begin() + 7),
              (std::vector<std::string>{"G __secret", "G _help", "G inside", "G run", "E __own", "E _kept", "E shown"}));
    const std::vector<std::string> inherited(sortTexts.begin() + 7, sortTexts.end());
    EXPECT_NE(std::find(inherited.begin(), inherited.end(), "G path"), inherited.end());
    EXPECT_NE(std::find(inherited.begin(), inherited.end(), "E name"), inherited.end());
    // With a typed prefix only the names that begin with it.
    EXPECT_EQ(labelsAt(at(1)), (std::vector<std::string>{"shown"}));
}

// Producers hold their nodes weakly: once a body is resolved again (its old nodes freed), the
// old producers offer nothing and keep nothing alive.
TEST_F(BodyLinksTest, AProducerOfAFreedBodyOffersNothing) {
    resolve(withMarkers(kMain, {"d.$0shown"}));
    ASSERT_FALSE(labelsAt(at(0)).empty());
    const object_model::MethodPtr probe = library.findGlobalMethod("probe(Derived, int32, Leaf)");
    ASSERT_TRUE(probe && probe->body);
    const std::weak_ptr<void> oldBody = probe->body;
    probe->body.reset();
    EXPECT_TRUE(oldBody.expired());
    EXPECT_TRUE(labelsAt(at(0)).empty());
    // The hover generators describe items, not nodes: they still answer.
    EXPECT_EQ(hoverAt(at(0)), "property");
}


// What completion offers on a line that is still being typed, one document per row: the method
// `f(ARGUMENTS)` with `line` (and `before`, `after` around it), asked at its "$0". At the line's
// end the lookup asks its newline (a line ending in a blank: right behind a token the lookup asks
// that token); "visible" stands for the names visible there. `exactly` compares the whole list,
// else the labels must be among the offered ones.
struct LineRow {
    const char* what;
    const char* line;
    std::vector<std::string> offered;
    bool exactly;
    const char* arguments = "list[string] names, int32 n";
    const char* before = "";
    const char* after = "";
};

TEST_F(BodyLinksTest, UnfinishedLinesOfferWhatComesNext) {
    const std::vector<std::string> visible = {"visible"};
    const LineRow rows[] = {
        {"if: after the keyword", "    if $0", visible, false, "list[string] names, int32 n", "", "\n    end"},
        {"elseif: after the keyword of a later branch", "    elseif $0", visible, false, "list[string] names, int32 n",
         "    if n > 1\n", "\n    end"},
        {"switch: after the keyword", "    switch $0", visible, false, "list[string] names, int32 n", "", "\n    end"},
        {"case: after the keyword", "    case $0", visible, false, "list[string] names, int32 n", "    switch n\n",
         "\n    end"},
        {"case: after a comma", "    case 1, $0", visible, false, "list[string] names, int32 n", "    switch n\n",
         "\n    end"},
        {"case: after a range's dots", "    case 1 .. $0", visible, false, "list[string] names, int32 n",
         "    switch n\n", "\n    end"},
        {"container loop: after in", "    loop in $0", visible, false, "list[string] names, int32 n", "", "\n    end"},
        {"container loop: the key of a list", "    loop in names : $0", {"int32", "uint32", "var"}, true,
         "list[string] names, int32 n", "", "\n    end"},
        {"container loop: the key of a map", "    loop in names : $0", {"var"}, true, "map names", "", "\n    end"},
        {"container loop: the value of a list", "    loop in names : int32 k, $0", {"string"}, true,
         "list[string] names, int32 n", "", "\n    end"},
        {"container loop: the value of a string", "    loop in names : int32 k, $0", {"uint32"}, true, "string names",
         "", "\n    end"},
        {"container loop: the value of data", "    loop in names : int32 k, $0", {"uint8"}, true, "data names", "",
         "\n    end"},
        {"container loop: the value of a list without element types", "    loop in names : int32 k, $0", {"var"}, true,
         "list names", "", "\n    end"},
        {"delayed call: after in", "    in $0", visible, false},
        {"delayed call: after the delay", "    in 100 $0", visible, false},
        {"three-part loop: at the first separator without initialiser", "    loop $0; n < 1 ;", visible, false,
         "list[string] names, int32 n", "", "\n    end"},
        {"three-part loop: at the second separator", "    loop ; n < 1 $0;", visible, false,
         "list[string] names, int32 n", "", "\n    end"},
        {"three-part loop: at the first separator after an initialiser", "    loop n = 0 $0; n < 1 ;", {}, true,
         "list[string] names, int32 n", "", "\n    end"},
        {"local: one word only", "    $0int32", visible, false},
        {"local: one word naming no type", "    $0Unknown", visible, false},
        {"local: a type that does not resolve, and a name", "    $0Unknown x", {"int32", "list"}, false},
        {"assignment: nothing after =", "    n = $0", visible, false},
        {"member access: right after the dot", "    names.$0", {"append", "length"}, false},
        {"member access: a name being typed", "    names.len$0", {"length"}, true},
        {"call: inside empty parentheses", "    f($0)", visible, false},
        {"call: inside parentheses with a blank", "    f( $0)", visible, false},
        {"static call: right after ::", "    color::$0", {"color", "lerp"}, true},
    };
    for (const LineRow& row : rows) {
        SCOPED_TRACE(row.what);
        resolve(std::string("method f(") + row.arguments + ")\n" + row.before + row.line + "\n" +
                (*row.after ? std::string(row.after + 1) + "\n" : std::string()) + "end\n");
        const std::vector<std::string> labels = labelsAt(at(0));
        if (row.exactly) {
            EXPECT_EQ(labels, row.offered);
            continue;
        }
        const std::vector<std::string> wanted = row.offered == visible ? std::vector<std::string>{"f", "abs", "int32"}
                                                                        : row.offered;
        for (const std::string& name : wanted) EXPECT_TRUE(has(labels, name)) << name;
        // Where only types or members are offered, the visible method is not.
        if (row.offered != visible) {
            EXPECT_FALSE(has(labels, "f"));
        }
    }
}

// What completion offers while a tween statement is typed, one document per row: `line` is
// the statement in `f(int32 n)`, below a global `gr` and a global `ball` whose `speed` can be
// tweened, asked at its "$0", the line's end (behind a blank: the line's newline; else the last
// token); "visible" stands for the names visible there, "easing" for the easing names that begin
// with the typed word. Easing names come first, then whatever the name being typed offers itself.
struct TweenRow {
    const char* what;
    const char* line;
    std::vector<std::string> offered;
    bool exactly;
};

TEST_F(BodyLinksTest, TweenLinesOfferWhatComesNext) {
    const char* const prefix = "define stobj Ball\n    property real32 speed\n    end\nend\nBall ball\nreal32 gr\n";
    const std::vector<std::string> visible = {"visible"};
    const std::vector<std::string> easing = {"easing"};
    const std::vector<std::string> quEasings = {"quad_in",  "quad_out",  "quad_in_out",  "quad_out_in",
                                                "quart_in", "quart_out", "quart_in_out", "quart_out_in",
                                                "quint_in", "quint_out", "quint_in_out", "quint_out_in"};
    const TweenRow rows[] = {
        {"single: after in", "    ball.speed = 1 in $0", visible, false},
        {"single: after tween", "    ball.speed = 1 in 100 tween $0", visible, false},
        {"single: after from", "    ball.speed = 1 in 100 tween linear from $0", visible, false},
        {"single: an easing name being typed", "    ball.speed = 1 in 100 tween qu$0", easing, false},
        // Written whole, the name is the `tween` constant: the constants of `tween` that begin with it.
        {"single: an easing name written whole", "    gr = 1 in 2 tween quad_in$0", {"quad_in", "quad_in_out"},
         true},
        {"bracketed: after in", "    gr = [1] in $0", {"["}, true},
        {"bracketed: after tween", "    gr = [1] in [2] tween $0", {"["}, true},
        {"bracketed: after from", "    gr = [1] in [2] tween [linear] from $0", visible, false},
        {"bracketed: behind the values", "    gr = [1] in [2] $0", {"tween"}, true},
        {"bracketed: behind the tween types", "    gr = [1] in [2] tween [linear] $0", {"from"}, true},
        {"bracketed: behind the start offset", "    gr = [1] in [2] tween [linear] from [0] $0", {}, true},
        {"bracketed: right behind an opening bracket", "    gr = [1, 2] in [$0", visible, false},
        {"bracketed: right behind a comma", "    gr = [1, 2] in [3,$0", visible, false},
        {"bracketed: an easing name being typed in the list", "    gr = [1, 2] in [3, 4] tween [linear, qu$0", easing,
         false},
        {"bracketed: after a comma and a blank in the tween types", "    gr = [1, 2] in [3, 4] tween [linear, $0",
         {"none", "linear", "uniform", "f", "abs", "int32"}, false},
    };
    for (const TweenRow& row : rows) {
        SCOPED_TRACE(row.what);
        resolve(std::string(prefix) + "method f(int32 n)\n" + row.line + "\nend\n");
        const std::vector<compiler::CompletionItem> items = itemsAt(at(0));
        std::vector<std::string> labels;
        for (const compiler::CompletionItem& item : items) labels.push_back(item.label);
        if (row.exactly) {
            EXPECT_EQ(labels, row.offered);
        } else if (row.offered == easing) {
            // The twelve easing names that begin with "qu", as constants, then the visible names
            // that do (types such as quat): no easing name after them.
            ASSERT_GT(labels.size(), quEasings.size()) << ::testing::PrintToString(labels);
            EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 12), quEasings);
            for (size_t i = 0; i < 12; ++i) {
                EXPECT_EQ(items[i].kind, compiler::CompletionKind::EnumMember);
                EXPECT_EQ(items[i].sortText, "C " + items[i].label);
            }
            for (size_t i = 12; i < labels.size(); ++i) {
                EXPECT_EQ(labels[i].rfind("qu", 0), 0u) << labels[i];
                EXPECT_EQ(std::count(quEasings.begin(), quEasings.end(), labels[i]), 0) << labels[i];
            }
            EXPECT_TRUE(has(labels, "quat"));
        } else {
            const std::vector<std::string> wanted =
                row.offered == visible ? std::vector<std::string>{"n", "gr", "ball", "f", "abs", "int32"} : row.offered;
            for (const std::string& name : wanted) EXPECT_TRUE(has(labels, name)) << name;
            // The visible names alone, without easing names, unless the row asks for them.
            if (row.offered == visible) {
                EXPECT_FALSE(has(labels, "linear"));
            }
        }
    }
}

// The parts of a tween statement keep their own hovers and definitions: the tweened global and
// its property, a value, the start offset, and an easing name written bare, which stands for
// the constant of `tween`.
TEST_F(BodyLinksTest, TweenPartsLinkTheirDeclarations) {
    resolve("define stobj Ball\n    property real32 $1speed\n    end\nend\nBall $0ball\nreal32 gr\n"
            "method f(int32 $2n)\n    $3ball.$4speed = $5n in 100 tween $6quad_in from $7n\nend\n");
    EXPECT_EQ(definitionAt(at(3)), placeText(at(0)));
    EXPECT_EQ(hoverAt(at(3)), "variable");
    EXPECT_EQ(definitionAt(at(4)), placeText(at(1)));
    EXPECT_EQ(hoverAt(at(4)), "property");
    EXPECT_EQ(definitionAt(at(5)), placeText(at(2)));
    EXPECT_EQ(hoverAt(at(5)), "variable");
    EXPECT_EQ(definitionAt(at(7)), placeText(at(2)));
    EXPECT_EQ(hoverAt(at(6)), "constant");
    EXPECT_NE(definitionAt(at(6)), "<unlinked>");
}

// Where the model's constant passes act (a constant's value expression folded, a compile-time
// constant of a body turned into its value, a tween name qualified) each place answers as the
// token written there: go-to-definition, hover, the highlight, what completion offers and
// leaves out, and the uses of the constants.
TEST_F(BodyLinksTest, PlacesTheConstantPassesActOnAnswerAsWritten) {
    resolve("constant int32 $0LIMIT = 10\n"
            "constant int32 WAVES = ::$1LIMIT * 2 + +3\n"
            "define stobj Ball\n"
            "    constant int32 $2BASE = -2\n"
            "    constant int32 FLOORS = Ball::$3BASE + ::WAVES\n"
            "    property real32 speed\n"
            "    end\n"
            "    method grow(int32 by)\n"
            "        string here = $4#method_name + $5#type_of\n"
            "        int32 line = $6#line\n"
            "        .speed = 5 in 100 tween $7linear\n"
            "        .speed = [6] in [100] tween [$8quad_in]\n"
            "        int32 n = ::$9LIMIT\n"
            "    end\n"
            "end\n");
    ASSERT_EQ(project->diagnostics().countReports(), 0u);
    project->analysis().resolvePassive();
    struct Row {
        int marker;
        const char* definition;  // "$N", "<unlinked>" or "linked" (somewhere in the library)
        const char* hover;
        uint16_t highlight;
        std::vector<std::string> offered;
        std::vector<std::string> absent;
    };
    using compiler::HighlightKind;
    const Row rows[] = {
        {1, "<unlinked>", "", HighlightKind::UserDefinedConstant, {}, {}},
        {3, "<unlinked>", "", HighlightKind::UserDefinedConstant, {}, {}},
        {4, "<unlinked>", "", HighlightKind::Preprocessor, {}, {}},
        {5, "<unlinked>", "", HighlightKind::Preprocessor, {}, {}},
        {6, "<unlinked>", "", HighlightKind::Preprocessor, {}, {}},
        {7, "linked", "constant", HighlightKind::UserDefinedConstant, {"linear", "quad_in"}, {"here"}},
        {8, "linked", "constant", HighlightKind::UserDefinedConstant, {"quad_in", "quad_in_out", "linear"}, {"here"}},
        {9, "$0", "constant", HighlightKind::UserDefinedConstant, {"LIMIT"}, {"here"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("marker " + std::to_string(row.marker));
        const AnalysisFromText::Place where = at(row.marker);
        const std::string definition = definitionAt(where);
        const std::string wanted = row.definition;
        if (wanted == "linked") {
            EXPECT_NE(definition, "<unlinked>");
        } else {
            EXPECT_EQ(definition, wanted[0] == '$' ? placeText(at(wanted[1] - '0')) : wanted);
        }
        EXPECT_EQ(hoverAt(where), row.hover);
        const TokenPtr token = project->analysis().findTokenAt(path, where.line, where.column, false);
        ASSERT_TRUE(token);
        EXPECT_EQ(project->analysis().highlightOf(*token), row.highlight) << token->sourceText;
        const std::vector<std::string> labels = labelsAt(where);
        for (const std::string& label : row.offered) EXPECT_TRUE(has(labels, label)) << label;
        for (const std::string& label : row.absent) EXPECT_FALSE(has(labels, label)) << label;
    }
    // The uses of LIMIT: the one in a body; the one in WAVES's value is no link.
    const std::vector<TokenPtr> uses =
        project->analysis().findReferences(path, at(0).line, at(0).column, true, false, "", nullptr);
    std::vector<std::string> places;
    for (const TokenPtr& use : uses) places.push_back(place(use));
    EXPECT_EQ(places, std::vector<std::string>{placeText(at(9))});
}

// The reports at what the constant passes made stand where the tokens written there stand: a
// compile-time constant's value that does not fit, a constant's fold that fails; a tween name
// where no tween type is read is a name like any other.
TEST_F(BodyLinksTest, ReportsAtWhatTheConstantPassesMadeStandAtTheTokensWritten) {
    resolve("constant int32 BROKEN = 1 $0/ 0\n"
            "define stobj Ball\n"
            "    property real32 speed\n"
            "    end\n"
            "    method grow()\n"
            "        Ball wrong = $1#method_name\n"
            "        .speed = 5 in #method_signature tween linear\n"
            "        .speed = $2linear in 100 tween linear\n"
            "    end\n"
            "end\n");
    std::vector<std::string> reports;
    project->diagnostics().forEachReport({}, [&](const std::string&, const compiler::Report& report) {
        reports.push_back(std::to_string(report.location.line) + ":" + std::to_string(report.location.column) + " " +
                          report.message.toStdString());
    });
    std::sort(reports.begin(), reports.end());
    EXPECT_EQ(reports, (std::vector<std::string>{placeText(at(0)) + " Division by zero",
                                                 placeText(at(1)) + " Explicit unrelated cast",
                                                 placeText(at(2)) + " Cannot find variable 'linear'"}));
}

// The implicit object of a method is no name being typed: a line that begins with a leading dot
// registers nothing at its end, and no item is ever the empty name.
TEST_F(BodyLinksTest, TheImplicitObjectOffersNothingOfItsOwn) {
    // $0 ends the line that assigns; the other line runs from its dot ($1) over the name ($2) to
    // its end ($3).
    resolve("define stobj Ball\n    property int32 $9size\n    end\n    method grow()\n        .$4size = 2$0\n"
            "        $1.$2size$3\n    end\nend\n");
    EXPECT_TRUE(labelsAt(at(0)).empty());
    const uint64_t line = at(1).line;
    for (uint64_t column = at(1).column; column <= at(3).column; ++column) {
        const std::vector<std::string> labels = labelsAt({line, column});
        EXPECT_FALSE(has(labels, "")) << column;
        if (column >= at(2).column) {
            EXPECT_TRUE(has(labels, "size")) << column;
        }
    }
    // The member resolved against the implicit object's class.
    EXPECT_EQ(definitionAt(at(4)), placeText(at(9)));
    EXPECT_EQ(hoverAt(at(4)), "property");
}

}  // namespace
