// The editor links that the code model's nodes leave in method bodies, read back through the
// server's lookups as the providers read them: per node kind, the token, where go-to-definition
// leads, which hover generator describes it and what completion offers there; who sees which
// member; the line rules of statements that are still being typed; and producers that outlive
// their nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/log_capture.h"
#include "compiler/code_model/program_bodies.h"
#include "compiler/object_model/hover_generators.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/parse_file.h"
#include "compiler/server/server.h"
#include "compiler/type_library/type_library.h"
#include "server_test_access.h"
#include "support/threadpool_manager.h"

namespace {

using compiler::ServerTestAccess;
using compiler::TokenPtr;

const std::string kFolder = "/kestro_body_links";

std::string pathOf(const std::string& name) { return kFolder + "/" + name; }
std::string uriOf(const std::string& name) { return compiler::Server::pathToUri(pathOf(name)); }

// Lines counted from 1, as the server counts them.
const char* const kMain =
    "define stobj Base\n"                                   // 1
    "    constant int32 LIMIT = 5\n"                        // 2
    "    property int32 shown\n"                            // 3
    "    end\n"                                             // 4
    "    property int32 _kept\n"                            // 5
    "    end\n"                                             // 6
    "    property int32 __own\n"                            // 7
    "    end\n"                                             // 8
    "    method run()\n"                                    // 9
    "    end\n"                                             // 10
    "    method _help()\n"                                  // 11
    "    end\n"                                             // 12
    "    method __secret()\n"                               // 13
    "    end\n"                                             // 14
    "    method inside(Base other)\n"                       // 15
    "        other.run()\n"                                 // 16
    "        other.shown = 1\n"                             // 17
    "    end\n"                                             // 18
    "end\n"                                                 // 19
    "define Base Derived\n"                                 // 20
    "    method run() override\n"                           // 21
    "    end\n"                                             // 22
    "    method fromSub(Base other)\n"                      // 23
    "        other.run()\n"                                 // 24
    "        other.shown = 1\n"                             // 25
    "    end\n"                                             // 26
    "end\n"                                                 // 27
    "define stobj Sibling\n"                                // 28
    "    method fromSibling(Base other)\n"                  // 29
    "        other.run()\n"                                 // 30
    "        other.shown = 1\n"                             // 31
    "    end\n"                                             // 32
    "end\n"                                                 // 33
    "define Derived Leaf\n"                                 // 34
    "end\n"                                                 // 35
    "method fromGlobal(Base other)\n"                       // 36
    "    other.run()\n"                                     // 37
    "    other.shown = 1\n"                                 // 38
    "end\n"                                                 // 39
    "method probe(Derived d, int32 count, Leaf leaf) returns int32\n"  // 40
    "    int32 local = count + 1\n"                         // 41
    "    local = local * 2\n"                               // 42
    "    d.run()\n"                                         // 43
    "    d.shown = Base::LIMIT\n"                           // 44
    "    list[int32] items\n"                               // 45
    "    loop in items : int32 i, int32 v\n"                // 46
    "        local += v\n"                                  // 47
    "    end\n"                                             // 48
    "    if d ?== Base\n"                                   // 49
    "    end\n"                                             // 50
    "    real32 r = real32(local)\n"                        // 51
    "    local = int32::max + axis_x\n"                     // 52
    "    color c = color::lerp(0.5, color(), color())\n"    // 53
    "    leaf.run()\n"                                      // 54
    "    fromGlobal(d)\n"                                   // 55
    "    return items[0] + (local > 1 ? 1 : 2) + -local\n"  // 56
    "    d.Base::run()\n"                                  // 57
    "end\n";                                                // 58

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// "LINE:COLUMN" of a token, or "<none>".
std::string place(const TokenPtr& token) {
    if (!token) return "<none>";
    return std::to_string(token->position.line) + ":" + std::to_string(token->position.column);
}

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
    BodyLinksTest() {
        library.reset();
        server.connectStreams(&input, &output);
    }
    ~BodyLinksTest() override {
        server.analysis()->setObjectModel(nullptr);
        library.reset();
    }

