// Whether a file lies in a folder, decided on whole path elements.
#include <gtest/gtest.h>

#include "support/file_utils.h"

namespace {

struct InsideCase {
    const char* path;
    const char* folder;
    bool inside;
};

const InsideCase kCases[] = {
    {"/w/app/a.k", "/w/app", true},
    {"/w/app/lib/a.k", "/w/app/", true},
    {"/w/app", "/w/app", true},             // the folder itself
    {"/w//app/a.k", "/w/app", true},        // doubled separators are one
    {"/w/app2/a.k", "/w/app", false},       // a name that only begins like the folder's
    {"/w/ap/a.k", "/w/app", false},
    {"/w/a.k", "/w/app", false},
    {"/w", "/w/app", false},                // above the folder
    {"/x/app/a.k", "/w/app", false},
    {"/a.k", "/", true},                    // everything is inside the root
    {"w/app/a.k", "/w/app", false},         // a relative name is never inside an absolute folder
    {"/w/app/a.k", "", false},
    {"", "/w/app", false},
    {"/w/app/", "/w//app", true},           // empty elements on either side name nothing
    {"/w/app/a.k", "/w/app/a.k/", true},
    {"/", "/", true},
    {"/w/", "/w/app", false},
    {"w/app/a.k", "w", true},               // two relative names, element by element
    {"w", "w/app", false},
};

TEST(PathInsideFolder, ComparesWholeElements) {
    for (const InsideCase& c : kCases)
        EXPECT_EQ(fs::IsPathInsideFolder(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}

}  // namespace
