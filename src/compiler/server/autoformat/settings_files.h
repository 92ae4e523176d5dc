// The settings chain of a document: ".kestro_format.json" files in its folder and every folder
// above it (the one in the user's home folder standing in for the root's), and the editor's
// formatting options as two layers of their own (its flags at the project folder, its indentation
// on top). Parsed files are cached for the process and read again when they change.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "core/string.h"
#include "compiler/server/autoformat/settings.h"

namespace support::JSON::LSP {
struct FormattingOptions;
}

namespace compiler {

// What the chain depends on besides the files: the server's project folder (none before a
// project root is known), the home folder whose file replaces the root's (empty when it cannot
// be determined), and where the user is told about a settings file that cannot be read.
struct FormatSettingsSources {
    std::optional<std::filesystem::path> projectFolder;
    std::filesystem::path homeFolder;
    std::function<void(const core::String& message)> showError;
    // A layer beneath every settings file (the home folder's included), which stands in for the
    // defaults where no file sets a key: the document's own indentation, when a command formats
    // files without the editor's options. None for a formatting request.
    support::Autoformat::SettingsLayer::Ptr base;
};

// The current user's home folder, looked up once per process; empty when there is none.
const std::filesystem::path& userHomeFolder();

// The chain for the document at `documentPath` (UTF-8): the chain of its folder, with the
// editor's indentation layer on top when `options` are given; never empty (a chain without
// any layer is one empty layer).
support::Autoformat::SettingsLayer::Ptr loadFormatSettings(const FormatSettingsSources& sources,
                                                           const support::JSON::LSP::FormattingOptions* options,
                                                           const std::string& documentPath);

// The chain of the settings files in `folder` and above it, with the editor's flags as a layer
// at the project folder; empty when nothing contributes a layer.
support::Autoformat::SettingsLayer::Ptr loadProjectFormatSettings(const FormatSettingsSources& sources,
                                                                  const support::JSON::LSP::FormattingOptions* options,
                                                                  const std::filesystem::path& folder);

// The name of the settings file looked for in every folder.
inline constexpr const char* kFormatSettingsFileName = ".kestro_format.json";

}  // namespace compiler