    // Parses `text` as the project's one file, builds the object model and resolves the file as
    // an open document.
    void resolve(const std::string& text, const std::string& name = "main.k") {
        source = lines(text);
        document = name;
        startFile = pathOf(name);
        const TokenPtr root = compiler::parseFile(startFile, text);
        ASSERT_TRUE(root);
        files[startFile] = root;
        // The model keeps references to the folder and the start file.
        auto model = std::make_shared<compiler::ObjectModel>(files, folder, startFile);
        try {
            model->build();
        } catch (const std::exception& e) {
            std::cout << "BUILD " << e.what() << "\n";
        } catch (...) {
            std::cout << "BUILD other\n";
        }
        // As the reparse does: the tokens are indexed once the build has rewritten them (a bare
        // easing name becomes `tween::NAME`, the name keeping its place).
        server.analysis()->storeParsedFile(startFile, root, true);
        server.analysis()->setObjectModel(model);
        server.analysis()->setInitMethod(library.findGlobalMethod("___init()"));
        bool success = true;
        compiler::Analysis::TokenLinks rootLinks;
        server.analysis()->setInitBody(
            compiler::code_model::makeRootScope(model.get(), success, compiler::code_model::appendTo(rootLinks)));
        server.analysis()->fileTokenLinks(rootLinks);
        ASSERT_TRUE(success);
        compiler::Server::DocumentChange whole;
        whole.text = text;
        server.openOrChangeDocument(uriOf(name), {whole});
        // As the reparse's build resolves: `___main()` and the open documents, with their links.
        server.analysis()->resolve(true, [this](const std::string& path) { return server.documents().isOpen(path); });
    }

    // The column (from 1) of the `occurrence`-th `needle` on `line`, plus `offset`.
    uint64_t column(uint64_t line, const std::string& needle, size_t occurrence = 0, uint64_t offset = 0) const {
        EXPECT_LE(line, source.size());
        if (line > source.size()) return 0;
        size_t at = source[line - 1].find(needle);
        for (size_t i = 0; i < occurrence && at != std::string::npos; ++i) at = source[line - 1].find(needle, at + 1);
        EXPECT_NE(at, std::string::npos) << needle << " on line " << line;
        return at == std::string::npos ? 0 : at + 1 + offset;
    }
    std::string definitionAt(uint64_t line, uint64_t at) {
        const auto link = server.lookupDefinitionLink(uriOf(document), line, at);
        return link.first ? place(link.second) : "<unlinked>";
    }
    std::string hoverAt(uint64_t line, uint64_t at) { return kindOf(server.lookupHoverLink(uriOf(document), line, at)); }
    std::vector<compiler::CompletionItem> itemsAt(uint64_t line, uint64_t at) {
        const compiler::CompletionList list = server.completeAt(uriOf(document), line, at);
        return std::vector<compiler::CompletionItem>(list.items.begin(), list.items.end());
    }
    std::vector<std::string> labelsAt(uint64_t line, uint64_t at) {
        std::vector<std::string> labels;
        for (const compiler::CompletionItem& item : itemsAt(line, at)) labels.push_back(item.label);
        return labels;
    }
    static bool has(const std::vector<std::string>& labels, const std::string& label) {
        return std::find(labels.begin(), labels.end(), label) != labels.end();
    }

    type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    support::ThreadPoolManager pool;
    compiler::ObjectModel::FileMap files;
    const std::string folder = kFolder;
    std::string startFile;
    std::string document;
    testing_support::LogCapture capture;
    std::istringstream input;
    std::ostringstream output;
    compiler::Server server;
    std::vector<std::string> source;
};

