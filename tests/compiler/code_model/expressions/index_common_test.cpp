// The element access node: its type from the base type's "[]" readers and the typed element of
// a specialised container, the reader and writer each access mode selects with their reports,
// the access passed on to the base, the dump and the forward-reference walk.
#include "compiler/code_model/expressions/index_common.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "common/diagnostic_levels.h"
#include "common/scoped_setting.h"
#include "compiler/compiler_errors.h"
#include "compiler/parse_file.h"
#include "compiler/token.h"
#include "compiler/code_model/operator_methods_fixture.h"

namespace {

using namespace cm_testing;
using compiler::code_model::NodeKind;
using compiler::code_model::NodeMakers;
using compiler::code_model::TypedValue;
using compiler::code_model::TypedValuePtr;
using IndexNode = compiler::code_model::IndexCommon<G>;
namespace CastKind = compiler::code_model::CastKind;

// Sets the permissive compilation option while the object lives. The failure tests need both
// values: with true the factory reports an error and still hands back a node, with false the first
// error ends in a CompilerLineError. It has to be in place before the node is built.
class Permissive : public testing_support::ScopedSetting<bool> {
public:
    explicit Permissive(bool value) : ScopedSetting(&ProgramOptions::compilationPermissive, value) {}
};

// A block that knows its variables by name.
class Scope : public compiler::code_model::Base<G> {
public:
    void doParse(const ResolutionContext&) override {}
    void dump(std::ostream&, const std::string&) const override {}
    // Looks in its own map alone and answers a null pointer for an unknown name. A variable stored
    // with a null type, as `nothing` is, is found but leaves its operand just as untyped as an
    // unknown name would.
    TypedValuePtr findVariable(const std::string& name) const override {
        const auto found = variables.find(name);
        return found == variables.end() ? TypedValuePtr() : found->second;
    }
    std::map<std::string, TypedValuePtr> variables;
};

// What the test nodes saw: each plain name made, the names whose forward-reference walk fails,
// and the nodes handed to the inserted cast.
class Name;
struct Seen {
    // Name is only declared at this point, which is enough for shared pointers to it; the members
    // of the nodes can be used below its definition.
    std::vector<std::shared_ptr<Name>> names;
    std::set<std::string> undefined;
    std::vector<ExpressionPtr> wrapped;
};
// A global, because makeName takes no argument and has no other way to reach the running test. The
// fixture resets it on construction and destruction, and a test that loops over rows clears the
// parts it counts.
Seen g_seen;

// A plain name typed by the variable its scope finds; it records its access modes and walks.
class Name : public compiler::code_model::LValue<G> {
public:
    void doParse(const ResolutionContext&) override {
        if (const TypedValuePtr variable = findVariable(text())) ownType = variable->type;
    }
    // Appends instead of overwriting, so that order and repeats stay visible. A typed base that
    // the factory reads and the element access then reads again ends up with "1 1 ".
    void applyAccess() override { modes += std::to_string(access) + " "; }
    void dump(std::ostream& out, const std::string& indent) const override {
        out << indent << text() << ' ';
        dumpAccess(out);
        dumpType(out);
        out << '\n';
    }
    // Ignores the stack and the defined names it is given: the answer depends on g_seen.undefined
    // alone. The walk is counted before the answer, so a failing name counts as visited too.
    bool checkForwardReferences(compiler::code_model::ExecutionStack&, compiler::code_model::DefinedNames&) override {
        ++walks;
        return !g_seen.undefined.count(text());
    }
    std::string text() const { return node->valueText(); }

