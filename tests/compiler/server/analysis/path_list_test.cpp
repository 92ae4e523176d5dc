// The sorted list of paths in one text that names a project's files.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "compiler/server/analysis/path_list.h"

namespace {

using compiler::PathList;

std::vector<std::string> all(const PathList& list) { return std::vector<std::string>(list.begin(), list.end()); }

TEST(PathList, HoldsItsPathsSortedOnceEach) {
    // Four paths go in, out of order and with "/w/b.k" twice, so three are expected back.
    const PathList list = {"/w/b.k", "/w/a.k", "/w/b.k", "/w/sub/c.k"};
    EXPECT_EQ(all(list), (std::vector<std::string>{"/w/a.k", "/w/b.k", "/w/sub/c.k"}));
    EXPECT_EQ(list.size(), 3u);
    for (const char* held : {"/w/a.k", "/w/b.k", "/w/sub/c.k"}) EXPECT_TRUE(list.contains(held)) << held;
    // Neither a prefix, a longer path nor one between the others is held.
    for (const char* other : {"/w/a", "/w/a.k2", "/w/aa.k", "", "/w/sub"}) EXPECT_FALSE(list.contains(other)) << other;
    EXPECT_TRUE(PathList().empty());
    EXPECT_FALSE(PathList().contains(""));
}

TEST(PathList, APathAddedOutOfOrderTakesItsPlace) {
    PathList list;
    // Three distinct paths of six characters each make the 18.
    list.reserve(3, 18);
    for (const char* path : {"/w/a.k", "/w/c.k"}) list.pushBack(path);
    // This sorts between the two paths already held, so appending it at the end would break the
    // order.
    list.pushBack("/w/b.k");
    // A repeat of the path now last must leave the list at three.
    list.pushBack("/w/c.k");
    EXPECT_EQ(all(list), (std::vector<std::string>{"/w/a.k", "/w/b.k", "/w/c.k"}));
    EXPECT_EQ(list, (PathList{"/w/c.k", "/w/b.k", "/w/a.k"}));
    EXPECT_NE(list, (PathList{"/w/a.k", "/w/b.k"}));
    PathList other;
    // `other` starts empty, so the swap must leave `list` empty.
    other.swap(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(other.count("/w/b.k"), 1u);
    other.clear();
    // A list cleared after holding paths must equal one never filled.
    EXPECT_EQ(other, PathList());
}

}  // namespace
