// Properties: construction, and the resolution of the type and the getter and setter with the
// reports of accessors that are incomplete, unknown or unsuitable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "compiler/fold_test_support.h"
#include "compiler/object_model/object_model.h"
#include "kestro_program_options.h"
#include "library_fixture.h"

namespace {

using namespace om_testing;
using compiler::KeywordId;
using compiler::TokenKind;
using compiler::TokenPtr;
using fold_testing::bare;
using fold_testing::ident;
using fold_testing::keyword;
namespace Kind = object_model::TypeKind;

// Changes the token itself and returns the same pointer, so that calls can be nested while a tree
// is put together.
TokenPtr onLine(TokenPtr token, uint64_t line) {
    token->position.setLine(line);
    return token;
}

// property TYPE NAME with accessors (keyword id, accessor name; an empty name is incomplete and
// "no" the keyword no).
TokenPtr propertyDeclaration(const std::string& type, const std::string& name,
                             std::vector<std::pair<uint32_t, std::string>> accessors) {
    TokenPtr declaration = onLine(keyword(KeywordId::Property, {ident(type), ident(name)}), 2);
    // Without accessors the declaration has just its type and name, and no empty block is added.
    if (accessors.empty()) return declaration;
    TokenPtr block = bare(TokenKind::Body, {});
    for (const auto& [id, accessorName] : accessors) {
        // The word "no" has to be a keyword token, since an identifier spelled "no" would be
        // looked up as a method name.
        TokenPtr nameToken = accessorName == "no" ? keyword(KeywordId::No, {}) : ident(accessorName);
        block->appendChild(onLine(keyword(id, {onLine(nameToken, 3)}), 3));
    }
    declaration->appendChild(block);
    return declaration;
}

// Gives each test a class `Box` derived from `Base`, with methods that do and do not suit an int32
// property.
class PropertyResolve : public testing::Test {
protected:
    PropertyResolve() {
        // The overload of setSize with two parameters is added first, so finding the setter means
        // going past a candidate that does not fit. getReal has the wrong return type for an int32
        // property, and badSet fits by its parameter but returns a value.
        owner->addMethods({{"getSize", makeMethod("getSize", {}, owner, 0, int32)},
                           {"getReal", makeMethod("getReal", {}, owner, 0, real32)},
                           {"setSize", makeMethod("setSize", {int32, int32}, owner)},
                           {"setSize", makeMethod("setSize", {int32}, owner)},
                           {"badSet", makeMethod("badSet", {int32}, owner, 0, int32)}});
        // This method is in the base class alone, to show that accessors are not looked up there.
        base->addMethods({{"inherited", makeMethod("inherited", {}, base, 0, int32)}});
    }

    // Adds a new property to `owner` and then resolves it. Names must differ within a test,
    // because adding the property is expected to succeed. `made` is filled before resolving, so a
    // property that fails can be examined too.
    bool resolve(const TokenPtr& declaration, PropertyPtr* made = nullptr) {
        const auto property = std::make_shared<PropertyT>(declaration);
        EXPECT_TRUE(owner->addProperty(property));
        if (made) *made = property;
        return property->resolve(model);
    }