    std::string modes;
    int walks = 0;
};

// Installed as the maker of plain names. The extra reference kept in g_seen.names lets a test read
// the walk counts of operands it has no direct path to.
NodePtr makeName() {
    auto made = std::make_shared<Name>();
    g_seen.names.push_back(made);
    return made;
}

class IndexExpressions : public OperatorMethods {
protected:
    // The copy of the installed makers is taken in the initialiser list, before the body replaces
    // any of them. Taken later, it would hold the test's own makers, and the destructor would
    // leave those behind for the next test.
    IndexExpressions() : m_saved(NodeMakers<G>::installed()) {
        g_seen = Seen();
        NodeMakers<G>::installed().makers[static_cast<size_t>(NodeKind::Dotless)] = &makeName;
        // Stands in for the cast node and returns the operand itself. The factory's result is
        // therefore still the element access, and asIndex can find it even where a typed element
        // is read.
        NodeMakers<G>::installed().insertedCast = [](const ExpressionPtr& operand) {
            g_seen.wrapped.push_back(operand);
            return operand;
        };
        library.addClass("Box");
        // The string reader is declared first on purpose. By signature "[](int32)" sorts before
        // "[](string)", so a Box element has the own type real64; going by declaration order would
        // give var.
        declare("Box", {{"[]", {"string"}, "var"}, {"[]", {"int32"}, "real64"}});
        library.addClass("Sink");
        // The reader takes a string and the writer an int32, so no reader matches the index type
        // of the writer. Read-modify-write on Sink therefore selects a writer and no reader.
        declare("Sink", {{"[]", {"int32", "var"}, ""}, {"[]", {"string"}, "var"}});
        library.addClass("Twin");
        // Two integer readers make the lookup choose: a uint16 index takes the uint32 reader,
        // while a real64 index finds no suitable one and is reported.
        declare("Twin", {{"[]", {"int32"}, "var"}, {"[]", {"uint32"}, "var"}});
        library.addClass("Blank");
        // The three forms an element access can need: reading by index, writing by index with the
        // value last, and appending, where the single var parameter is the value and not an index.
        declare("list", {{"[]", {"int32"}, "var"}, {"[]", {"int32", "var"}, ""}, {"[]", {"var"}, ""}});
        const TypePtr list = type("list");
        // The container variables differ in the element type they carry: int32 for `items`, var
        // for `same`, a null type for `holey` and no list of element types for `plain`. Of these
        // only `items` counts as a typed element access, since the others read plain var.
        const std::map<std::string, TypePtr> variables = {
            {"box", type("Box")},
            {"sink", type("Sink")},
            {"twin", type("Twin")},
            {"blank", type("Blank")},
            {"items", std::make_shared<om_testing::TypeT>(list, std::vector<TypePtr>{type("int32")})},
            {"same", std::make_shared<om_testing::TypeT>(list, std::vector<TypePtr>{type("var")})},
            {"holey", std::make_shared<om_testing::TypeT>(list, std::vector<TypePtr>{TypePtr()})},
            {"plain", list},
            {"nothing", TypePtr()},
            {"i", type("int32")},
            {"k", type("int16")},
            {"u", type("uint16")},
            {"r", type("real64")},
            {"s", type("string")},
        };
        for (const auto& [name, variableType] : variables) {
            scope.variables[name] = std::make_shared<TypedValue>(TypedValue{name, TokenPtr(), variableType, false});
        }
    }
    ~IndexExpressions() override {
        NodeMakers<G>::installed() = m_saved;
        g_seen = Seen();
    }

    // base[index] (base[] for an empty index) with the operator at line 1, column 6 of "f.k".
    TokenPtr element(const std::string& base, const std::string& index) {
        using fold_testing::ident;
        // The append form is an operator with one child, not one with an empty second child; the
        // node then has no index. The operator's column 6 is the one that the expected "1:6" in
        // the reports comes from.
        const TokenPtr token =
            index.empty() ? fold_testing::op(compiler::OperatorId::Index, {ident(base, 1)}, 6)
                          : fold_testing::op(compiler::OperatorId::Index, {ident(base, 1), ident(index, 7)}, 6);
        // The fixture holds the file until the test ends, so positions can still be resolved when
        // a node is dumped or reported after this call returns.
        files.push_back(fold_testing::inFile(token));
        return token;
    }

