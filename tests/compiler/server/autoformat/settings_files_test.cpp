// The settings chain of a document: settings files found upward from its folder and in the home
// folder, the editor's options as layers, the messages about unreadable files, and the cache of
// parsed files (changes within one second are seen).
#include "compiler/server/autoformat/settings_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "common/temp_dir.h"
#include "support/file_utils.h"
#include "support/json/lsp_formatting.h"

namespace {

using support::Autoformat::Indents;
using support::Autoformat::SettingsLayer;
using support::Autoformat::SimpleAmount;
using support::JSON::LSP::FormattingOptions;
using testing_support::TempDir;
namespace stdfs = std::filesystem;

// A folder tree under a temporary folder: "home/" stands for the user's home folder and
// "work/proj/" for the project folder; documents live below.
class SettingsTree {
public:
    SettingsTree() {
        m_dir.make("home");
        m_dir.make("work/proj/sub/deeper");
        m_dir.make("elsewhere");
        sources.homeFolder = path("home");
        sources.projectFolder = path("work/proj");
        sources.showError = [this](const core::String& message) { messages.push_back(message.toStdString()); };
    }

    stdfs::path path(const std::string& relative) const { return stdfs::path(m_dir.path()) / relative; }
    std::string settingsFile(const std::string& folder) const { return (path(folder) / kFileName).string(); }
    void write(const std::string& folder, const std::string& text) const { m_dir.write(folder + "/" + kFileName, text); }

    SettingsLayer::Ptr load(const std::string& document, const FormattingOptions* options = nullptr) {
        return compiler::loadFormatSettings(sources, options, path(document).string());
    }

    compiler::FormatSettingsSources sources;
    std::vector<std::string> messages;

private:
    static constexpr const char* kFileName = ".kestro_format.json";
    TempDir m_dir{"format_settings"};
};

TEST(FormatSettingsFiles, NoFileAndNoOptionsGiveTheEmptyLayer) {
    SettingsTree tree;
    const SettingsLayer::Ptr layer = tree.load("work/proj/a.k");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->kind(), SettingsLayer::Kind::Base);
    EXPECT_EQ(layer->name(), "");
    EXPECT_FALSE(layer->parent());
    EXPECT_EQ(layer->indent_size(), 4u);
    EXPECT_EQ(layer->indents(), Indents::UseTabs);
    EXPECT_TRUE(tree.messages.empty());
}

TEST(FormatSettingsFiles, ChainFromTheDocumentUpToTheHomeFolder) {
    SettingsTree tree;
    tree.write("home", R"({"max_consecutive_empty_lines": 7, "indent_size": 6})");
    tree.write("work/proj", R"({"indents": "use_spaces", "indent_size": 2})");
    tree.write("work/proj/sub", R"({"indent_size": 3})");
    FormattingOptions options;
    options.tabSize = 8;
    options.insertSpaces = false;
    options.trimFinalNewlines = true;
    const SettingsLayer::Ptr top = tree.load("work/proj/sub/deeper/a.k", &options);

    // From the top: the editor's indentation, the sub folder's file (deeper has none), the
    // project's file, the editor's flags, the home folder's file.
    std::vector<std::string> names;
    for (SettingsLayer::Ptr layer = top; layer; layer = layer->parent()) {
        EXPECT_EQ(layer->kind(), SettingsLayer::Kind::Base);
        names.push_back(layer->name());
    }
    const std::vector<std::string> expected = {"<LSP File Settings>", tree.settingsFile("work/proj/sub"),
                                               tree.settingsFile("work/proj"), "<LSP Project Settings>",
                                               tree.settingsFile("home")};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(top->indent_size(), 8u);
    EXPECT_EQ(top->indents(), Indents::UseTabs);
    EXPECT_EQ(top->last_empty_line(), SimpleAmount::Remove);
    EXPECT_EQ(top->max_consecutive_empty_lines(), 7u);
    EXPECT_EQ(top->parent()->indent_size(), 3u);
    EXPECT_EQ(top->parent()->indents(), Indents::UseSpaces);
}