    // Members are initialized in the order of declaration: `library` must stay ahead of the types
    // and classes taken from it, and `base` ahead of `owner`.
    FixtureLibrary library;
    const compiler::ObjectModel model{};
    TypePtr int32 = library.builtin(Kind::Int32);
    TypePtr real32 = library.builtin(Kind::Real32);
    ClassPtr base = library.addClass("Base");
    ClassPtr owner = library.addClass("Box", base);
};

// Resolves one int32 property per row and compares the result, both signatures and the reports. An
// empty signature means that the accessor was not set.
TEST_F(PropertyResolve, AccessorsTable) {
    using G = std::pair<uint32_t, std::string>;
    const uint32_t getter = KeywordId::Getter;
    const uint32_t setter = KeywordId::Setter;
    struct Row {
        const char* name;
        std::vector<G> accessors;
        bool result;
        const char* getterSignature;
        const char* setterSignature;
        std::vector<std::string> reports;
    };
    // The result and the reports are separate matters: incomplete accessors are reported, yet the
    // property resolves. In the last row the setter is still found and recorded after the getter
    // failed, though the result stays false.
    const Row rows[] = {
        {"suitable getter", {{getter, "getSize"}}, true, "getSize()", "", {}},
        {"second overload is the suitable setter", {{setter, "setSize"}}, true, "", "setSize(int32)", {}},
        {"both", {{getter, "getSize"}, {setter, "setSize"}}, true, "getSize()", "setSize(int32)", {}},
        {"getter of another type", {{getter, "getReal"}}, false, "", "",
         {"5 3:1 No suitable method found as a getter 'getReal'"}},
        {"setter that returns a value", {{setter, "badSet"}}, false, "", "",
         {"5 3:1 No suitable method found as a setter 'badSet'"}},
        {"only in the base class", {{getter, "inherited"}}, false, "", "", {"5 3:1 Cannot resolve getter 'inherited'"}},
        {"unknown setter", {{setter, "nothing"}}, false, "", "", {"5 3:1 Cannot resolve setter 'nothing'"}},
        {"incomplete accessors", {{getter, ""}, {setter, ""}}, true, "", "",
         {"5 3:1 Incomplete getter", "5 3:1 Incomplete setter"}},
        // Once an accessor failed the property stays unresolved, whatever follows.
        {"failed then found", {{getter, "getReal"}, {setter, "setSize"}}, false, "", "setSize(int32)",
         {"5 3:1 No suitable method found as a getter 'getReal'"}},
    };
    // All rows add to the same class, so the counter gives the properties the distinct names p0,
    // p1 and so on.
    int count = 0;
    for (const Row& row : rows) {
        // A new capture for each row keeps the reports of earlier rows out of the comparison.
        testing_support::DiagnosticCapture capture;
        PropertyPtr property;
        EXPECT_EQ(resolve(propertyDeclaration("int32", "p" + std::to_string(count++), row.accessors), &property),
                  row.result)
            << row.name;
        EXPECT_EQ(property->getterSignature, row.getterSignature) << row.name;
        EXPECT_EQ(property->setterSignature, row.setterSignature) << row.name;
        // Tests the first character of the expected signature: "getSize()" starts with 'g', so a
        // getter token must be there; "" starts with the terminator, so there must be none.
        EXPECT_EQ(static_cast<bool>(property->getterToken), *row.getterSignature != 0) << row.name;
        EXPECT_EQ(testing_support::reportLines(capture.captured()), row.reports) << row.name;
    }
}

TEST_F(PropertyResolve, CandidatesAreListedWithTheirReturnTypes) {
    testing_support::DiagnosticCapture capture;
    EXPECT_FALSE(resolve(propertyDeclaration("int32", "size", {{KeywordId::Getter, "getReal"}})));
    // setSize is a valid setter here and adds no report. As a getter it fails, so the two
    // declarations give two reports in all.
    EXPECT_FALSE(resolve(propertyDeclaration("int32", "width", {{KeywordId::Setter, "setSize"}, {KeywordId::Getter, "setSize"}})));
    const std::vector<compiler::Diagnostic> reports = capture.diagnostics();
    // An assertion that stops the test, because the lines below index both reports.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(relatedLines(reports[0]), (std::vector<std::string>{"2:1 ...  for property `int32` 'size', candidates:",
                                                                  "0:0 ...  'Box::getReal() returns real32'"}));
    // Both overloads are listed in the order they were added, and without "returns" because they
    // have no return type.
    EXPECT_EQ(relatedLines(reports[1]), (std::vector<std::string>{"2:1 ...  for property `int32` 'width', candidates:",
                                                                  "0:0 ...  'Box::setSize(int32, int32)'",
                                                                  "0:0 ...  'Box::setSize(int32)'"}));
    EXPECT_STREQ(reports[0].checker.function.c_str(), "object_model::Property<struct object_model::Compiler>::resolve");
}