    static std::shared_ptr<IndexNode> asIndex(const ExpressionPtr& made) {
        return std::dynamic_pointer_cast<IndexNode>(made);
    }
    // A null type becomes the empty string, which lets the tables write "" where there is no type.
    // signatureOf does the same for a method that was not selected.
    static std::string nameOf(const TypePtr& type) { return type ? type->getName() : ""; }
    static std::string signatureOf(const object_model::MethodPtr& method) { return method ? method->signature() : ""; }
    static std::shared_ptr<Name> nameNode(const ExpressionPtr& expression) {
        return std::dynamic_pointer_cast<Name>(expression);
    }

    // Both lossy options report at level 4 here, so a row that expects no reports also proves that
    // converting its index raised no lossy report.
    const testing_support::DiagnosticLevels settings{{ProgramOptions::LossyCall, 4}, {ProgramOptions::LossyCast, 4}};
    Scope scope;
    const ResolutionContext context = std::make_shared<compiler::code_model::EnclosingScope>();

private:
    NodeMakers<G> m_saved;
};

// Builds elements through the factory's reading entry point and compares the selected reader, the
// effective types and the reports. Permissive mode is needed because the last rows fail and their
// half-resolved nodes are checked as well.
TEST_F(IndexExpressions, ReadsTypeTheNodeByTheReaderAndTheElementType) {
    const Permissive permissive(true);
    struct Case {
        const char* base;
        const char* index;  // "" for the append form
        const char* ownType;
        const char* elementType;
        bool typed;
        const char* reader;     // "" when none was selected
        const char* indexType;  // the index's effective type
        const char* nodeType;   // the node's effective type
        uint32_t castKind;
        std::vector<std::string> reports;
    };
    const std::vector<Case> cases = {
        // the own type is the first value-returning reader in signature order; the lookup picks
        // the reader actually used by the index's type
        {"box", "i", "real64", "real64", false, "Box::[](int32)", "int32", "real64", CastKind::Perfect, {}},
        {"box", "s", "real64", "real64", false, "Box::[](string)", "string", "real64", CastKind::Perfect, {}},
        {"box", "k", "real64", "real64", false, "Box::[](int32)", "int32", "real64", CastKind::Perfect, {}},
        {"twin", "u", "var", "var", false, "Twin::[](uint32)", "uint32", "var", CastKind::Perfect, {}},
        // a specialised container converts what it reads to its element type
        {"items", "i", "var", "int32", true, "list::[](int32)", "int32", "int32", CastKind::Convert, {}},
        {"plain", "i", "var", "var", false, "list::[](int32)", "int32", "var", CastKind::Perfect, {}},
        {"same", "i", "var", "var", false, "list::[](int32)", "int32", "var", CastKind::Perfect, {}},
        {"holey", "i", "var", "var", false, "list::[](int32)", "int32", "var", CastKind::Perfect, {}},
        // failures keep going in permissive mode
        {"nothing", "i", "var", "var", false, "", "int32", "var", CastKind::Perfect, {"5 1:6 Cannot resolve type"}},
        {"blank", "i", "var", "var", false, "", "int32", "var", CastKind::Perfect,
         {"5 1:6 Cannot resolve type", "5 1:6 Cannot find a suitable reading operator `[]`"}},
        {"twin", "r", "var", "var", false, "", "real64", "var", CastKind::Perfect,
         {"5 1:6 Cannot find a suitable reading operator `[]`"}},
        {"items", "", "var", "int32", true, "", "", "int32", CastKind::Convert,
         {"5 1:6 Appending operator `[]` cannot be used for a read operation"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.base) + "[" + row.index + "]");
        // The inserted cast appends to this list, so without the clear the count for a row would
        // include the typed elements of earlier rows.
        g_seen.wrapped.clear();
        // Made anew for each row, so the captured reports belong to this row alone.
        const testing_support::DiagnosticCapture capture;
        const ExpressionPtr made = NodeT::expression(context, element(row.base, row.index), &scope);
        const auto node = asIndex(made);
        ASSERT_TRUE(node);
        EXPECT_TRUE(node->isIndex());
        EXPECT_TRUE(node->isLValue());
        EXPECT_EQ(nameOf(node->ownType), row.ownType);
        EXPECT_EQ(nameOf(node->elementType()), row.elementType);
        EXPECT_EQ(node->isTypedElementAccess(), row.typed);
        EXPECT_EQ(signatureOf(node->reader), row.reader);
        EXPECT_FALSE(node->writer);
        // This is the type after conversion to the reader's parameter: `k` is int16, but the Box
        // reader takes int32, so int32 is expected.
        EXPECT_EQ(node->index ? nameOf(node->index->type()) : "", row.indexType);
        // For items[i] the reader returns var and the element type is int32, so the node's
        // effective type is int32 with the cast kind Convert. For plain[i] both are var, and the
        // kind stays Perfect.
        EXPECT_EQ(nameOf(node->type()), row.nodeType);
        EXPECT_EQ(node->castKind, row.castKind);
        EXPECT_EQ(node->access, compiler::code_model::AccessMode::Read);
        ASSERT_TRUE(node->base);
        EXPECT_EQ(node->base->access, compiler::code_model::AccessMode::Read);
        EXPECT_EQ(node->base->parent, node.get());
        if (node->index) {
            EXPECT_EQ(node->index->parent, node.get());
        }
        // A typed element is read through the cast the factory inserts.
        EXPECT_EQ(g_seen.wrapped.size(), row.typed ? 1u : 0u);
        EXPECT_EQ(reportLines(capture.captured()), row.reports);
    }
}

// Takes the four failing reads of the previous test with permissive mode off. `blank` shows the
// difference: its access gives two reports there, but here the first one throws before the reader
// lookup can add the second.
TEST_F(IndexExpressions, MeticulousModeStopsAtTheFirstError) {
    const Permissive permissive(false);
    struct Case {
        const char* base;
        const char* index;
        const char* report;
    };
    const Case cases[] = {
        {"nothing", "i", "5 1:6 Cannot resolve type"},
        {"blank", "i", "5 1:6 Cannot resolve type"},
        {"twin", "r", "5 1:6 Cannot find a suitable reading operator `[]`"},
        {"items", "", "5 1:6 Appending operator `[]` cannot be used for a read operation"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.base) + "[" + row.index + "]");
        const testing_support::DiagnosticCapture capture;
        EXPECT_THROW(NodeT::expression(context, element(row.base, row.index), &scope), compiler::CompilerLineError);
        // The report has to be out before the exception leaves the factory, so the capture holds
        // exactly one line after the throw.
        EXPECT_EQ(reportLines(capture.captured()), std::vector<std::string>{row.report});
    }
}

