// The declaration of the engine class `email`: a message that a script puts together (recipients,
// subject, body in plain text or HTML, named file attachments) and hands on with `open`; the
// outcome comes back as one of three events of the class. Scripts make their own messages, so the
// runner adds the generated constructors and destructor. Besides the body format and the two
// attachment names nothing carries a text, the class included.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr auto value = int32Constant;

constexpr PropertyDecl kEmailProperties[] = {
    {.name = "state", .type = "int32", .offset = 272},
    {.name = "format", .type = "int32", .offset = 276,
     .documentation = "Whether the :k:prop:`body<email.body>` is plain text (:k:const:`plain_text<email::plain_text>`, "
                      "the default) or HTML (:k:const:`html<email::html>`).\n\n"
                      "The body is passed across verbatim to the receiving application, which may strip HTML tags: "
                      "how much markup is supported is up to it."},
    {.name = "subject", .type = "string", .offset = 280},
    {.name = "body", .type = "string", .offset = 296},
    {.name = "to_addresses", .type = "list", .offset = 312},
    {.name = "cc_addresses", .type = "list", .offset = 328},
    {.name = "bcc_addresses", .type = "list", .offset = 344},
};

// The states of a message, then the body formats; each format shares its value with a state.
constexpr ConstantDecl kEmailConstants[] = {
    value("unknown", 0), value("open", 2), value("closed", 1), value("error", 3),
    value("plain_text", 0), value("html", 1),
};

constexpr MethodDecl kEmailMethods[] = {
    {.name = "open", .result = "bool"},
    {.name = "close", .result = "void"},
    {.name = "add_attachment", .result = "void",
     .arguments = {{"string", "name",
                    "A unique name that identifies the attachment; it is also the name that the attachment carries "
                    "in the message."},
                   {"string", "filename"},
                   {"string", "mime_type"}}},
    {.name = "remove_attachment", .result = "void",
     .arguments = {{"string", "name", "The unique name given when the attachment was added."}}},
    {.name = "clear_attachments", .result = "void"},
};

// One slot each, from the end of the stobj table.
constexpr MethodDecl kEmailEvents[] = {
    {.name = "on_complete", .result = "void", .vTableOffset = 32},
    {.name = "on_cancel", .result = "void", .vTableOffset = 40},
    {.name = "on_error", .result = "void", .arguments = {{"string", "message"}}, .vTableOffset = 48},
};

constexpr TypeDecl kEmail{
    .name = "email",
    .size = 368,
    .alignment = 8,
    .tail = 368,
    .vTableTail = 56,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kEmailProperties,
    .constants = kEmailConstants,
    .methods = kEmailMethods,
    .events = kEmailEvents,
};

}  // namespace

constexpr std::span<const TypeDecl> units::email{&kEmail, 1};

}  // namespace type_library