// One row per node kind: the token (the `occurrence`-th `needle` on `line`), where
// go-to-definition leads ("LINE:COLUMN", or "<unlinked>"), the hover generator's kind, and
// labels that completion at the token's start offers and leaves out. Without labels the row
// expects no completion there; `exactly` compares the whole list.
struct NodeRow {
    const char* node;
    uint64_t line;
    const char* needle;
    size_t occurrence;
    const char* definition;
    const char* hover;
    std::vector<std::string> offered;
    std::vector<std::string> absent;
    bool exactly = false;
};

TEST_F(BodyLinksTest, EachNodeKindLinksItsTokens) {
    resolve(kMain);
    const NodeRow rows[] = {
        {"Local: the written type", 41, "int32", 0, "1008:0", "type", {"int32", "Derived"}, {"probe"}},
        {"Dotless: an argument", 41, "count", 0, "40:31", "variable", {"probe", "int32"}, {}},
        {"Assign, Binary: a local", 42, "local", 1, "41:11", "variable", {"probe"}, {}},
        {"DirectCall, Call: the object", 43, "d", 0, "40:22", "variable", {"probe"}, {}},
        {"Call: an override through the object", 43, "run", 0, "21:12", "method", {"run", "inside", "fromSub"},
         {"_help", "__secret", "shown", "probe"}},
        {"Call: inherited by the object's class", 54, "run", 0, "21:12", "method", {"run"}, {}},
        {"Call: a global method", 55, "fromGlobal", 0, "36:8", "method", {"fromGlobal", "int32"}, {}},
        {"Dot: a property", 44, "shown", 0, "3:20", "property", {"shown", "run"}, {"_kept", "__own"}},
        {"Dotless Type::NAME: the type", 44, "Base", 0, "1:14", "type", {"Base", "int32"}, {"probe"}},
        {"Dotless Type::NAME: the constant", 44, "LIMIT", 0, "2:20", "constant", {"LIMIT"}, {"max", "probe"}, true},
        {"Dotless Type::NAME: an engine constant", 52, "max", 0, "1018:0", "constant", {"max", "min", "digits"},
         {"LIMIT"}},
        {"Dotless: a bare global constant (old syntax) links nothing", 52, "axis_x", 0, "<unlinked>", "",
         {"probe"}, {}},
        {"Local: a container type", 45, "list", 0, "4085:0", "type", {"list", "int32"}, {"probe"}},
        {"Local: its element type", 45, "int32", 0, "1008:0", "type", {"int32"}, {"probe"}},
        {"ContainerLoop: the container", 46, "items", 0, "45:17", "variable", {"probe"}, {}},
        {"ContainerLoop: the key type", 46, "int32", 0, "1008:0", "type", {"int32", "uint32", "var"}, {}, true},
        {"ContainerLoop: the value type", 46, "int32", 1, "1008:0", "type", {"int32"}, {}, true},
        {"AssignOp: a loop variable", 47, "v", 0, "46:36", "variable", {"probe"}, {}},
        {"Binary ?==: the tested class", 49, "Base", 0, "1:14", "type", {"Base", "Derived"}, {"int32", "probe"}},
        {"ExplicitCast: the type", 51, "real32", 1, "1060:0", "type", {"real32", "probe"}, {}},
        {"Call Type::name: the static method", 53, "lerp", 0, "2051:0", "method", {"color", "lerp"},
         {"to_sepia"}, true},
        {"Call Type::name: the class", 53, "color", 1, "1238:0", "type", {"color", "int32"}, {"probe"}},
        {"Index: the container", 56, "items", 0, "45:17", "variable", {"probe"}, {}},
        {"Ternary: a value", 56, "local", 0, "41:11", "variable", {"probe"}, {}},
        {"Unary: the operand", 56, "local", 1, "41:11", "variable", {"probe"}, {}},
        {"Return: nothing on the keyword", 56, "return", 0, "<unlinked>", "", {}, {}},
        // object.Class::method: the qualifier describes the class it names, not the object's;
        // completion there offers the object's class chain, at the name the named class's own.
        {"Call obj.Class::name: the qualifier", 57, "Base", 0, "1:14", "type", {"Derived", "Base", "stobj"},
         {"Leaf", "int32"}},
        {"Call obj.Class::name: the method, not virtual", 57, "run", 0, "9:12", "method", {"run", "inside"},
         {"fromSub"}},
    };
    for (const NodeRow& row : rows) {
        SCOPED_TRACE(row.node);
        const uint64_t at = column(row.line, row.needle, row.occurrence);
        EXPECT_EQ(definitionAt(row.line, at), row.definition);
        EXPECT_EQ(hoverAt(row.line, at), row.hover);
        const std::vector<std::string> labels = labelsAt(row.line, at);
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
    resolve(kMain);
    const struct {
        const char* place;
        uint64_t callLine;  // `other.run()`; `other.shown = 1` follows on the next line
        bool protectedShown;
        bool privateShown;
    } rows[] = {
        {"inside the definition", 16, true, true},
        {"from a subclass", 24, true, false},
        {"from a sibling class", 30, false, false},
        {"from global code", 37, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.place);
        const std::vector<std::string> methods = labelsAt(row.callLine, column(row.callLine, "run"));
        const std::vector<std::string> members = labelsAt(row.callLine + 1, column(row.callLine + 1, "shown"));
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
    resolve(kMain);
    std::vector<std::string> sortTexts;
    for (const compiler::CompletionItem& item : itemsAt(17, column(17, "shown"))) {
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
    EXPECT_EQ(labelsAt(17, column(17, "shown", 0, 2)), (std::vector<std::string>{"shown"}));
}

// Producers hold their nodes weakly: once a body is resolved again (its old nodes freed), the
// old producers offer nothing and keep nothing alive.
TEST_F(BodyLinksTest, AProducerOfAFreedBodyOffersNothing) {
    resolve(kMain);
    const uint64_t at = column(44, "shown");
    ASSERT_FALSE(labelsAt(44, at).empty());
    const object_model::MethodPtr probe = library.findGlobalMethod("probe(Derived, int32, Leaf)");
    ASSERT_TRUE(probe && probe->body);
    const std::weak_ptr<void> oldBody = probe->body;
    probe->body.reset();
    EXPECT_TRUE(oldBody.expired());
    EXPECT_TRUE(labelsAt(44, at).empty());
    // The hover generators describe items, not nodes: they still answer.
    EXPECT_EQ(hoverAt(44, at), "property");
}


// What completion offers on a line that is still being typed, one document per row: the method
// `f(ARGUMENTS)` with `line` (and `before`, `after` around it). `column` 0 asks at the line's
// end, its newline (a line ending in a blank: right behind a token the lookup asks that token);
// "visible" stands for the names visible there. `exactly` compares the whole list, else the
// labels must be among the offered ones.
struct LineRow {
    const char* what;
    const char* line;
    uint64_t column;
    std::vector<std::string> offered;
    bool exactly;
    const char* arguments = "list[string] names, int32 n";
    const char* before = "";
    const char* after = "";
};

TEST_F(BodyLinksTest, UnfinishedLinesOfferWhatComesNext) {
    const std::vector<std::string> visible = {"visible"};
    const LineRow rows[] = {
        {"if: after the keyword", "    if ", 0, visible, false, "list[string] names, int32 n", "", "\n    end"},
        {"elseif: after the keyword of a later branch", "    elseif ", 0, visible, false, "list[string] names, int32 n",
         "    if n > 1\n", "\n    end"},
        {"switch: after the keyword", "    switch ", 0, visible, false, "list[string] names, int32 n", "", "\n    end"},
        {"case: after the keyword", "    case ", 0, visible, false, "list[string] names, int32 n", "    switch n\n",
         "\n    end"},
        {"case: after a comma", "    case 1, ", 0, visible, false, "list[string] names, int32 n", "    switch n\n",
         "\n    end"},
        {"case: after a range's dots", "    case 1 .. ", 0, visible, false, "list[string] names, int32 n",
         "    switch n\n", "\n    end"},
        {"container loop: after in", "    loop in ", 0, visible, false, "list[string] names, int32 n", "", "\n    end"},
        {"container loop: the key of a list", "    loop in names : ", 0, {"int32", "uint32", "var"}, true,
         "list[string] names, int32 n", "", "\n    end"},
        {"container loop: the key of a map", "    loop in names : ", 0, {"var"}, true, "map names", "", "\n    end"},
        {"container loop: the value of a list", "    loop in names : int32 k, ", 0, {"string"}, true,
         "list[string] names, int32 n", "", "\n    end"},
        {"container loop: the value of a string", "    loop in names : int32 k, ", 0, {"uint32"}, true, "string names",
         "", "\n    end"},
        {"container loop: the value of data", "    loop in names : int32 k, ", 0, {"uint8"}, true, "data names", "",
         "\n    end"},
        {"container loop: the value of a list without element types", "    loop in names : int32 k, ", 0, {"var"}, true,
         "list names", "", "\n    end"},
        {"delayed call: after in", "    in ", 0, visible, false},
        {"delayed call: after the delay", "    in 100 ", 0, visible, false},
        {"three-part loop: at the first separator without initialiser", "    loop ; n < 1 ;", 10, visible, false,
         "list[string] names, int32 n", "", "\n    end"},
        {"three-part loop: at the second separator", "    loop ; n < 1 ;", 18, visible, false,
         "list[string] names, int32 n", "", "\n    end"},
        {"three-part loop: at the first separator after an initialiser", "    loop n = 0 ; n < 1 ;", 16, {}, true,
         "list[string] names, int32 n", "", "\n    end"},
        {"local: one word only", "    int32", 5, visible, false},
        {"local: one word naming no type", "    Unknown", 5, visible, false},
        {"local: a type that does not resolve, and a name", "    Unknown x", 5, {"int32", "list"}, false},
        {"assignment: nothing after =", "    n = ", 0, visible, false},
        {"member access: right after the dot", "    names.", 0, {"append", "length"}, false},
        {"member access: a name being typed", "    names.len", 0, {"length"}, true},
        {"call: inside empty parentheses", "    f()", 7, visible, false},
        {"call: inside parentheses with a blank", "    f( )", 8, visible, false},
        {"static call: right after ::", "    color::", 0, {"color", "lerp"}, true},
    };
    size_t number = 0;
    for (const LineRow& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string text = std::string("method f(") + row.arguments + ")\n" + row.before + row.line + "\n" +
                                 (*row.after ? std::string(row.after + 1) + "\n" : std::string()) + "end\n";
        // A document of its own each time: a resolved file is not resolved again.
        library.reset();
        files.clear();
        resolve(text, "lines" + std::to_string(number++) + ".k");
        const uint64_t line = *row.before ? 3 : 2;
        const uint64_t at = row.column ? row.column : source[line - 1].size() + 1;
        const std::vector<std::string> labels = labelsAt(line, at);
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
// tweened. `column` 0 asks at the line's end (behind a blank: the line's newline; else the last
// token); "visible"
// stands for the names visible there, "easing" for the easing names that begin with the typed
// word. Easing names come first, then whatever the name being typed offers itself.
struct TweenRow {
    const char* what;
    const char* line;
    uint64_t column;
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
        {"single: after in", "    ball.speed = 1 in ", 0, visible, false},
        {"single: after tween", "    ball.speed = 1 in 100 tween ", 0, visible, false},
        {"single: after from", "    ball.speed = 1 in 100 tween linear from ", 0, visible, false},
        {"single: an easing name being typed", "    ball.speed = 1 in 100 tween qu", 0, easing, false},
        // Written whole, the name is the `tween` constant: the constants of `tween` that begin with it.
        {"single: an easing name written whole", "    gr = 1 in 2 tween quad_in", 0, {"quad_in", "quad_in_out"},
         true},
        {"bracketed: after in", "    gr = [1] in ", 0, {"["}, true},
        {"bracketed: after tween", "    gr = [1] in [2] tween ", 0, {"["}, true},
        {"bracketed: after from", "    gr = [1] in [2] tween [linear] from ", 0, visible, false},
        {"bracketed: behind the values", "    gr = [1] in [2] ", 0, {"tween"}, true},
        {"bracketed: behind the tween types", "    gr = [1] in [2] tween [linear] ", 0, {"from"}, true},
        {"bracketed: behind the start offset", "    gr = [1] in [2] tween [linear] from [0] ", 0, {}, true},
        {"bracketed: right behind an opening bracket", "    gr = [1, 2] in [", 0, visible, false},
        {"bracketed: right behind a comma", "    gr = [1, 2] in [3,", 0, visible, false},
        {"bracketed: an easing name being typed in the list", "    gr = [1, 2] in [3, 4] tween [linear, qu", 0,
         easing, false},
        {"bracketed: after a comma and a blank in the tween types", "    gr = [1, 2] in [3, 4] tween [linear, ", 0,
         {"none", "linear", "uniform", "f", "abs", "int32"}, false},
    };
    size_t number = 0;
    for (const TweenRow& row : rows) {
        SCOPED_TRACE(row.what);
        library.reset();
        files.clear();
        resolve(std::string(prefix) + "method f(int32 n)\n" + row.line + "\nend\n", "tween" + std::to_string(number++) + ".k");
        const uint64_t line = 8;
        const uint64_t at = row.column ? row.column : source[line - 1].size() + 1;
        const std::vector<compiler::CompletionItem> items = itemsAt(line, at);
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
    resolve("define stobj Ball\n    property real32 speed\n    end\nend\nBall ball\nreal32 gr\n"
            "method f(int32 n)\n    ball.speed = n in 100 tween quad_in from n\nend\n");
    EXPECT_EQ(definitionAt(8, column(8, "ball")), "5:6");
    EXPECT_EQ(hoverAt(8, column(8, "ball")), "variable");
    EXPECT_EQ(definitionAt(8, column(8, "speed")), "2:21");
    EXPECT_EQ(hoverAt(8, column(8, "speed")), "property");
    EXPECT_EQ(definitionAt(8, column(8, "n")), "7:16");
    EXPECT_EQ(hoverAt(8, column(8, "n")), "variable");
    EXPECT_EQ(definitionAt(8, column(8, "from n", 0, 5)), "7:16");
    EXPECT_EQ(hoverAt(8, column(8, "quad_in")), "constant");
    EXPECT_NE(definitionAt(8, column(8, "quad_in")), "<unlinked>");
}

// The implicit object of a method is no name being typed: a line that begins with a leading dot
// registers nothing at its end, and no item is ever the empty name.
TEST_F(BodyLinksTest, TheImplicitObjectOffersNothingOfItsOwn) {
    resolve("define stobj Ball\n    property int32 size\n    end\n    method grow()\n        .size = 2\n"
            "        .size\n    end\nend\n");
    EXPECT_TRUE(labelsAt(5, source[4].size() + 1).empty());
    for (uint64_t at = 9; at <= source[5].size() + 1; ++at) {
        const std::vector<std::string> labels = labelsAt(6, at);
        EXPECT_FALSE(has(labels, "")) << at;
        if (at >= 10) {
            EXPECT_TRUE(has(labels, "size")) << at;
        }
    }
    // The member resolved against the implicit object's class.
    EXPECT_EQ(definitionAt(5, 10), "2:20");
    EXPECT_EQ(hoverAt(5, 10), "property");
}

}  // namespace