// Runs one table in both modes. The permissive pass checks the finished nodes, the meticulous pass
// checks that a failing access stops after its first report.
TEST_F(IndexExpressions, AccessModesSelectReaderAndWriter) {
    using namespace compiler::code_model::AccessMode;
    struct Case {
        const char* base;
        const char* index;
        uint32_t mode;
        const char* reader;
        const char* writer;
        const char* indexType;
        const char* nodeType;
        std::vector<std::string> reports;  // in permissive mode; meticulous raises at the first
    };
    // A written element keeps its own type var, even in `items`, whose int32 is applied when the
    // element is only read. Mode 0 selects neither method but still types the index. A failed
    // lookup leaves the method null and the node's own type in place, as real64 for Box shows.
    const std::vector<Case> cases = {
        {"items", "i", Write, "", "list::[](int32, var)", "int32", "var", {}},
        {"items", "i", ReadWrite, "list::[](int32)", "list::[](int32, var)", "int32", "var", {}},
        {"items", "i", Read, "list::[](int32)", "", "int32", "int32", {}},
        {"items", "i", 0, "", "", "int32", "var", {}},
        // the writer's index type decides, and read-modify-write needs a reader of exactly it
        {"sink", "k", Write, "", "Sink::[](int32, var)", "int32", "var", {}},
        {"sink", "i", ReadWrite, "", "Sink::[](int32, var)", "int32", "var", {}},
        {"box", "i", Write, "", "", "int32", "real64", {"5 1:6 Cannot find a suitable writing operator `[]`"}},
        // the append form writes through the one-parameter writer
        {"items", "", Write, "", "list::[](var)", "", "var", {}},
        {"items", "", ReadWrite, "", "list::[](var)", "", "var",
         {"5 1:6 Appending operator `[]` cannot be used for a read-modify-write operation"}},
        {"box", "", ReadWrite, "", "", "", "real64", {"5 1:6 Cannot find a suitable writing operator `[]`"}},
        {"nothing", "i", Write, "", "", "int32", "var",
         {"5 1:6 Cannot resolve type", "5 1:6 Cannot find a suitable writing operator `[]`"}},
    };
    for (const bool permissiveMode : {true, false}) {
        const Permissive permissive(permissiveMode);
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(row.base) + "[" + row.index + "] mode " + std::to_string(row.mode) +
                         (permissiveMode ? " permissive" : " meticulous"));
            g_seen.names.clear();
            const testing_support::DiagnosticCapture capture;
            // Declared outside the try block, so that it is still null after a throw; the
            // meticulous checks below rely on that.
            ExpressionPtr made;
            try {
                made = NodeT::lvalue(context, element(row.base, row.index), &scope, row.mode);
            } catch (const compiler::CompilerLineError&) {
                // A line error is acceptable in meticulous mode only; in permissive mode the
                // factory must return a node whatever it reports.
                EXPECT_FALSE(permissiveMode);
            }
            const std::vector<std::string> reports = reportLines(capture.captured());
            if (!permissiveMode) {
                // A node must be missing exactly when the row expects reports: a throw without a
                // report fails here, and so does a report without a throw.
                EXPECT_EQ(!made, !row.reports.empty());
                EXPECT_EQ(reports, row.reports.empty() ? row.reports : std::vector<std::string>{row.reports.front()});
                continue;
            }
            EXPECT_EQ(reports, row.reports);
            const auto node = asIndex(made);
            ASSERT_TRUE(node);
            EXPECT_EQ(node->access, row.mode);
            EXPECT_EQ(signatureOf(node->reader), row.reader);
            EXPECT_EQ(signatureOf(node->writer), row.writer);
            EXPECT_EQ(node->index ? nameOf(node->index->type()) : "", row.indexType);
            EXPECT_EQ(nameOf(node->type()), row.nodeType);
            // A write modifies the base in place; anything else only reads it.
            const uint32_t baseMode = (row.mode & Write) ? ReadWrite | Cascade : Read;
            EXPECT_EQ(node->base->access, baseMode);
            // The untyped base `nothing` receives the mode in its access field, but its
            // applyAccess is not called, so its list of modes stays empty.
            const auto base = nameNode(node->base);
            ASSERT_TRUE(base);
            // The factory reads a typed name first; the element access then sets its own mode.
            EXPECT_EQ(base->modes, base->ownType ? "1 " + std::to_string(baseMode) + " " : "");
        }
    }
}

