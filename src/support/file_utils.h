// File-name utilities: joining, relating and normalising file names as text, and the questions
// that need the file system (current directory, name parts, canonical names, special folders).
//
// Names are UTF-8 texts that may be POSIX paths ("/home/u/proj"), Windows paths with a drive and
// backslashes ("X:\proj"), or URI-style names with a scheme ("file:///X:/proj/a.k").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/string.h"

namespace boost {
namespace filesystem {
class path;
}
namespace system {
class error_code;
}
}  // namespace boost

namespace core {
struct SourceInfo;
}

namespace fs {

// --- pure text: these never touch the disk ---

// Cuts a name into its scheme (up to and including "://", e.g. "file://"), its drive (up to and
// including the next ":", e.g. "X:" or "/X:") and the rest, which is returned. A ":" inside a later
// element of a POSIX name ("/home/u/a:b") is part of that name, not a drive.
core::String SplitPathPrefix(const core::String& path, core::String& scheme, core::String& drive);

// Whether two schemes or drives are the same without regard to case; "file://" counts as none.
bool PrefixesEqual(const core::String& a, const core::String& b);

// The path made absolute against the base (unless it is absolute already or names another scheme
// or drive), with backslashes turned into "/" and "." and ".." elements resolved. A ".." that would
// climb above the root is logged as an error and the slash-converted path is returned as it is.
core::String FilenameAbsolute(const core::String& path, const core::String& base);

// The path relative to the base directory ("." for the base itself), or the slash-converted path
// when the two cannot be related (other scheme or drive, one absolute and one not).
core::String FilenameRelative(const core::String& path, const core::String& base);

// Whether `path` is `folder` or lies below it, comparing whole elements ("/w/app2" is not inside
// "/w/app"); empty elements (doubled or trailing "/") are ignored. Both are expected in the same
// canonical form: no element is resolved here.
bool IsPathInsideFolder(const std::string& path, const std::string& folder);

// Whether every "/"-separated element of `text` is a name of its own: none empty, ".", "..", and
// no zero byte (which the system's calls take for the end of a name). False for an empty text.
bool ElementsArePlain(std::string_view text);

namespace impl_boost {

// --- conversions between UTF-8 texts and file-system paths ---

// Makes UTF-8 the conversion between narrow and wide path texts; called once at start-up,
// before any other thread exists.
void InitPathCodecvt();
// UTF-8 to the wide form of path texts (UTF-32 here, as wchar_t is) and back; empty gives empty.
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
// A path's native text, as UTF-8.
std::string PathToUtf8(const boost::filesystem::path& path);

// Logs a caught file-system error at VERBOSE with the given location in our code.
void LogFilesystemError(const core::SourceInfo& where, const boost::system::error_code& error);

// --- questions to the file system ---

// The current working directory; a failure of the system call is thrown to the caller.
core::String CurrentDirectory();
// The last element of the path ("." when it ends in a separator); empty for an empty path.
core::String FilenameBase(const core::String& path);
// The path without its last element (empty for a bare file name); "." for an empty path.
core::String FilenameDir(const core::String& path);
// The last element cut before its last "." (a.tar.gz gives a.tar, .profile gives the empty text).
core::String FilenameStem(const core::String& path);
// The canonical absolute name of an existing file (links, "." and ".." resolved); the path
// unchanged when that fails.
core::String NormalizeFile(const core::String& path);

// Ids of the special folders.
enum SpecialFolderId : uint32_t {
    AppData = 0,
    Documents = 1,
    Music = 2,
    Videos = 3,
    Pictures = 4,
    Desktop = 5,
    CommonAppData = 6,
    CommonDocuments = 7,
    CommonMusic = 8,
    CommonVideos = 9,
    CommonPictures = 10,
    CommonDesktop = 11,
    SystemRoot = 12,
    ProgramFiles64 = 13,
    ProgramFiles = 14,
    Fonts = 15,
    Profile = 16,
    Public = 17,
};
// The folder of that id, normalised; "<invalid>" for an unknown id, an id that has no folder on
// this system, or when the folder cannot be found.
core::String SpecialFolder(uint32_t id);

}  // namespace impl_boost

using impl_boost::CurrentDirectory;
using impl_boost::FilenameBase;
using impl_boost::FilenameDir;
using impl_boost::FilenameStem;
using impl_boost::NormalizeFile;
using impl_boost::SpecialFolder;

}  // namespace fs
