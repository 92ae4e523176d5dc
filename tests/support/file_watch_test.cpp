// support::FileWatch: what the notification of the files' folders reports of the ways tools change
// files (written in place, replaced by a rename, deleted, created, a folder renamed, removed or
// made again, a folder link switched), which files it covers when watches run out, and its
// report to the thread that waits for it. A change made before take() is in what it takes, so the
// tests take right after each change, without waiting.
#include "support/file_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "common/temp_dir.h"

namespace {

namespace fsys = std::filesystem;

// Writes into the existing file without replacing it (the same inode, as a tool that opens the
// file for writing does).
void writeInPlace(const std::string& path, const std::string& text) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(descriptor, 0) << path;
    ASSERT_EQ(::write(descriptor, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(descriptor);
}

// A project in a temporary folder: "main.k", "sub/a.k", "sub/b.k" and "other.txt", and
// "later.k" to come.
struct Project {
    Project() : folder("kestro_file_watch") {
        folder.make("sub");
        for (const char* name : {"main.k", "sub/a.k", "sub/b.k", "other.txt"}) folder.write(name, "x = 1\n");
    }
    std::string path(const std::string& name) const { return folder.file(name); }
    std::vector<std::string> paths(const std::vector<std::string>& names) const {
        std::vector<std::string> all;
        for (const std::string& name : names) all.push_back(path(name));
        return all;
    }
    // The project's files (the one not there yet among them), watched below the folder.
    std::vector<std::string> watchFiles(support::FileWatch& watch) const {
        return watch.watch(paths({"later.k", "main.k", "sub/a.k", "sub/b.k"}), folder.path());
    }

    testing_support::TempDir folder;
};

class FileWatchTest : public ::testing::Test, protected Project {};

TEST(FileWatch, EachWayAToolChangesAFileIsReported) {
    struct Case {
        const char* name;
        std::function<void(const Project&)> change;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"written in place", [](const Project& p) { writeInPlace(p.path("main.k"), "x = 2\n"); }, {"main.k"}},
        {"replaced by a rename",
         [](const Project& p) {
             p.folder.write("main.k.tmp", "x = 3\n");
             fsys::rename(p.path("main.k.tmp"), p.path("main.k"));
         },
         {"main.k"}},
        {"permissions set", [](const Project& p) { fsys::permissions(p.path("sub/a.k"), fsys::perms::owner_read); },
         {"sub/a.k"}},
        {"deleted", [](const Project& p) { fsys::remove(p.path("sub/b.k")); }, {"sub/b.k"}},
        {"created", [](const Project& p) { p.folder.write("later.k", "y = 1\n"); }, {"later.k"}},
        {"another file of the folder", [](const Project& p) { p.folder.write("other.txt", "z\n"); }, {}},
        {"a folder renamed", [](const Project& p) { fsys::rename(p.path("sub"), p.path("moved")); },
         {"sub/a.k", "sub/b.k"}},
        {"a folder removed", [](const Project& p) { fsys::remove_all(p.path("sub")); }, {"sub/a.k", "sub/b.k"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const Project project;
        support::FileWatch watch([] {});
        ASSERT_EQ(watch.unavailable(), 0);
        project.watchFiles(watch);
        EXPECT_TRUE(watch.uncovered().empty());
        each.change(project);
        EXPECT_EQ(watch.take().files, project.paths(each.reported));
        EXPECT_TRUE(watch.take().files.empty()) << "taken once";
    }
}

// A folder that goes and comes back is watched again: the files written in it afterwards are seen.
TEST_F(FileWatchTest, AFolderMadeAgainIsWatchedAgain) {
    support::FileWatch watch([] {});
    watchFiles(watch);
    fsys::rename(path("sub"), path("old"));
    EXPECT_EQ(watch.take().files, paths({"sub/a.k", "sub/b.k"}));
    folder.make("sub");
    EXPECT_EQ(watch.take().files, paths({"sub/a.k", "sub/b.k"}));
    folder.write("sub/a.k", "x = 5\n");
    EXPECT_EQ(watch.take().files, paths({"sub/a.k"}));
    // The folder that moved away is no longer what the files' paths name.
    folder.write("old/b.k", "x = 6\n");
    EXPECT_TRUE(watch.take().files.empty());
}

// A file reached through a folder link: switched to another folder, the file's name names another
// file, and that folder's changes are the file's from then on.
TEST_F(FileWatchTest, AFolderLinkSwitchedToAnotherFolderIsReportedAndFollowed) {
    folder.make("first");
    folder.make("second");
    folder.write("first/a.k", "x = 1\n");
    folder.write("second/a.k", "x = 2\n");
    fsys::create_directory_symlink("first", path("lib"));
    support::FileWatch watch([] {});
    watch.watch(paths({"lib/a.k"}), folder.path());
    fsys::remove(path("lib"));
    fsys::create_directory_symlink("second", path("lib"));
    EXPECT_EQ(watch.take().files, paths({"lib/a.k"}));
    folder.write("first/a.k", "x = 3\n");
    EXPECT_TRUE(watch.take().files.empty());
    folder.write("second/a.k", "x = 4\n");
    EXPECT_EQ(watch.take().files, paths({"lib/a.k"}));
}

// A file outside the top whose folders do not exist yet is seen through the nearest that does,
// as its folders and then the file come.
TEST_F(FileWatchTest, AFileOutsideTheTopInFoldersNotThereYetIsSeenWhenItComes) {
    testing_support::TempDir elsewhere("kestro_file_watch_elsewhere");
    const std::string file = elsewhere.file("one/two/c.k");
    support::FileWatch watch([] {});
    EXPECT_EQ(watch.watch({file}, folder.path()), std::vector<std::string>{file});
    elsewhere.make("one");
    EXPECT_EQ(watch.take().files, std::vector<std::string>{file});
    elsewhere.make("one/two");
    EXPECT_EQ(watch.take().files, std::vector<std::string>{file});
    elsewhere.write("one/two/c.k", "x = 1\n");
    EXPECT_EQ(watch.take().files, std::vector<std::string>{file});
}

// The watch gives the files it covers anew: all at first, then only those added; a file already
// covered is not given again.
TEST_F(FileWatchTest, TheFilesCoveredAnewAreGivenOnce) {
    support::FileWatch watch([] {});
    EXPECT_EQ(watchFiles(watch), paths({"later.k", "main.k", "sub/a.k", "sub/b.k"}));
    EXPECT_EQ(watch.watch(paths({"main.k", "other.txt", "sub/a.k"}), folder.path()), paths({"other.txt"}));
    EXPECT_EQ(watch.add(path("sub/b.k")), paths({"sub/b.k"}));
    EXPECT_TRUE(watch.add(path("sub/b.k")).empty());
    EXPECT_EQ(watch.covered(), paths({"main.k", "other.txt", "sub/a.k", "sub/b.k"}));
}

// Which files it looks after, and whether every folder of theirs has its watch: not when watches
// ran out, nor when a folder is not there (yet).
TEST_F(FileWatchTest, ItTellsItsFilesAndWhetherEveryFolderIsWatched) {
    support::FileWatch watch([] {});
    watchFiles(watch);
    EXPECT_TRUE(watch.has(path("main.k")));
    EXPECT_TRUE(watch.has(path("later.k")));
    EXPECT_FALSE(watch.has(path("other.txt")));
    EXPECT_TRUE(watch.everyFolderWatched());
    watch.add(path("gone/x.k"));
    EXPECT_TRUE(watch.has(path("gone/x.k")));
    EXPECT_FALSE(watch.everyFolderWatched());
    support::FileWatch limited([] {}, 1);
    watchFiles(limited);
    EXPECT_FALSE(limited.everyFolderWatched());
}

// Watches that run out leave the deepest folders' files uncovered; those are never reported, and
// without any watch no file is covered.
TEST_F(FileWatchTest, FilesWhoseFoldersCannotBeWatchedAreUncovered) {
    struct Case {
        size_t limit;
        std::vector<std::string> uncovered;
    };
    const Case cases[] = {
        {0, {"later.k", "main.k", "sub/a.k", "sub/b.k"}},
        {1, {"sub/a.k", "sub/b.k"}},
        {2, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.limit);
        support::FileWatch watch([] {}, each.limit);
        watchFiles(watch);
        EXPECT_EQ(watch.uncovered(), paths(each.uncovered));
        EXPECT_EQ(watch.counts().watched, std::min<size_t>(each.limit, 2));
        writeInPlace(path("sub/a.k"), "x = 7\n");
        const std::vector<std::string> reported = watch.take().files;
        EXPECT_EQ(reported.empty(), !each.uncovered.empty());
    }
}

// The watch's thread tells of changes that wait to be taken.
TEST_F(FileWatchTest, ItsThreadTellsOfChangesThatWait) {
    std::mutex mutex;
    std::condition_variable told;
    int reports = 0;
    support::FileWatch watch([&] {
        std::lock_guard<std::mutex> lock(mutex);
        ++reports;
        told.notify_all();
    });
    watchFiles(watch);
    writeInPlace(path("main.k"), "x = 8\n");
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(told.wait_for(lock, std::chrono::seconds(60), [&] { return reports > 0; }));
    lock.unlock();
    EXPECT_EQ(watch.take().files, paths({"main.k"}));
}

}  // namespace