// Dumps one access with both methods and one with a writer alone. Mode 3 is read-modify-write. For
// Sink there is no getter line, as no reader takes its int32 index.
TEST_F(IndexExpressions, DumpShowsTheOperandsAndTheChosenMethods) {
    const Permissive permissive(true);
    const auto withGetter = NodeT::lvalue(context, element("items", "i"), &scope, 3);
    const auto withoutGetter = NodeT::lvalue(context, element("sink", "k"), &scope, 3);
    std::ostringstream out;
    withGetter->dump(out, "");
    // The tab given as indent follows the position on the node's own line and is passed down, so
    // the operand and setter lines move in by one tab as well. The name lines carry no position
    // because Name::dump writes none.
    withoutGetter->dump(out, "\t");
    EXPECT_EQ(out.str(),
              "f.k:1:6(0)\tIndex read-modify-write `var`\n"
              "\titems cascade-read-modify-write `list[int32]`\n"
              "\ti read-only `int32`\n"
              "decl.k:1:1(0)\t\tgetter list::[](int32)\n"
              "decl.k:1:2(0)\t\tsetter list::[](int32, var)\n"
              "f.k:1:6(0)\t\tIndex read-modify-write `var`\n"
              "\t\tsink cascade-read-modify-write `Sink`\n"
              "\t\tk read-only `int16 -> widening cast -> int32`\n"
              "decl.k:1:1(0)\t\t\tsetter Sink::[](int32, var)\n");
}

