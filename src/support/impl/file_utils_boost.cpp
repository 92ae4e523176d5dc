// The file-name questions that need the file system, through Boost.Filesystem, and the special
// folders, which on this system come from the XDG base and user directories and $HOME.
#include <algorithm>
#include <boost/filesystem.hpp>
#include <boost/filesystem/detail/utf8_codecvt_facet.hpp>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <locale>
#include <optional>
#include <string_view>

#include "core/log.h"
#include "core/log_source.h"
#include "support/file_utils.h"

namespace fs::impl_boost {
namespace {

namespace bfs = boost::filesystem;

KESTRO_LOG_SOURCE(kSource);
constexpr const char* kInvalidFolder = "<invalid>";

// The value of an environment variable that names a folder. Relative values are ignored, as the
// XDG rules ask.
std::optional<std::string> absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::string(value);
}

// The folder of a user directory (XDG_MUSIC_DIR and the like) as user-dirs.dirs under the
// configuration home defines it. Its lines read NAME="$HOME/sub" or NAME="/abs", where a
// backslash makes the next character literal; anything else is ignored.
std::optional<std::string> userDirsEntry(const std::string& configHome, const std::string& home,
                                         std::string_view name) {
    std::ifstream file(configHome + "/user-dirs.dirs");
    std::string line;
    std::optional<std::string> found;
    while (std::getline(file, line)) {
        std::string_view rest(line);
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
        if (rest.substr(0, name.size()) != name) continue;
        rest.remove_prefix(name.size());
        if (rest.substr(0, 2) != "=\"") continue;
        rest.remove_prefix(2);
        std::string value;
        bool closed = false;
        for (size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == '\\' && i + 1 < rest.size()) {
                value += rest[++i];
            } else if (rest[i] == '"') {
                closed = true;
                break;
            } else {
                value += rest[i];
            }
        }
        if (!closed) continue;
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
            found = home + value.substr(5);
        } else if (!value.empty() && value.front() == '/') {
            found = value;
        }
        // Later lines win, as when the file is read by a shell.
    }
    return found;
}

// Where each special folder comes from on this system.
enum class FolderSource : uint8_t {
    None,        // no counterpart here
    Home,        // $HOME itself
    BaseDir,     // an XDG base directory variable, else $HOME/<fallback>; then <leaf> inside it
    UserDir,     // an XDG user directory (user-dirs.dirs, then the environment), else $HOME/<fallback>
    SystemData,  // the first of the XDG system data directories, else <fallback>
};

struct FolderRule {
    FolderSource source;
    const char* variable;
    const char* fallback;
    const char* leaf;
};

// Indexed by the special folder id.
constexpr FolderRule kFolderRules[] = {
    {FolderSource::BaseDir, "XDG_CONFIG_HOME", ".config", ""},            // application data
    {FolderSource::UserDir, "XDG_DOCUMENTS_DIR", "", ""},                 // documents
    {FolderSource::UserDir, "XDG_MUSIC_DIR", "", ""},                     // music
    {FolderSource::UserDir, "XDG_VIDEOS_DIR", "", ""},                    // videos
    {FolderSource::UserDir, "XDG_PICTURES_DIR", "", ""},                  // pictures
    {FolderSource::UserDir, "XDG_DESKTOP_DIR", "Desktop", ""},            // desktop
    {FolderSource::SystemData, "XDG_DATA_DIRS", "/usr/local/share", ""},  // shared application data
    {FolderSource::None, "", "", ""},                                     // shared documents
    {FolderSource::None, "", "", ""},                                     // shared music
    {FolderSource::None, "", "", ""},                                     // shared videos
    {FolderSource::None, "", "", ""},                                     // shared pictures
    {FolderSource::None, "", "", ""},                                     // shared desktop
    {FolderSource::None, "", "", ""},                                     // the system's own folder
    {FolderSource::None, "", "", ""},                                     // 64-bit program files
    {FolderSource::None, "", "", ""},                                     // program files
    {FolderSource::BaseDir, "XDG_DATA_HOME", ".local/share", "/fonts"},   // fonts
    {FolderSource::Home, "", "", ""},                                     // the user's profile
    {FolderSource::UserDir, "XDG_PUBLICSHARE_DIR", "", ""},               // public
};

std::string withFallback(const std::string& home, const char* fallback) {
    return fallback[0] == '\0' ? home : home + "/" + fallback;
}

