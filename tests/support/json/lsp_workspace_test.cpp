// The records of the configuration requests: written texts, checked against the protocol's meta
// model.
#include "support/json/lsp_workspace.h"

#include <gtest/gtest.h>

#include <string>

#include "support/json/json_test_support.h"
#include "support/json/messages.h"
#include "support/json/meta_model.h"

namespace {

using namespace support::JSON;
using namespace support::JSON::LSP;

// Expectations compare whole texts, so the order of members and the absence of blanks are checked
// along with the values.
std::string written(const core::Var& value) { return toText(value).toStdString(); }

TEST(WorkspaceRecords, RegistrationWritesOptionsOnlyWhenSet) {
    // With registerOptions at nullopt the member must be missing from the text altogether, not
    // written as null.
    Registration registration{core::String("r1"), core::String("workspace/didChangeConfiguration"), std::nullopt};
    EXPECT_EQ(written(toJSON(registration)), R"({"id":"r1","method":"workspace/didChangeConfiguration"})");
    EXPECT_EQ(testing_support::metaModel().check(toJSON(registration), "Registration"), "");

    ConfigurationItem section;
    section.section = core::String("kestro");
    // The options hold free-form JSON, here a converted ConfigurationItem. They are set before
    // params is built, because params takes the registration as it stands at that point.
    registration.registerOptions = toJSON(section);
    RegistrationParams params{{registration}};
    EXPECT_EQ(written(toJSON(params)), R"({"registrations":[{"id":"r1","method":"workspace/didChangeConfiguration",)"
                                       R"("registerOptions":{"section":"kestro"}}]})");
    EXPECT_EQ(testing_support::metaModel().check(toJSON(params), "RegistrationParams"), "");
    // An empty list still writes its member, as [].
    EXPECT_EQ(written(toJSON(RegistrationParams{})), R"({"registrations":[]})");
}

TEST(WorkspaceRecords, ConfigurationItemsWriteTheirSetMembers) {
    ConfigurationItem bare;
    EXPECT_EQ(written(toJSON(bare)), "{}");
    ConfigurationItem scoped;
    scoped.scopeUri = core::String("file:///w");
    scoped.section = core::String("kestro");
    // The bare item comes first to show that an item with nothing set keeps its place in the array
    // as {} and is not dropped.
    ConfigurationParams params{{bare, scoped}};
    EXPECT_EQ(written(toJSON(params)), R"({"items":[{},{"scopeUri":"file:///w","section":"kestro"}]})");
    EXPECT_EQ(testing_support::metaModel().check(toJSON(params), "ConfigurationParams"), "");
}

TEST(WorkspaceRecords, ConfigurationItemsReadBack) {
    ConfigurationItem item;
    fromJSON(item, testing_support::json(R"({"section":"kestro"})"));
    EXPECT_FALSE(item.scopeUri.has_value());
    ASSERT_TRUE(item.section.has_value());
    EXPECT_EQ(*item.section, core::String("kestro"));
    // A missing member just leaves its optional empty, but a member that is present with the wrong
    // type throws.
    EXPECT_THROW(fromJSON(item, testing_support::json(R"({"section":1})")), InvalidValue);
}

}  // namespace
