// The formatter of a document that the language server holds, made over the providers' context.
#pragma once

#include <memory>
#include <string>

#include "compiler/server/autoformat/formatter.h"
#include "compiler/server/autoformat/settings.h"

namespace compiler::provider {

class Context;

// The formatter of the document at `path`, read through `context`: the tokens of its last parse,
// and the settings files with the server's project folder, the user's home folder, and a settings
// file that cannot be read shown to the user as an error. The context outlives the formatter.
// `base` goes beneath every settings file (see FormatSettingsSources).
std::unique_ptr<Formatter> documentFormatter(Context& context, std::string path,
                                             support::Autoformat::SettingsLayer::Ptr base = nullptr);

}  // namespace compiler::provider
