// The formatter of a document that the language server holds: its tokens, settings sources and
// text come from the server through the providers' context (the formatter itself sees no server).
#include "compiler/server/provider/formatter_server.h"

#include <filesystem>
#include <utility>

#include "compiler/server/analysis/analysis.h"
#include "compiler/server/messaging.h"
#include "compiler/server/provider/context.h"

namespace compiler::provider {

std::unique_ptr<Formatter> documentFormatter(Context& context, std::string path,
                                             support::Autoformat::SettingsLayer::Ptr base) {
    FormatSettingsSources sources;
    // Before any project root is known no folder is the project folder, so the editor's flags
    // make no layer.
    if (!context.project().projectRootText().empty()) sources.projectFolder = std::filesystem::path(context.project().projectRootText());
    sources.homeFolder = userHomeFolder();
    sources.showError = [](const core::String& message) {
        messages::showMessage(message, messages::MessageError);
    };
    sources.base = std::move(base);
    return Formatter::create([&context](const std::string& documentPath) { return context.project().analysis().findFile(documentPath); },
                             Formatter::settingsFiles(std::move(sources)), std::move(path));
}

}  // namespace compiler::provider