// One document, settings files and editor options; the values that the chain answers.
struct ChainRow {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // folder, content
    const char* document;
    bool withProject;
    std::optional<bool> insertFinalNewline;
    std::optional<bool> trimFinalNewlines;
    std::optional<bool> trimTrailingWhitespace;
    uint32_t indentSize;
    Indents indents;
    SimpleAmount lastEmptyLine;
    bool trimTrailingSpacesInCode;
};

const std::vector<ChainRow> kChains = {
    {"both_flags_inside", {}, "work/proj/a.k", true, true, true, {}, 4, Indents::UseTabs, SimpleAmount::Single, true},
    {"insert_inside", {}, "work/proj/sub/a.k", true, true, {}, {}, 4, Indents::UseTabs, SimpleAmount::AtLeastOne, true},
    {"insert_outside", {}, "elsewhere/a.k", true, true, {}, {}, 4, Indents::UseTabs, SimpleAmount::Single, true},
    {"trim_inside", {}, "work/proj/a.k", true, false, true, {}, 4, Indents::UseTabs, SimpleAmount::Remove, true},
    {"both_false_inside", {}, "work/proj/a.k", true, false, false, {}, 4, Indents::UseTabs, SimpleAmount::Ignore, true},
    {"trailing_whitespace", {}, "work/proj/a.k", true, {}, {}, false, 4, Indents::UseTabs, SimpleAmount::Single, false},
    {"no_project_folder", {}, "work/proj/a.k", false, true, {}, false, 4, Indents::UseTabs, SimpleAmount::Single, true},
    {"project_file_beats_flags", {{"work/proj", R"({"last_empty_line": "ignore"})"}}, "work/proj/a.k", true, {}, true,
     {}, 4, Indents::UseTabs, SimpleAmount::Ignore, true},
    {"sub_folder_override",
     {{"work/proj", R"({"indents": "use_spaces", "last_empty_line": "remove"})"},
      {"work/proj/sub", R"({"behaviour": "override", "indent_size": 3})"}},
     "work/proj/sub/a.k", true, {}, {}, {}, 3, Indents::UseTabs, SimpleAmount::Single, true},
    {"sub_folder_inherits",
     {{"work/proj", R"({"indents": "use_spaces", "last_empty_line": "remove"})"}, {"work/proj/sub", R"({"indent_size": 3})"}},
     "work/proj/sub/a.k", true, {}, {}, {}, 3, Indents::UseSpaces, SimpleAmount::Remove, true},
    {"home_file_only", {{"home", R"({"indent_size": 6, "trim_trailing_spaces_in_code": false, "trim_trailing_spaces_in_comments": false})"}}, "elsewhere/a.k", true,
     {}, {}, {}, 6, Indents::UseTabs, SimpleAmount::Single, false},
    {"null_members_unset", {{"work/proj", R"({"indent_size": null, "indents": "use_spaces"})"}}, "work/proj/a.k", true,
     {}, {}, {}, 4, Indents::UseSpaces, SimpleAmount::Single, true},
};

class FormatSettingsChain : public testing::TestWithParam<ChainRow> {};

