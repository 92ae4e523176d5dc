// A document opened after the analysis has ended is resolved on its own, later, inside the scopes
// the reparse made (the root scope and the body of `___main()` with the start file's globals): it
// shows what it would have shown had it been open during the analysis, whether the top-level
// code could be checked or not, and a resolution of every other file before it (references)
// changes nothing: a body that could not be checked is reported once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/object_model/method.h"
#include "compiler/server/project_on_disk.h"
#include "compiler/type_library/type_library.h"

namespace {

using compiler::ServerTestAccess;
using testing_support::ProjectOnDisk;

// A class derived from an engine class and one derived from it, whose methods use the start
// file's globals (a number, a list and a text) and their own property; `missing` is a genuine
// error, so a resolved body shows at least one diagnostic.
const std::string kPlayer =
    "define stobj Player\n"
    "    property int32 lives = 3\n"
    "    method hit(int32 damage) returns int32\n"
    "        score = score + damage\n"
    "        loop in points : uint32 i, int32 p\n"
    "            score += p\n"
    "        end\n"
    "        switch score\n"
    "        case 1\n"
    "            label = \"one\"\n"
    "        end\n"
    "        return .lives + missing\n"
    "    end\n"
    "end\n"
    "define Player Hero\n"
    "    method heal() returns int32\n"
    "        .lives = .lives + 1\n"
    "        return score\n"
    "    end\n"
    "end\n";

const char* const kGlobals[] = {"score", "points", "label"};

const char* const kStart = "int32 score = 0\nlist[int32] points\nstring label = \"\"\n#include \"player.k\"\n";

struct Case {
    const char* name;
    const char* start;     // the globals, then the include
    const char* appended;  // more of the document
    bool mainHasBody;      // whether the reparse could check the top-level code
};

// A literal called like a method abandons the body it stands in.
const Case kCases[] = {
    {"checked code", kStart, "", true},
    // No other body is resolved then, during the analysis or after it.
    {"abandoned top-level code",
     "int32 score = 0\nlist[int32] points\nstring label = \"\"()\n#include \"player.k\"\n", "", false},
    // Reported where it failed, once, however many resolutions ask for the document.
    {"abandoned method body", kStart, "method broken()\n    label = \"\"()\nend\n", true},
};

class LateOpen : public ProjectOnDisk {
protected:
    // A fresh state for a case: the start file and the included document on disk, nothing open,
    // no stored texts.
    void project(const Case& c) {
        Access::forgetDocuments(server);
        start = write("main.k", c.start);
        text = kPlayer + c.appended;
        player = write("player.k", text);
        setStartFile(start);
    }
    void openPlayer() {
        server.project().openDocument(compiler::ServerProject::pathToUri(player), text);
    }
    // The stored reports of the document, as the editor gets them, sorted.
    std::vector<std::string> playerReports() {
        std::vector<std::string> texts;
        for (const auto& report : reports()) {
            if (report.path != player) continue;
            texts.push_back(std::to_string(report.line) + ":" + std::to_string(report.column) + " " +
                            std::to_string(report.level) + " " + report.message);
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    static bool mainHasBody() {
        const auto main = type_library::TypeLibraryImpl::instance()->findGlobalMethod("___main()");
        return main && main->body;
    }

    std::string start;
    std::string player;
    std::string text;
};

TEST_F(LateOpen, TheDocumentShowsTheSameWhenOpenedBeforeOrAfterTheAnalysis) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        project(c);

        // Opened after the analysis: its text is the one on disk, so it is resolved without a
        // reparse.
        server.project().reparseProjectNow();
        ASSERT_EQ(mainHasBody(), c.mainHasBody);
        openPlayer();
        EXPECT_TRUE(server.project().status().parsed);
        const std::vector<std::string> after = playerReports();

        // Open during the analysis (it stays open from above).
        server.project().reparseProjectNow();
        ASSERT_EQ(mainHasBody(), c.mainHasBody);
        const std::vector<std::string> during = playerReports();
        EXPECT_EQ(after, during);

        // Opened after a references request has resolved every file that was not yet.
        project(c);
        server.project().reparseProjectNow();
        compiler::referencesAt(server, compiler::ServerProject::pathToUri(start), 1, 7, true);
        openPlayer();
        EXPECT_EQ(playerReports(), during);

        for (const std::string& report : during) {
            for (const char* global : kGlobals)
                EXPECT_EQ(report.find("Cannot find variable '" + std::string(global) + "'"), std::string::npos)
                    << report;
        }
        // A checked body shows its genuine error; with the top-level code abandoned no body is
        // checked, and only the class declarations are reported.
        const bool genuine = std::any_of(during.begin(), during.end(), [](const std::string& report) {
            return report.find("Cannot find variable 'missing'") != std::string::npos;
        });
        EXPECT_EQ(genuine, c.mainHasBody) << ::testing::PrintToString(during);
    }
}

}  // namespace