TEST_F(PropertyResolve, ReadOnlyInstancesAndTypes) {
    testing_support::DiagnosticCapture capture;
    PropertyPtr readOnly;
    // "no" in place of a setter name marks the property read-only and resolves without looking for
    // a method.
    EXPECT_TRUE(resolve(propertyDeclaration("int32", "fixed", {{KeywordId::Setter, "no"}}), &readOnly));
    EXPECT_TRUE(readOnly->readOnly);
    // The getter exists, but the unknown type alone makes the property fail, and the message list
    // below holds just the type's report.
    EXPECT_FALSE(resolve(propertyDeclaration("Nothing", "lost", {{KeywordId::Getter, "getSize"}})));
    // Instances are resolved without being added to a class; their type comes from the first
    // identifier, as it does for a property.
    const auto instance = std::make_shared<PropertyT>(keyword(KeywordId::Instance, {ident("Nope"), ident("child")}));
    EXPECT_FALSE(instance->resolve(model));
    const auto known = std::make_shared<PropertyT>(keyword(KeywordId::Instance, {ident("Base"), ident("other")}));
    EXPECT_TRUE(known->resolve(model));
    EXPECT_EQ(known->getType(), base->getType());
    EXPECT_EQ(capture.messages(), (std::vector<std::string>{"Cannot resolve type `Nothing`", "Cannot resolve type `Nope`"}));

    // `Base` was used above without a report because it had no deprecation text. With the text
    // set, the use is reported but the property still resolves.
    base->deprecationText = "use Box";
    capture.clear();
    EXPECT_TRUE(resolve(propertyDeclaration("Base", "legacy", {})));
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_EQ(capture.messages().front(), "Property 'legacy' should not use");
    // The class's own text is appended to the related entry, so "use Box" ends the line.
    EXPECT_EQ(capture.diagnostics().front().related.at(0).second.toStdString(),
              "...  type `Base` that is deprecated use Box");
    // The options object is shared by the whole process, so the flag is put back before the test
    // ends.
    ProgramOptions::instance()->legacyMode = true;
    EXPECT_TRUE(resolve(propertyDeclaration("Base", "quiet", {})));
    ProgramOptions::instance()->legacyMode = false;
    // The capture was not cleared after the first deprecated use, so a count still at one means
    // that legacy mode added no report.
    EXPECT_EQ(capture.count(), 1u);
}

// Covers what the constructor does from the tokens alone, before any type or accessor is resolved.
TEST(PropertyConstruction, NamesAndReservedIdentifiers) {
    testing_support::DiagnosticCapture capture;
    // One leading underscore in the name gives visibility 1.
    EXPECT_EQ(PropertyT(keyword(KeywordId::Property, {ident("int32"), ident("_guarded")})).visibility, 1u);
    // The name is taken according to the keyword: under a constant's keyword it stays empty
    // although an identifier is there.
    EXPECT_EQ(PropertyT(keyword(KeywordId::Constant, {ident("int32"), ident("x")})).name, "");
    TokenPtr reserved = keyword(KeywordId::Property, {ident("int32"), ident("___x")});
    EXPECT_NO_THROW(PropertyT{reserved});  // a generated declaration may use it
    // The same token now counts as written in source, and its name with three leading underscores
    // is refused.
    reserved->synthetic = false;
    EXPECT_THROW(PropertyT{reserved}, compiler::CompilerError);
    // A single message shows that the first construction, with the token still synthetic, reported
    // nothing.
    EXPECT_EQ(capture.messages(), std::vector<std::string>{"Reserved identifier"});
}

}  // namespace
