// Loading the settings chain of a document from its settings files and the editor's options.
#include "compiler/server/autoformat/settings_files.h"

#include <fstream>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "core/data.h"
#include "core/var.h"
#include "objects/parse_json.h"
#include "compiler/server/autoformat/settings_json.h"
#include "support/file_utils.h"
#include "support/json/lsp_formatting.h"

namespace compiler {

namespace {

using support::Autoformat::Amount;
using support::Autoformat::Indents;
using support::Autoformat::SettingsLayer;
namespace JSON = support::JSON;

// A parsed settings file, with what identified the file's version when it was read. The time is
// kept at the file system's full resolution and the size beside it: whole seconds alone would
// miss a change saved within the second of the previous read.
struct CachedFile {
    std::filesystem::file_time_type modified;
    uintmax_t size = 0;
    core::Var content;
};

// All formatting runs on the main thread, so the cache takes no lock.
std::unordered_map<std::string, CachedFile>& fileCache() {
    static std::unordered_map<std::string, CachedFile> cache;
    return cache;
}

core::Var jsonNull() { return core::Var(core::Var::ObjectRef()); }

// The bytes of the file, or nothing when it cannot be opened. Bytes that are no complete UTF-8
// sequence are kept as escapes, as the message reader keeps them.
std::optional<core::String> readFileText(const std::filesystem::path& path, uintmax_t size) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::nullopt;
    std::vector<char> bytes(static_cast<size_t>(size));
    stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(stream.gcount()));
    const core::Data data(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    return data.toEscapedString().cDecode();
}

void reportInvalidFile(const FormatSettingsSources& sources, const std::string& key, const JSON::InvalidValue& error) {
    if (!sources.showError) return;
    core::String encountered;
    error.value.dynamicTypeName(encountered, false);
    sources.showError(core::String("Cannot parse kestro_format file: Invalid value at %1 in %2 , expected type `%3`, "
                                   "encountered `%4` %5")
                          .arg(error.keyPath)
                          .arg(core::String(key))
                          .arg(error.expected)
                          .arg(encountered)
                          .arg(error.value.toQuotedString(false))
                          .toString());
}

// The content of the settings file `file`, from the cache while the file is unchanged; nothing
// when there is no such file or it cannot be queried or opened (that folder is then skipped).
std::optional<core::Var> settingsFileContent(const std::filesystem::path& file, const std::string& key) {
    auto& cache = fileCache();
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        cache.erase(key);
        return std::nullopt;
    }
    if (error || !std::filesystem::is_regular_file(status)) return std::nullopt;
    const auto modified = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;

    const auto cached = cache.find(key);
    if (cached != cache.end()) {
        if (cached->second.modified == modified && cached->second.size == size) return cached->second.content;
        cache.erase(cached);
    }
    const std::optional<core::String> text = readFileText(file, size);
    if (!text) return std::nullopt;
    // A syntax error is logged by the parser and leaves a null value, refused below as a record.
    core::Var content = object::parseJson(*text, jsonNull());
    cache[key] = CachedFile{modified, size, content};
    return content;
}

// The editor's flags as settings, for the layer at the project folder; null when none is given.
core::Var clientFlags(const JSON::LSP::FormattingOptions& options) {
    core::Map map;
    if (options.trimTrailingWhitespace) {
        map.set("trim_trailing_spaces_in_code", core::Var(*options.trimTrailingWhitespace));
        map.set("trim_trailing_spaces_in_comments", core::Var(*options.trimTrailingWhitespace));
    }
    if (options.insertFinalNewline || options.trimFinalNewlines) {
        const bool insert = options.insertFinalNewline.value_or(false);
        const bool trim = options.trimFinalNewlines.value_or(false);
        // Written as Amount texts; the four used are the texts of the key's own enumeration too.
        const Amount amount = insert ? (trim ? Amount::Single : Amount::AtLeastOne)
                                     : (trim ? Amount::Remove : Amount::Ignore);
        map.set("last_empty_line", JSON::toJSON(amount));
    }
    return map.isEmpty() ? core::Var() : core::Var(map);
}

// The whole path compared element by element, as the file system spells it.
bool isRootFolder(const std::filesystem::path& folder) {
    return folder.empty() || !folder.has_relative_path() || folder.parent_path() == folder;
}

}  // namespace

const std::filesystem::path& userHomeFolder() {
    static const std::filesystem::path home = [] {
        const core::String folder = fs::SpecialFolder(fs::impl_boost::Profile);
        if (folder.isEmpty() || folder == core::String("<invalid>")) return std::filesystem::path();
        return std::filesystem::path(folder.toStdString());
    }();
    return home;
}

SettingsLayer::Ptr loadProjectFormatSettings(const FormatSettingsSources& sources,
                                             const JSON::LSP::FormattingOptions* options,
                                             const std::filesystem::path& folder) {
    SettingsLayer::Ptr below;
    std::filesystem::path file;
    if (isRootFolder(folder)) {
        below = sources.base;
        if (sources.homeFolder.empty()) return below;
        file = sources.homeFolder / kFormatSettingsFileName;
    } else {
        below = loadProjectFormatSettings(sources, options, folder.parent_path());
        if (options && sources.projectFolder && folder == *sources.projectFolder) {
            const core::Var flags = clientFlags(*options);
            if (flags.isMap()) {
                below = std::make_shared<const SettingsLayer>(below, SettingsLayer::Kind::Base, "<LSP Project Settings>",
                                                              flags);
            }
        }
        file = folder / kFormatSettingsFileName;
    }
    const std::u8string utf8 = file.u8string();
    const std::string key(utf8.begin(), utf8.end());
    const std::optional<core::Var> content = settingsFileContent(file, key);
    if (!content) return below;
    try {
        return std::make_shared<const SettingsLayer>(below, SettingsLayer::Kind::Base, key, *content);
    } catch (const JSON::InvalidValue& error) {
        reportInvalidFile(sources, key, error);
        return below;
    }
}

SettingsLayer::Ptr loadFormatSettings(const FormatSettingsSources& sources, const JSON::LSP::FormattingOptions* options,
                                      const std::string& documentPath) {
    const std::filesystem::path document(std::u8string(documentPath.begin(), documentPath.end()));
    SettingsLayer::Ptr current = loadProjectFormatSettings(sources, options, document.parent_path());
    if (options) {
        core::Map indentation;
        indentation.set("indents", JSON::toJSON(options->insertSpaces ? Indents::UseSpaces : Indents::UseTabs));
        indentation.set("indent_size", core::Var(options->tabSize));
        current = std::make_shared<const SettingsLayer>(current, SettingsLayer::Kind::Base, "<LSP File Settings>",
                                                        core::Var(indentation));
    }
    if (!current) current = std::make_shared<const SettingsLayer>(nullptr, SettingsLayer::Kind::Base, std::string());
    return current;
}

}  // namespace compiler
