// Tests of the file-name utilities: prefixes, absolute and relative names as text, the name parts,
// canonical names, the current directory, the path text conversions and the special folders.
#include "support/file_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "common/temp_dir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace bfs = boost::filesystem;

// --- prefixes ---

struct PrefixCase {
    // Text handed to SplitPathPrefix; it also names the test through NameBy, so a new row needs a
    // path that no other row has.
    std::string path;
    std::string scheme;
    std::string drive;
    std::string rest;
};

class SplitPathPrefix : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(SplitPathPrefix, Table) {
    const PrefixCase& c = GetParam();
    // Both output arguments start with a value that no row expects. A split that left one
    // untouched where the row wants an empty text would otherwise pass unnoticed.
    core::String scheme("stale");
    core::String drive("stale");
    const core::String rest = fs::SplitPathPrefix(core::String(c.path), scheme, drive);
    EXPECT_EQ(scheme.toStdString(), c.scheme) << c.path;
    EXPECT_EQ(drive.toStdString(), c.drive) << c.path;
    EXPECT_EQ(rest.toStdString(), c.rest) << c.path;
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitPathPrefix,
                         ::testing::Values(PrefixCase{"file:///X:/dir/x.k", "file://", "/X:", "/dir/x.k"},
                                           PrefixCase{"X:/dir", "", "X:", "/dir"},
                                           PrefixCase{"/home/x", "", "", "/home/x"},
                                           PrefixCase{"file:///home/u/a.k", "file://", "", "/home/u/a.k"},
                                           PrefixCase{"untitled:Untitled-1", "", "untitled:", "Untitled-1"},
                                           PrefixCase{"Y:x", "", "Y:", "x"}, PrefixCase{"X:", "", "X:", ""},
                                           PrefixCase{"X:/", "", "X:", "/"},  // too short for a scheme's "//"
                                           PrefixCase{"", "", "", ""},
                                           // A ":" inside a later element of a POSIX name is part of that name.
                                           PrefixCase{"/home/u/a:b/c.k", "", "", "/home/u/a:b/c.k"},
                                           PrefixCase{"file:///srv/a:b", "file://", "", "/srv/a:b"},
                                           PrefixCase{"dir/x://y", "", "", "dir/x://y"}),
                         testing_support::NameBy(&PrefixCase::path));

struct PrefixPair {
    std::string a;
    std::string b;
    // Expected answer for both argument orders.
    bool equal;
};

class PrefixesEqual : public ::testing::TestWithParam<PrefixPair> {};

