// The formatting engine: one pass over a document's lines that registers prioritised edits on
// its tokens (never rewriting text itself), driven by the document's settings chain, which the
// in-source "autoformat" directives change while the lines are walked.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/token.h"
#include "core/string.h"
#include "compiler/server/autoformat/format_edits.h"
#include "compiler/server/autoformat/settings.h"
#include "compiler/server/autoformat/settings_files.h"

namespace support::JSON::LSP {
struct FormattingOptions;
}

namespace compiler {

class Formatter {
public:
    // The root token of the document at a path, or empty when it is not known.
    using FindDocument = std::function<TokenPtr(const std::string& path)>;
    // The settings chain of the document at a path, given the request's options (or none).
    using LoadSettings = std::function<support::Autoformat::SettingsLayer::Ptr(
        const support::JSON::LSP::FormattingOptions* options, const std::string& path)>;

    // The settings of the files found from the document's folder upward, as `sources` say.
    static LoadSettings settingsFiles(FormatSettingsSources sources);

    // The formatter of the document at `path`, whose tokens `findDocument` gives.
    static std::unique_ptr<Formatter> create(FindDocument findDocument, LoadSettings loadSettings,
                                             std::string path);
    ~Formatter();
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;

    // Runs the pass once. False with an empty `error` for an unknown document; false with the
    // message of a directive whose settings cannot be read (the edits registered before it stay).
    // Throws compiler::ParseStopped, every thousand lines, once the pool's work is to stop (the
    // server is shutting down): nothing will read the edits.
    bool format(core::String& error, const support::JSON::LSP::FormattingOptions* options = nullptr);

    // The text edits of the pass over `documentText`, optionally only those within `range`; throws
    // compiler::ParseStopped as `format` does, every thousand edits.
    void textEdits(std::string_view documentText, const support::JSON::LSP::Range* range,
                   std::vector<support::JSON::LSP::TextEdit>& out) const;

    const EditRegistry& edits() const;

    // The amount of a `last_empty_line` value: ignore, remove, single and at_least_one map to the
    // amounts of the same names.
    static support::Autoformat::Amount lastEmptyLineAmount(support::Autoformat::SimpleAmount value);

    struct Impl;

private:
    explicit Formatter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace compiler
