// The pieces of Markdown that hover texts are made of: documentation comments of project items,
// the first paragraph of a library item's documentation with its roles turned into engine-help
// links, links to classes, types and declarations, and the disarming of project text. A hover
// must never carry a link that runs an editor command unless the type library wrote it, so every
// text that comes from the project's files (comments, constant values, file names) goes through
// escapeProjectText before it reaches a hover.
#pragma once

#include <string>

#include "compiler/object_model/items.h"
#include "compiler/token.h"

namespace compiler {

// What a hover text needs of the server that shows it (the tests give fixed answers).
class HoverContext {
public:
    virtual ~HoverContext() = default;
    // The URI under which the editor opens `path`; "stdlib.k" names the standard library text
    // beside the server.
    virtual std::string uriOf(const std::string& path) const = 0;
    // The folder that the relative paths of included files start from.
    virtual std::string projectFolder() const = 0;
};

// The joiner of a hover's parts: an empty line between neighbours.
inline constexpr const char* kHoverPartSeparator = "\n\n";

// The comment that ends the line directly above the declaration's line, as Markdown ready to
// show: a run of `//` or `///` lines that stand at one column, or one block comment with its
// indentation cut, its markers removed and its line breaks (LF or CR LF) made LF. Inline command
// links are disarmed and the text is escaped (escapeProjectText). Empty when there is none.
std::string documentationComment(const TokenPtr& declaration);

// The text up to its first empty line ("\n\n"); the whole text when it has none.
std::string firstParagraph(const std::string& text);

// Turns every `:k:role:`label <target>`` of a library text into an engine-help link: a bare type
// name opens that type's help, "type.member" or "type::member" that member's section.
std::string convertDocRoles(const std::string& text);

// One comment line with its inline links to "command:" URIs reduced to their labels and its
// reference definitions of such URIs pointed at "#".
std::string stripCommandLinks(const std::string& line);

// Project text made inert for Markdown: "&" and "<" become entities (no HTML, autolinks, pointy
// link targets or character references), and a zero-width space goes before the colon of every
// "command:" or "command\:" in any letter case, so no link can name a command URI. A code span
// that opens and closes on one line keeps its "&" and "<" as written (an entity would show in it
// as written), unless the line holds a "|" (a table cell may end inside the span) or opens a
// "~~~" fence; a span whose end lies on a later line leaves the rest of its paragraph escaped.
// The zero-width space goes into code spans too.
std::string escapeProjectText(const std::string& text);

// A URI as a Markdown link target: in angle brackets, with "<", ">", backslashes and line breaks
// percent-encoded, so a path with blanks or parentheses stays one link and cannot end it early.
std::string linkTarget(const std::string& uri);

// A link to the class's declaration labelled `label` (the class's name when empty); an engine
// class adds a "docs" link to its help. Only the label when the class has no declaration token.
std::string classLink(const HoverContext& context, const object_model::Class<object_model::Compiler>* target,
                      const std::string& label);
// classLink of the type's class, labelled with the type's display name.
std::string typeLink(const HoverContext& context, const object_model::Type<object_model::Compiler>* type);
// "[Source](…)" to the declaration's line, and column for a token of a project file. Empty
// without a declaration token or one that belongs to no file.
std::string sourceLink(const HoverContext& context, const TokenPtr& declaration);

}  // namespace compiler