// The folder of a rule, or nothing when the system has no such folder or it cannot be found.
std::optional<std::string> folderOf(const FolderRule& rule) {
    if (rule.source == FolderSource::None) return std::nullopt;
    if (rule.source == FolderSource::SystemData) {
        const char* list = std::getenv(rule.variable);
        if (list != nullptr) {
            const std::string_view first = std::string_view(list).substr(0, std::string_view(list).find(':'));
            if (!first.empty() && first.front() == '/') return std::string(first);
        }
        return std::string(rule.fallback);
    }

    const std::optional<std::string> home = absoluteVariable("HOME");
    if (rule.source == FolderSource::BaseDir) {
        if (std::optional<std::string> folder = absoluteVariable(rule.variable)) return *folder + rule.leaf;
        if (!home) return std::nullopt;
        return withFallback(*home, rule.fallback) + rule.leaf;
    }
    if (!home) return std::nullopt;
    if (rule.source == FolderSource::Home) return home;

    const std::string configHome = absoluteVariable("XDG_CONFIG_HOME").value_or(*home + "/.config");
    if (std::optional<std::string> folder = userDirsEntry(configHome, *home, rule.variable)) return folder;
    if (std::optional<std::string> folder = absoluteVariable(rule.variable)) return folder;
    return withFallback(*home, rule.fallback);
}

}  // namespace

void InitPathCodecvt() {
    const std::locale withUtf8(std::locale(), new bfs::detail::utf8_codecvt_facet);
    bfs::path::imbue(withUtf8);
}

std::wstring Utf8ToWide(const std::string& text) {
    std::wstring wide;
    if (!text.empty()) bfs::path_traits::convert(text.data(), text.data() + text.size(), wide, bfs::path::codecvt());
    return wide;
}

std::string WideToUtf8(const std::wstring& text) {
    std::string narrow;
    if (!text.empty()) bfs::path_traits::convert(text.data(), text.data() + text.size(), narrow, bfs::path::codecvt());
    return narrow;
}

// Native path texts here are the bytes the system call takes, which this program keeps in UTF-8.
std::string PathToUtf8(const bfs::path& path) { return path.native(); }

void LogFilesystemError(const core::SourceInfo& where, const boost::system::error_code& error) {
    core::logMessage(
        core::Log::ENGINE, core::Log::VERBOSE, where, core::SourceInfo(),
        core::String("Filesystem exception: #%1 \"%2\"").arg(int32_t(error.value())).arg(error.message()).toString(),
        false);
}

core::String CurrentDirectory() { return core::String(PathToUtf8(bfs::current_path())); }

core::String FilenameBase(const core::String& path) {
    if (path.isEmpty()) return core::String();
    try {
        return core::String(PathToUtf8(bfs::path(path.toStdString()).filename()));
    } catch (const boost::system::system_error& error) {
        LogFilesystemError(core::SourceInfo(kSource, __LINE__, "fs::impl_boost::FilenameBase"), error.code());
        return core::String();
    }
}

core::String FilenameDir(const core::String& path) {
    if (path.isEmpty()) return core::String(".");
    try {
        return core::String(PathToUtf8(bfs::path(path.toStdString()).parent_path()));
    } catch (const boost::system::system_error& error) {
        LogFilesystemError(core::SourceInfo(kSource, __LINE__, "fs::impl_boost::FilenameDir"), error.code());
        return core::String();
    }
}

core::String FilenameStem(const core::String& path) {
    const core::String name = FilenameBase(path);
    const size_t dot = name.toStdString().rfind('.');
    return dot == std::string::npos ? name : name.left(uint32_t(dot));
}

core::String NormalizeFile(const core::String& path) {
    try {
        return core::String(PathToUtf8(bfs::canonical(bfs::path(path.toStdString()))));
    } catch (const boost::system::system_error& error) {
        LogFilesystemError(core::SourceInfo(kSource, __LINE__, "fs::impl_boost::NormalizeFile"), error.code());
        return path;
    }
}

core::String SpecialFolder(uint32_t id) {
    if (id >= std::size(kFolderRules)) return core::String(kInvalidFolder);
    const std::optional<std::string> folder = folderOf(kFolderRules[id]);
    if (!folder) return core::String(kInvalidFolder);
    return NormalizeFile(core::String(*folder));
}

}  // namespace fs::impl_boost