TEST_P(PrefixesEqual, Table) {
    const PrefixPair& c = GetParam();
    EXPECT_EQ(fs::PrefixesEqual(core::String(c.a), core::String(c.b)), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(fs::PrefixesEqual(core::String(c.b), core::String(c.a)), c.equal) << c.b << " / " << c.a;
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefixesEqual,
                         ::testing::Values(PrefixPair{"", "", true}, PrefixPair{"file://", "", true},
                                           PrefixPair{"FILE://", "", true}, PrefixPair{"file://", "File://", true},
                                           PrefixPair{"X:", "x:", true}, PrefixPair{"/X:", "/x:", true},
                                           PrefixPair{"X:", "Y:", false}, PrefixPair{"X:", "", false},
                                           PrefixPair{"file://", "http://", false}, PrefixPair{"http://", "", false}),
                         testing_support::NameBy(&PrefixPair::a, &PrefixPair::b));

// --- absolute names ---

struct AbsoluteCase {
    std::string path;
    // May be empty, which leaves the path to stand by itself. The base is part of the test name
    // because some paths, such as "X:/a/..", occur with more than one base.
    std::string base;
    // Written with forward slashes even where the path or the base has backslashes.
    std::string expected;
};

class FilenameAbsolute : public ::testing::TestWithParam<AbsoluteCase> {};

TEST_P(FilenameAbsolute, Table) {
    const AbsoluteCase& c = GetParam();
    // Created before the call so that the zero count below covers it. Names that resolve must log
    // nothing; those that climb too far are tested in FilenameAbsoluteClimb.
    testing_support::LogCapture capture;
    EXPECT_EQ(fs::FilenameAbsolute(core::String(c.path), core::String(c.base)).toStdString(), c.expected)
        << c.path << " against " << c.base;
    EXPECT_EQ(capture.count(), 0u);
}

// A path with its own root or another drive ignores the base, so "Y:x" against "X:/p" stays "Y:x".
// With the same drive, the base's spelling of it is used: "x:sub\a.k" becomes "X:/p/sub/a.k". In
// "X:/p/a/../../q/." the two parent steps remove "a" and "p" and the last dot vanishes, which
// leaves "X:/q".
INSTANTIATE_TEST_SUITE_P(
    WindowsNames, FilenameAbsolute,
    ::testing::Values(AbsoluteCase{"x/y.k", "X:\\proj", "X:/proj/x/y.k"},
                      AbsoluteCase{"../x", "X:/proj/sub", "X:/proj/x"}, AbsoluteCase{"./a/./b", "X:/p", "X:/p/a/b"},
                      AbsoluteCase{"X:/a/..", "", "X:/"}, AbsoluteCase{"X:/a/..", "Y:/q", "X:/"},
                      AbsoluteCase{"Y:x", "X:/p", "Y:x"}, AbsoluteCase{"file:///X:/a/../b", "", "file:///X:/b"},
                      AbsoluteCase{"x:sub\\a.k", "X:/p", "X:/p/sub/a.k"},  // the same drive, other case
                      AbsoluteCase{"C:\\w\\a\\..\\b", "X:/p", "C:/w/b"}, AbsoluteCase{"X:/p/a/../../q/.", "", "X:/q"},
                      AbsoluteCase{"a.k", "file:///X:/p", "file:///X:/p/a.k"}, AbsoluteCase{"a.k", "X:", "X:/a.k"}),
    testing_support::NameBy(&AbsoluteCase::path, &AbsoluteCase::base));

// These rows fix how a trailing slash fares. "sub/" and "sub/./" both keep it and give "/p/sub/",
// while "sub/x/../" loses it and gives "/p/sub". An empty path against "/p" gives "/p/", but "."
// gives "/p". A parent step that empties a rooted name leaves "/", not an empty text.
INSTANTIATE_TEST_SUITE_P(
    PosixNames, FilenameAbsolute,
    ::testing::Values(AbsoluteCase{"src/a.k", "/home/u/proj", "/home/u/proj/src/a.k"},
                      AbsoluteCase{"../lib/b.k", "/home/u/proj/src", "/home/u/proj/lib/b.k"},
                      AbsoluteCase{"a.k", "/home/u/proj/", "/home/u/proj/a.k"},
                      AbsoluteCase{"/etc/./x", "/home/u", "/etc/x"}, AbsoluteCase{"/home/u/proj/..", "", "/home/u"},
                      AbsoluteCase{"/home/u/proj/src/../..", "/x", "/home/u"}, AbsoluteCase{"/a/..", "", "/"},
                      AbsoluteCase{"/.", "", "/"}, AbsoluteCase{".", "/p", "/p"}, AbsoluteCase{"..", "/p/q", "/p"},
                      AbsoluteCase{"sub/", "/p", "/p/sub/"}, AbsoluteCase{"sub/./", "/p", "/p/sub/"},
                      AbsoluteCase{"sub/x/../", "/p", "/p/sub"}, AbsoluteCase{"/a/../", "", "/"},
                      AbsoluteCase{"a//../b", "/p", "/p/a/b"},  // the empty element is the one removed
                      AbsoluteCase{"", "/p", "/p/"}, AbsoluteCase{"", "", ""},
                      AbsoluteCase{"file:///home/u/a/../b.k", "", "file:///home/u/b.k"},
                      AbsoluteCase{"b.k", "file:///home/u", "file:///home/u/b.k"},
                      AbsoluteCase{"/home/u/a:b/../c", "", "/home/u/c"},
                      AbsoluteCase{"../c", "/home/u/a:b/d", "/home/u/a:b/c"},
                      AbsoluteCase{"/home/\xC3\xBC/./na\xC3\xAFve.k", "", "/home/\xC3\xBC/na\xC3\xAFve.k"}),
    testing_support::NameBy(&AbsoluteCase::path, &AbsoluteCase::base));

// Dots belong to names unless an element is exactly "." or "..".
INSTANTIATE_TEST_SUITE_P(
    DottedNames, FilenameAbsolute,
    ::testing::Values(AbsoluteCase{"a./b", "/p", "/p/a./b"}, AbsoluteCase{"a./b", "X:/p", "X:/p/a./b"},
                      AbsoluteCase{"b../c", "/p", "/p/b../c"}, AbsoluteCase{"x/b..", "/p", "/p/x/b.."},
                      AbsoluteCase{"b..", "X:\\p", "X:/p/b.."}, AbsoluteCase{"file.", "/p", "/p/file."},
                      AbsoluteCase{"...", "/p", "/p/..."}, AbsoluteCase{"x/..b/c", "/p", "/p/x/..b/c"},
                      AbsoluteCase{".hidden/./a", "/p", "/p/.hidden/a"}, AbsoluteCase{"a./../b", "/p", "/p/b"},
                      // Relative results: the parent step removes the element, not just its "/".
                      AbsoluteCase{"a/../b", "", "b"}, AbsoluteCase{"a/b/../../c", "", "c"},
                      AbsoluteCase{"a/..", "", ""}, AbsoluteCase{"./a", "", "a"}),
    testing_support::NameBy(&AbsoluteCase::path, &AbsoluteCase::base));

struct ClimbCase {
    std::string path;
    std::string base;
    std::string result;  // the path with forward slashes
};

// Holds the names whose parent steps outnumber the elements before them. They get the path back
// unresolved, with one error line in the log.
class FilenameAbsoluteClimb : public ::testing::TestWithParam<ClimbCase> {};

TEST_P(FilenameAbsoluteClimb, LogsAndReturnsThePath) {
    const ClimbCase& c = GetParam();
    // This capture keeps the source location at the front of each text, which the expected message
    // below includes.
    testing_support::LocatedLogCapture capture;
    EXPECT_EQ(fs::FilenameAbsolute(core::String(c.path), core::String(c.base)).toStdString(), c.result);
    const std::vector<testing_support::CapturedLine> lines = capture.lines();
    // An assertion that ends the test, because lines[0] is read next and must exist.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, uint32_t(core::Log::ERROR));
    // The message shows the base with forward slashes too, so the expected text needs the same
    // change: a base of "X:\p" is logged as "X:/p".
    std::string base = c.base;
    std::replace(base.begin(), base.end(), '\\', '/');
    // Only the start is compared, so text may follow the sentence. For "..\..\x" against "X:\p"
    // the part after the location begins "FilenameAbsolute: ../../x X:/p, ../ goes before".
    EXPECT_THAT(lines[0].text,
                StartsWith(testing_support::engineLocation("src/support/file_utils", "fs::FilenameAbsolute") +
                           "FilenameAbsolute: " + c.result + " " + base + ", ../ goes before the start of the base."));
}

// In "../../x" against "/p" the first step removes "p" and the second finds nothing left. The
// result is then the whole path, not a half-resolved one: "a/../.." stays as it is although its
// first step could be taken. A base does not help a rooted path, as "/a/../../b" shows.
INSTANTIATE_TEST_SUITE_P(Cases, FilenameAbsoluteClimb,
                         ::testing::Values(ClimbCase{"X:/../x", "X:/p", "X:/../x"}, ClimbCase{"X:/../x", "", "X:/../x"},
                                           ClimbCase{"/..", "", "/.."}, ClimbCase{"/a/../../b", "/p", "/a/../../b"},
                                           ClimbCase{"../../x", "/p", "../../x"}, ClimbCase{"..\\x", "", "../x"},
                                           ClimbCase{"..\\..\\x", "X:\\p", "../../x"},
                                           ClimbCase{"file:///X:/../b", "", "file:///X:/../b"},
                                           ClimbCase{"a/../..", "", "a/../.."}),
                         testing_support::NameBy(&ClimbCase::path, &ClimbCase::base));

// --- relative names ---

struct RelativeCase {
    std::string path;
    std::string base;
    // A dot when both names are the same folder, and the path itself with forward slashes when the
    // two cannot be related.
    std::string expected;
};

class FilenameRelative : public ::testing::TestWithParam<RelativeCase> {};

TEST_P(FilenameRelative, Table) {
    const RelativeCase& c = GetParam();
    EXPECT_EQ(fs::FilenameRelative(core::String(c.path), core::String(c.base)).toStdString(), c.expected)
        << c.path << " from " << c.base;
}

// From "X:/p/r" to "X:/q/a.k" only the root is shared, so "p" and "r" cost one "../" each and the
// result is "../../q/a.k". With a drive, letter case is ignored in the folders as well: "x:/P/a.k"
// from "X:/p" is "a.k". A slash at the end of the base adds no step.
INSTANTIATE_TEST_SUITE_P(
    WindowsNames, FilenameRelative,
    ::testing::Values(RelativeCase{"X:/p/src/a.k", "X:/p", "src/a.k"}, RelativeCase{"X:/p/a.k", "X:/p/src", "../a.k"},
                      RelativeCase{"X:/p", "X:/p", "."}, RelativeCase{"x:/P/a.k", "X:/p", "a.k"},
                      RelativeCase{"Y:/a", "X:/p", "Y:/a"}, RelativeCase{"X:\\p\\src\\a.k", "X:\\p", "src/a.k"},
                      RelativeCase{"X:/p/a.k", "X:/p/", "a.k"}, RelativeCase{"X:/q/a.k", "X:/p/r", "../../q/a.k"},
                      RelativeCase{"file:///X:/p/a.k", "file:///x:/p/s", "../a.k"},
                      RelativeCase{"X:a.k", "X:/p", "X:a.k"},                 // one rooted, one not
                      RelativeCase{"file:///X:/p", "X:/p", "file:///X:/p"}),  // "/X:" and "X:" differ
    testing_support::NameBy(&RelativeCase::path, &RelativeCase::base));

// Two relative names can be compared with each other, as "a/b" from "a" gives "b", but a relative
// name against a rooted base comes back as it is. Differing schemes also stop the comparison, even
// where the remaining text looks alike.
INSTANTIATE_TEST_SUITE_P(PosixNames, FilenameRelative,
                         ::testing::Values(RelativeCase{"/home/u/proj/src/a.k", "/home/u/proj", "src/a.k"},
                                           RelativeCase{"/home/u/lib/b.k", "/home/u/proj/src", "../../lib/b.k"},
                                           RelativeCase{"/home/u/proj", "/home/u/proj/", "."},
                                           RelativeCase{"/home/u/proj/", "/home/u/proj", "."},
                                           // Names without a drive keep their case: these are different folders here.
                                           RelativeCase{"/home/u/Proj/a.k", "/home/u/proj", "../Proj/a.k"},
                                           RelativeCase{"file:///home/u/a.k", "/home/u",
                                                        "a.k"},  // "file://" counts as none
                                           RelativeCase{"file:///home/u/a.k", "file:///home/u/x", "../a.k"},
                                           RelativeCase{"http://h/a.k", "file:///h", "http://h/a.k"},
                                           RelativeCase{"rel/a.k", "/home/u", "rel/a.k"}, RelativeCase{"a/b", "a", "b"},
                                           RelativeCase{"/home/u/a:b/c.k", "/home/u", "a:b/c.k"}),
                         testing_support::NameBy(&RelativeCase::path, &RelativeCase::base));

// An empty path stays empty rather than turning into a dot. Names returned for want of a relation
// still have their backslashes changed: "X:\a" gives "X:/a".
INSTANTIATE_TEST_SUITE_P(EmptyAndUnrelated, FilenameRelative,
                         ::testing::Values(RelativeCase{"", "X:/p", ""}, RelativeCase{"X:\\a", "", "X:/a"},
                                           // A drive-less name against a name with a drive takes the current
                                           // directory's prefix, which has no drive here: the two stay unrelated.
                                           RelativeCase{"/home/u/a.k", "X:/p", "/home/u/a.k"},
                                           RelativeCase{"a\\b.k", "X:/p", "a/b.k"},
                                           RelativeCase{"/home/u/a.k", "http://X:/p", "/home/u/a.k"}),
                         testing_support::NameBy(&RelativeCase::path, &RelativeCase::base));

// --- name parts ---

struct PartCase {
    std::string path;
    // A name that ends in a slash has "." as its last part, so "dir/sub/" is read as the folder
    // "dir/sub" and the entry ".".
    std::string base;
    // An empty path gives ".", but a bare name such as "a.k" gives an empty text. Code that joins
    // the parts again must handle both.
    std::string dir;
    // The last part up to its last dot: "a.tar.gz" gives "a.tar". A name whose only dot comes
    // first, such as ".profile", has an empty stem.
    std::string stem;
};

class FilenameParts : public ::testing::TestWithParam<PartCase> {};

TEST_P(FilenameParts, Table) {
    const PartCase& c = GetParam();
    // One capture spans the three calls, so taking a name apart must log nothing whichever part is
    // asked for.
    testing_support::LogCapture capture;
    const core::String path(c.path);
    EXPECT_EQ(fs::FilenameBase(path).toStdString(), c.base) << c.path;
    EXPECT_EQ(fs::FilenameDir(path).toStdString(), c.dir) << c.path;
    EXPECT_EQ(fs::FilenameStem(path).toStdString(), c.stem) << c.path;
    EXPECT_EQ(capture.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilenameParts,
    ::testing::Values(PartCase{"", "", ".", ""}, PartCase{"a.k", "a.k", "", "a"},
                      PartCase{"dir/a.b.c", "a.b.c", "dir", "a.b"},
                      PartCase{"/home/u/a.tar.gz", "a.tar.gz", "/home/u", "a.tar"},
                      PartCase{"/home/u/.profile", ".profile", "/home/u", ""},
                      PartCase{"/home/u/README", "README", "/home/u", "README"},
                      PartCase{"dir/sub/", ".", "dir/sub", ""}, PartCase{"X:/proj/a.k", "a.k", "X:/proj", "a"},
                      PartCase{"/home/\xC3\xBC/na\xC3\xAFve.k", "na\xC3\xAFve.k", "/home/\xC3\xBC", "na\xC3\xAFve"}),
    testing_support::NameBy(&PartCase::path));

// --- the file system ---

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : m_name(name) {
        // The old value is copied before the change, because setenv or unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name)) m_old = old;
        // An empty string still sets the variable, to an empty value; only nullopt removes it. The
        // final 1 makes setenv replace a value that is already there.
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Objects for the same name may be nested, since locals are destroyed in reverse order and
    // each puts back what it found. In the WithoutHome test HOME goes from "home" to unset, then
    // to the fixture's folder, then to its first value.
    ~ScopedVariable() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // A copy would restore the variable a second time, perhaps after another object had set it.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* m_name;
    // Empty when the variable did not exist, which differs from a variable holding an empty text.
    std::optional<std::string> m_old;
};

using TempFolder = testing_support::TempDir;

// Moves into a folder for the life of the object.
class ScopedCurrentDirectory {
public:
    // The old directory is read in the initialiser list, before the body moves away. If the move
    // throws, no object exists and the directory is unchanged, so there is nothing to undo.
    explicit ScopedCurrentDirectory(const std::string& folder) : m_old(bfs::current_path()) {
        bfs::current_path(folder);
    }
    // The old folder must still exist at this point: current_path throws on failure, and an
    // exception leaving a destructor ends the process.
    ~ScopedCurrentDirectory() { bfs::current_path(m_old); }
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

private:
    // An absolute name, so the way back does not depend on where the process is then.
    bfs::path m_old;
};

// Builds the text expected in the log for an errno value. ENOENT, which is 2 on Linux, gives:
// Filesystem exception: #2 "No such file or directory". The wording is taken from strerror so that
// it follows the C library in use.
std::string filesystemMessage(int error) {
    return "Filesystem exception: #" + std::to_string(error) + " \"" + std::strerror(error) + "\"";
}

TEST(NormalizeFile, ResolvesDotsLinksAndRelativeNames) {
    TempFolder temp;
    // Compared below with fully resolved names, so the temporary folder's own path must contain no
    // links.
    const std::string target = temp.make("a/b");
    // The link stands beside "a" and points to it, so "link/b" and "a/b" are one folder with two
    // names.
    bfs::create_directory_symlink(temp.path() + "/a", temp.path() + "/link");
    testing_support::LogCapture capture;

    EXPECT_EQ(fs::NormalizeFile(core::String(temp.path() + "/a/./b/../b")).toStdString(), target);
    EXPECT_EQ(fs::NormalizeFile(core::String(temp.path() + "/link/b/")).toStdString(), target);
    {
        // The relative name is resolved against the directory of the process. The block limits the
        // move, and its end takes the process back out before the temporary folder is removed.
        ScopedCurrentDirectory inside(temp.path());
        EXPECT_EQ(fs::NormalizeFile(core::String("link/b")).toStdString(), target);
        EXPECT_EQ(fs::CurrentDirectory().toStdString(), temp.path());
    }
    EXPECT_EQ(capture.count(), 0u);
}

TEST(NormalizeFile, MissingFileIsReturnedUnchangedAndLogged) {
    TempFolder temp;
    testing_support::LocatedLogCapture capture;
    // "nothing" does not exist, so resolving fails with ENOENT. The "nothing/.." in the middle
    // shows that the name returned has not been tidied as text either.
    const core::String missing(temp.path() + "/nothing/../here.k");
    EXPECT_EQ(fs::NormalizeFile(missing), missing);

    const std::vector<testing_support::CapturedLine> lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    // A missing file is logged at the verbose level, unlike the error level that FilenameAbsolute
    // uses for a climb past the root.
    EXPECT_EQ(lines[0].level, uint32_t(core::Log::VERBOSE));
    EXPECT_EQ(lines[0].text,
              testing_support::engineLocation("src/support/impl/file_utils_boost", "fs::impl_boost::NormalizeFile") +
                  filesystemMessage(ENOENT));
}

TEST(CurrentDirectory, IsTheProcessWorkingDirectory) {
    char buffer[4096];
    // getcwd returns null when the name does not fit or cannot be read. The test must stop then,
    // since the buffer would hold no usable text.
    ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
    EXPECT_EQ(fs::CurrentDirectory().toStdString(), std::string(buffer));
}

TEST(CurrentDirectory, FailureReachesTheCaller) {
    TempFolder temp;
    const std::string doomed = temp.make("doomed");
    // Declared after temp and so destroyed before it: the process leaves the folder before the
    // tree around it is cleared away.
    ScopedCurrentDirectory inside(doomed);
    // The process has to be inside the folder before it is removed. Linux permits removing an
    // empty working directory, and asking for its name then fails. If the removal failed, the
    // exception expected below would have no cause.
    ASSERT_EQ(::rmdir(doomed.c_str()), 0);
    testing_support::LogCapture capture;
    // Unlike NormalizeFile, which logs a failure and returns its argument, this function has no
    // name to fall back on. The caller gets the exception, and nothing is logged.
    EXPECT_THROW(fs::CurrentDirectory(), bfs::filesystem_error);
    EXPECT_EQ(capture.count(), 0u);
}

TEST(LogFilesystemError, WritesCodeAndTextAtVerboseWithTheGivenLocation) {
    testing_support::LocatedLogCapture capture;
    // The system category makes the error code an errno value, so its message agrees with
    // strerror. The 12 plays no part in the expected text, which is built from the file and
    // function names.
    fs::impl_boost::LogFilesystemError(core::SourceInfo("src/somewhere", 12, "ns::caller"),
                                       boost::system::error_code(EACCES, boost::system::system_category()));
    const std::vector<testing_support::CapturedLine> lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, uint32_t(core::Log::VERBOSE));
    EXPECT_EQ(lines[0].text,
              testing_support::engineLocation("src/somewhere", "ns::caller") + filesystemMessage(EACCES));
}

// --- path text conversions ---

TEST(PathConversions, Utf8RoundTripsThroughTheWideForm) {
    // Has to come before the first bfs::path made from wide text, because Boost.Filesystem
    // converts such text with its path locale while constructing the path.
    fs::impl_boost::InitPathCodecvt();
    // Contains characters of one, two, three and four UTF-8 bytes, so each encoded length is tried
    // in both directions.
    const std::string utf8 = "/home/\xC3\xBC/na\xC3\xAFve \xE2\x82\xAC\xF0\x9D\x84\x9E.k";
    // The last special character lies above U+FFFF. It is a single wchar_t here because that type
    // has 32 bits on Linux; with 16 bits it would take two.
    const std::wstring wide = L"/home/\u00FC/na\u00EFve \u20AC\U0001D11E.k";
    EXPECT_EQ(fs::impl_boost::Utf8ToWide(utf8), wide);
    EXPECT_EQ(fs::impl_boost::WideToUtf8(wide), utf8);
    EXPECT_EQ(fs::impl_boost::Utf8ToWide(""), L"");
    EXPECT_EQ(fs::impl_boost::WideToUtf8(L""), "");
    // Paths built from wide texts come out as UTF-8, and a path's text is its UTF-8 name.
    EXPECT_EQ(bfs::path(wide).string(), utf8);
    EXPECT_EQ(fs::impl_boost::PathToUtf8(bfs::path(utf8)), utf8);
    EXPECT_EQ(fs::impl_boost::PathToUtf8(bfs::path()), "");
}

// --- special folders ---

TEST(SpecialFolder, IdsWithoutAFolderHereAreInvalid) {
    testing_support::LogCapture capture;
    // The small numbers are gaps among the ids and the large ones lie beyond them, up to the
    // largest uint32_t. An unknown id must give the marker text, with neither an exception nor a
    // log line.
    for (uint32_t id : {7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 18u, 1000u, 0xFFFFFFFFu})
        EXPECT_EQ(fs::SpecialFolder(id).toStdString(), "<invalid>") << id;
    EXPECT_EQ(capture.count(), 0u);
}

// A home folder with the usual layout, and no XDG variables from the machine running the tests.
class SpecialFolderHome : public ::testing::Test {
protected:
    // Initialisers run in the order of declaration, so m_temp exists by the time its path is used
    // for HOME. Removing the XDG variables makes each test start from the defaults; a test sets
    // those it needs with its own ScopedVariable.
    SpecialFolderHome()
        : m_home("HOME", m_temp.path() + "/home"),
          m_configHome("XDG_CONFIG_HOME", std::nullopt),
          m_dataHome("XDG_DATA_HOME", std::nullopt),
          m_dataDirs("XDG_DATA_DIRS", std::nullopt),
          m_documents("XDG_DOCUMENTS_DIR", std::nullopt),
          m_music("XDG_MUSIC_DIR", std::nullopt),
          m_videos("XDG_VIDEOS_DIR", std::nullopt),
          m_pictures("XDG_PICTURES_DIR", std::nullopt),
          m_desktop("XDG_DESKTOP_DIR", std::nullopt),
          m_public("XDG_PUBLICSHARE_DIR", std::nullopt) {
        for (const char* folder : {"home/.config", "home/.local/share/fonts", "home/Desktop"}) m_temp.make(folder);
    }

    std::string home() const { return m_temp.path() + "/home"; }
    // The folder must exist already, as the stream does not create it. The stream is a temporary
    // that closes at the end of the statement, so the text is on disk before SpecialFolder reads
    // it.
    void writeUserDirs(const std::string& folder, const std::string& text) const {
        std::ofstream(folder + "/user-dirs.dirs") << text;
    }

    // Must stay the first member: the variables below use its path when they are built, and they
    // are restored before the folder is deleted.
    TempFolder m_temp;
    ScopedVariable m_home, m_configHome, m_dataHome, m_dataDirs, m_documents, m_music, m_videos, m_pictures, m_desktop,
        m_public;
};

TEST_F(SpecialFolderHome, DefaultsUnderHome) {
    testing_support::LogCapture capture;
    // With no user-dirs.dirs file and no variables, documents, music, videos, pictures and the
    // public folder fall back to the home folder itself. Only the desktop has a default of its own
    // below it.
    const struct {
        uint32_t id;
        std::string folder;
    } expected[] = {
        {fs::impl_boost::AppData, home() + "/.config"},
        {fs::impl_boost::Documents, home()},
        {fs::impl_boost::Music, home()},
        {fs::impl_boost::Videos, home()},
        {fs::impl_boost::Pictures, home()},
        {fs::impl_boost::Desktop, home() + "/Desktop"},
        {fs::impl_boost::Fonts, home() + "/.local/share/fonts"},
        {fs::impl_boost::Profile, home()},
        {fs::impl_boost::Public, home()},
    };
    for (const auto& row : expected) EXPECT_EQ(fs::SpecialFolder(row.id).toStdString(), row.folder) << row.id;
    EXPECT_EQ(capture.count(), 0u);
}

TEST_F(SpecialFolderHome, UserDirsFileThenEnvironment) {
    const std::string tunes = m_temp.make("home/Tunes");
    const std::string shots = m_temp.make("shots");
    const std::string films = m_temp.make("films");
    const std::string shared = m_temp.make("home/Shared Stuff");
    // Leading spaces are accepted, "$HOME" is expanded, and a backslash before a space is dropped,
    // which gives "Shared Stuff". The documents entry is neither absolute nor based on "$HOME",
    // and the desktop entry lacks its closing quote, so both must count as absent.
    writeUserDirs(home() + "/.config",
                  "# written by xdg-user-dirs-update\n"
                  "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n"
                  "  XDG_PICTURES_DIR=\"" +
                      shots +
                      "\"\n"
                      "XDG_PUBLICSHARE_DIR=\"$HOME/Shared\\ Stuff\"\n"
                      "XDG_DOCUMENTS_DIR=\"relative/docs\"\n"
                      "XDG_DESKTOP_DIR=\"$HOME/unterminated\n");
    // The file has no entry for videos, so here the environment variable decides.
    ScopedVariable videos("XDG_VIDEOS_DIR", films);
    ScopedVariable pictures("XDG_PICTURES_DIR", films);  // the file's entry wins

    EXPECT_EQ(fs::SpecialFolder(fs::impl_boost::Music).toStdString(), tunes);
    EXPECT_EQ(fs::SpecialFolder(fs::impl_boost::Pictures).toStdString(), shots);
    EXPECT_EQ(fs::SpecialFolder(fs::impl_boost::Public).toStdString(), shared);
    EXPECT_EQ(fs::SpecialFolder(fs::impl_boost::Videos).toStdString(), films);
    // Entries of another form are ignored.
    EXPECT_EQ(fs::SpecialFolder(fs::impl_boost::Documents).toStdString(), home());
    // An ignored entry leads to the normal default for that folder: the desktop goes back to
    // "Desktop" under home, while documents above go back to home itself.
    EXPECT_EQ(fs::SpecialFolder(fs::impl_boost::Desktop).toStdString(), home() + "/Desktop");
}

TEST_F(SpecialFolderHome, BaseDirectoryVariables) {
    const std::string config = m_temp.make("cfg");
    const std::string data = m_temp.make("data/fonts");
    const std::string music = m_temp.make("cfg-music");
    const std::string system = m_temp.make("sys/share");
    // Written to the new configuration folder and not to "home/.config", so the music folder is
    // found only if XDG_CONFIG_HOME also decides where the file is looked for.
    writeUserDirs(config, "XDG_MUSIC_DIR=\"" + music + "\"\n");
    ScopedVariable configHome("XDG_CONFIG_HOME", config);
    // Names the parent folder; "fonts" is added to it for the result.
    ScopedVariable dataHome("XDG_DATA_HOME", m_temp.path() + "/data");
    // The first entry of the colon-separated list is used. Its trailing slash must be gone from
    // the result, which is compared with the plain folder name.
    ScopedVariable dataDirs("XDG_DATA_DIRS", system + "/:/usr/share");

    EXPECT_EQ(fs::SpecialFolder(fs::impl_boost::AppData).toStdString(), config);
    EXPECT_EQ(fs::SpecialFolder(fs::impl_boost::Music).toStdString(), music);  // user-dirs.dirs from there
    EXPECT_EQ(fs::SpecialFolder(fs::impl_boost::Fonts).toStdString(), data);
    EXPECT_EQ(fs::SpecialFolder(fs::impl_boost::CommonAppData).toStdString(), system);
}

TEST_F(SpecialFolderHome, RelativeVariablesAreIgnored) {
    ScopedVariable configHome("XDG_CONFIG_HOME", "cfg");
    ScopedVariable videos("XDG_VIDEOS_DIR", "films");
    // The first entry is relative. The result is the built-in default and not the second entry,
    // although that one is absolute.
    ScopedVariable dataDirs("XDG_DATA_DIRS", "share:/usr/share");
    testing_support::LogCapture capture;
    EXPECT_EQ(fs::SpecialFolder(fs::impl_boost::AppData).toStdString(), home() + "/.config");
    EXPECT_EQ(fs::SpecialFolder(fs::impl_boost::Videos).toStdString(), home());
    // The default system data folder, normalised when it exists.
    const std::string fallback =
        bfs::exists("/usr/local/share") ? bfs::canonical("/usr/local/share").string() : std::string("/usr/local/share");
    EXPECT_EQ(fs::SpecialFolder(fs::impl_boost::CommonAppData).toStdString(), fallback);
}

TEST_F(SpecialFolderHome, MissingFolderIsReturnedAsNamed) {
    // Leaves the default desktop name pointing at nothing, so resolving it fails. The name must
    // still be returned, since a caller may want to create the folder.
    bfs::remove(home() + "/Desktop");
    testing_support::LogCapture capture;
    EXPECT_EQ(fs::SpecialFolder(fs::impl_boost::Desktop).toStdString(), home() + "/Desktop");
    // Exactly one line is expected, and this capture's texts carry no source location.
    EXPECT_THAT(capture.texts(), ElementsAre(filesystemMessage(ENOENT)));
}

TEST_F(SpecialFolderHome, WithoutHome) {
    const std::string config = m_temp.make("cfg");
    // Hides the HOME that the fixture has set. The fixture has also removed XDG_DATA_HOME, so the
    // fonts folder has no other starting point and is invalid too.
    ScopedVariable noHome("HOME", std::nullopt);
    ScopedVariable configHome("XDG_CONFIG_HOME", config);
    testing_support::LogCapture capture;
    for (uint32_t id : {fs::impl_boost::Profile, fs::impl_boost::Documents, fs::impl_boost::Desktop,
                        fs::impl_boost::Public, fs::impl_boost::Fonts})
        EXPECT_EQ(fs::SpecialFolder(id).toStdString(), "<invalid>") << id;
    EXPECT_EQ(fs::SpecialFolder(fs::impl_boost::AppData).toStdString(), config);  // needs no home
    // A relative HOME counts as no home at all; it is not resolved against the current directory.
    ScopedVariable relativeHome("HOME", "home");
    EXPECT_EQ(fs::SpecialFolder(fs::impl_boost::Profile).toStdString(), "<invalid>");
    // Covers all the calls above: a missing home is reported by the returned marker alone.
    EXPECT_EQ(capture.count(), 0u);
}

}  // namespace
