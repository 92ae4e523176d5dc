// The common ground of the expression tests: the fixture library with three project classes
// (Base, Derived below Base, Sibling below the root) numbered by the object model's type ids,
// typed probe expressions in a file, and permissive or meticulous compilation for a scope.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "code_model_probes.h"
#include "common/scoped_setting.h"
#include "compiler/fold_test_support.h"
#include "compiler/object_model/library_fixture.h"
#include "compiler/object_model/object_model.h"

namespace cm_testing {

// Permissive (true) or meticulous compilation for the life of the object.
class Permissive : public testing_support::ScopedSetting<bool> {
public:
    explicit Permissive(bool value) : ScopedSetting(&ProgramOptions::compilationPermissive, value) {}
};

class ClassTreeFixture : public testing::Test {
protected:
    ClassTreeFixture() {
        base = library.addClass("Base");
        derived = library.addClass("Derived", base);
        sibling = library.addClass("Sibling");
        compiler::ObjectModel::generateTypeIds();
    }

    om_testing::TypePtr type(const std::string& name) const {
        const om_testing::TypePtr found = library.type(name);
        EXPECT_TRUE(found) << name;
        return found;
    }

    // The token in a file of its own, kept alive by the fixture.
    TokenPtr placed(const TokenPtr& token, const char* file = "f.k") {
        files.push_back(fold_testing::inFile(token, file));
        return token;
    }

    // An expression of `typeName` ("" for none yet) at line 1, column 7 of "f.k".
    std::shared_ptr<ProbeExpression> probe(const std::string& typeName) {
        auto made = std::make_shared<ProbeExpression>(typeName.empty() ? om_testing::TypePtr() : type(typeName));
        made->node = placed(fold_testing::ident("x", 7));
        return made;
    }

    om_testing::FixtureLibrary library;
    om_testing::ClassPtr base, derived, sibling;
    std::vector<TokenPtr> files;
};

}  // namespace cm_testing