TEST_F(IndexExpressions, ForwardReferenceWalkVisitsBaseAndIndex) {
    const Permissive permissive(true);
    struct Case {
        std::set<std::string> undefined;
        const char* index;
        bool defined;
    };
    const std::vector<Case> cases = {
        {{}, "i", true}, {{"items"}, "i", false}, {{"i"}, "i", false}, {{"items", "i"}, "i", false},
        {{}, "", true},  {{"items"}, "", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string("index ") + row.index + ", undefined names " + std::to_string(row.undefined.size()));
        // Set before the walk, because the names consult it when they are asked and not when they
        // are made.
        g_seen.undefined = row.undefined;
        // Drops the names of earlier rows, so that the loop below sees just the operands of this
        // access. They were walked once already, but the row's own names are the ones to be
        // checked.
        g_seen.names.clear();
        const auto node = NodeT::lvalue(context, element("items", row.index), &scope, 2);
        // Both start empty and stay without influence here, since the test names answer from
        // g_seen.undefined.
        compiler::code_model::ExecutionStack stack;
        compiler::code_model::DefinedNames defined;
        EXPECT_EQ(node->checkForwardReferences(stack, defined), row.defined);
        // Both operands are walked even when the base already fails.
        for (const auto& name : g_seen.names) EXPECT_EQ(name->walks, 1) << name->text();
    }
}

// The first element access in a token tree, depth first.
TokenPtr findIndexToken(const TokenPtr& token) {
    // The token itself is tested before its children, so with nested accesses the outermost is
    // found. The kind is checked along with the id, and a tree without an element access gives a
    // null pointer.
    if (token->kind == compiler::TokenKind::Operator && token->id == compiler::OperatorId::Index) return token;
    for (const TokenPtr& child : token->children) {
        if (TokenPtr found = findIndexToken(child)) return found;
    }
    return TokenPtr();
}

// Feeds the node with tokens from the real parser instead of handmade ones, so the shape of the
// operator token, one child or two, is checked against what the parser makes.
TEST_F(IndexExpressions, ElementAccessesOfParsedText) {
    const Permissive permissive(true);
    struct Case {
        const char* text;
        const char* writer;
        const char* indexType;  // "" for the append form
    };
    // The last text puts the access on the second line, with spaces around the index, so a report
    // that used a fixed line would show. Box has no writer, hence the empty signature and one
    // expected report.
    const Case cases[] = {
        {"items[k] = 5\n", "list::[](int32, var)", "int32"},
        {"items[] = 5\n", "list::[](var)", ""},
        {"x = 1\nbox[ s ] = 5\n", "", "string"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        const TokenPtr file = compiler::parseFile("p.k", row.text);
        ASSERT_TRUE(file);
        const TokenPtr token = findIndexToken(file);
        ASSERT_TRUE(token);
        const testing_support::DiagnosticCapture capture;
        // Just the access is built, as the target of a write; the assignment around it and the
        // name `x`, which the scope does not know, are never turned into nodes.
        const auto node = asIndex(NodeT::lvalue(context, token, &scope, compiler::code_model::AccessMode::Write));
        ASSERT_TRUE(node);
        EXPECT_EQ(signatureOf(node->writer), row.writer);
        EXPECT_EQ(node->index ? nameOf(node->index->type()) : "", row.indexType);
        ASSERT_TRUE(nameNode(node->base));
        EXPECT_EQ(nameNode(node->base)->text(), token->children.front()->valueText());
        // A missing writer is reported at the access in the parsed file.
        const auto reports = capture.captured();
        // An empty writer signature starts with the terminating zero, so the condition is false
        // and one report is expected; a row with a writer expects none.
        ASSERT_EQ(reports.size(), *row.writer ? 0u : 1u);
        for (const auto& report : reports) {
            EXPECT_EQ(report.file, "p.k");
            EXPECT_EQ(report.line, token->position.line());
            EXPECT_EQ(report.column, token->position.column);
        }
    }
}

}  // namespace