TEST_P(FormatSettingsChain, AnswersFromTheRightSource) {
    const ChainRow& row = GetParam();
    SettingsTree tree;
    if (!row.withProject) tree.sources.projectFolder.reset();
    for (const auto& [folder, content] : row.files) tree.write(folder, content);
    // The editor's indentation always wins; its flags count only at the project folder.
    FormattingOptions options;
    options.tabSize = 11;
    options.insertSpaces = true;
    options.insertFinalNewline = row.insertFinalNewline;
    options.trimFinalNewlines = row.trimFinalNewlines;
    options.trimTrailingWhitespace = row.trimTrailingWhitespace;
    const SettingsLayer::Ptr withOptions = tree.load(row.document, &options);
    EXPECT_EQ(withOptions->indent_size(), 11u);
    EXPECT_EQ(withOptions->indents(), Indents::UseSpaces);
    EXPECT_EQ(withOptions->last_empty_line(), row.lastEmptyLine);
    EXPECT_EQ(withOptions->trim_trailing_spaces_in_code(), row.trimTrailingSpacesInCode);
    EXPECT_EQ(withOptions->trim_trailing_spaces_in_comments(), row.trimTrailingSpacesInCode);

    // Without options, the files alone answer the indentation.
    const SettingsLayer::Ptr withoutOptions = tree.load(row.document);
    EXPECT_EQ(withoutOptions->indent_size(), row.indentSize);
    EXPECT_EQ(withoutOptions->indents(), row.indents);
    EXPECT_TRUE(tree.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatSettingsChain, testing::ValuesIn(kChains),
                         testing_support::NameBy(&ChainRow::name));

TEST(FormatSettingsFiles, UnreadableFilesAreSkippedWithAMessageEveryTime) {
    testing_support::LogCapture log;
    SettingsTree tree;
    tree.write("home", R"({"indent_size": 6})");
    tree.write("work/proj", "{");
    tree.write("work/proj/sub", R"({"indents": "spaces", "indent_size": 2})");
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        tree.messages.clear();
        const SettingsLayer::Ptr top = tree.load("work/proj/sub/a.k");
        // Both bad files are skipped; the home folder's file still counts.
        EXPECT_EQ(top->name(), tree.settingsFile("home"));
        EXPECT_EQ(top->indent_size(), 6u);
        const std::vector<std::string> expected = {
            // Text that is no JSON leaves no value at all: its type name and text are empty.
            "Cannot parse kestro_format file: Invalid value at  in " + tree.settingsFile("work/proj") +
                " , expected type `Settings`, encountered `` ",
            "Cannot parse kestro_format file: Invalid value at [\"indents\"] in " + tree.settingsFile("work/proj/sub") +
                " , expected type `Indents`, encountered `string` \"spaces\"",
        };
        EXPECT_EQ(tree.messages, expected);
    }
    // The parser logged the syntax error once: the second call took the content from the cache.
    EXPECT_EQ(log.count(), 1u);
}

TEST(FormatSettingsFiles, AFolderInPlaceOfTheFileIsSkipped) {
    SettingsTree tree;
    std::filesystem::create_directory(tree.settingsFile("work/proj"));
    tree.write("home", R"({"indent_size": 6})");
    EXPECT_EQ(tree.load("work/proj/a.k")->indent_size(), 6u);
    EXPECT_TRUE(tree.messages.empty());
}

// The cache tells versions of a file apart by full-resolution time and size: a file saved twice
// within one second is read again.
TEST(FormatSettingsFiles, ChangesWithinOneSecondAreSeen) {
    SettingsTree tree;
    const std::string file = tree.settingsFile("work/proj");
    tree.write("work/proj", R"({"indent_size": 2})");
    const auto second = std::chrono::floor<std::chrono::seconds>(stdfs::last_write_time(file));
    const auto at = [&](int milliseconds) { stdfs::last_write_time(file, second + std::chrono::milliseconds(milliseconds)); };
    at(100);
    EXPECT_EQ(tree.load("work/proj/a.k")->indent_size(), 2u);

    // Same size, same second, later within it.
    tree.write("work/proj", R"({"indent_size": 3})");
    at(200);
    EXPECT_EQ(tree.load("work/proj/a.k")->indent_size(), 3u);

    // Same time to the nanosecond, another size.
    tree.write("work/proj", R"({"indent_size": 33})");
    at(200);
    EXPECT_EQ(tree.load("work/proj/a.k")->indent_size(), 33u);

    // Same time and size: the cached content stands (the file is not read again).
    tree.write("work/proj", R"({"indent_size": 44})");
    at(200);
    EXPECT_EQ(tree.load("work/proj/a.k")->indent_size(), 33u);

    // A deleted file leaves the cache: written again with that same time and size, it is read.
    stdfs::remove(file);
    EXPECT_EQ(tree.load("work/proj/a.k")->indent_size(), 4u);
    tree.write("work/proj", R"({"indent_size": 44})");
    at(200);
    EXPECT_EQ(tree.load("work/proj/a.k")->indent_size(), 44u);
}

TEST(FormatSettingsFiles, HomeFolderIsTheUsersProfileFolder) {
    const core::String profile = fs::SpecialFolder(fs::impl_boost::Profile);
    const stdfs::path expected = profile == core::String("<invalid>") ? stdfs::path() : stdfs::path(profile.toStdString());
    EXPECT_EQ(compiler::userHomeFolder(), expected);
    // Looked up once: the same object on every call.
    EXPECT_EQ(&compiler::userHomeFolder(), &compiler::userHomeFolder());
}

}  // namespace
