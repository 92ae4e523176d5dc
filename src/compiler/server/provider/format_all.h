// The command "autoformatAll": every open document (or every file of the project) formatted as
// the editor's own formatting would, through the flow of workspace_command.h. Before the editor
// has sent formatting options, each file keeps its own indentation wherever no settings file sets
// one: what its code lines show, else the project's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/server/provider/workspace_command.h"
#include "core/string.h"
#include "compiler/server/autoformat/settings.h"

namespace compiler::provider {

// The indentation a text shows: tabs, or spaces with their step.
struct Indentation {
    support::Autoformat::Indents indents = support::Autoformat::Indents::UseTabs;
    uint32_t size = 0;  // the step of spaces; 0 for tabs
    bool operator==(const Indentation&) const = default;
};

// The indentation of a text's code lines, those whose first lexeme is code: a line in a comment or
// a string, a comment line (the " * " lines of a header) and a line that a line continuation goes
// on in tell nothing. Tabs or spaces by what most of them begin with; the step of spaces is how
// far most lines go deeper than the code line before them (among equally many, the one met
// first), so an aligned continuation never makes it narrower than the blocks are indented. None
// for a text without indented code lines.
std::optional<Indentation> ownIndentation(std::string_view text);

class FormatAll final : public WorkspaceCommand {
public:
    FormatAll(Context* context, bool openOnly);

    // The edits that format one file, made on the text the server holds for it, with the options
    // of the editor's last formatting request, or before any with the file's own indentation
    // beneath the settings files; none for a file the formatter does not know, and none with
    // `error` set for one whose settings cannot be read. Throws compiler::ParseStopped once the
    // pool's work is to stop (see Formatter::format).
    std::optional<FileEdits> formatFile(const std::string& path, core::String& error);

private:
    std::vector<FileEdits> make(const ProgressToken& token) override;
    std::optional<FileEdits> remake(const std::string& path) override;
    // The indentation of a file that shows none: the start file's, else the one most of the
    // project's files show; read once per run.
    const std::optional<Indentation>& projectIndentation();

    std::optional<std::optional<Indentation>> project;
};

}  // namespace compiler::provider
