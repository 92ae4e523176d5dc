// The declaration of the engine class `external_function`: a static or dynamic library used for
// external computation. A script names the library by `identifier` and hands it text (and binary)
// payloads through `process`; what the library has for the script arrives, while `poll_enabled`
// is true, through the class's events, and failures through `on_error` with the class's error
// codes. Both properties are written through the engine's setters. Scripts make its objects, so
// the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The cross-references follow a pattern: a dot joins the class to a property or method, as in
// external_function.process, and a double colon joins it to an event, as in
// external_function::on_error. A new reference should keep to it.
constexpr const char kIdentifierDoc[] =
    "Names the library to use:\n\n"
    "- a static library identifier;\n"
    "- the file path of a dynamic library (desktop platforms only). A bare base name, with or without "
    "extension, is looked for in a standard place: the application's Frameworks directory on macOS, the "
    "directory of the executable on Windows;\n"
    "- the identifier of a dynamic library already in use by another :k:class:`external_function` object "
    "(desktop platforms only);\n"
    "- the empty text, which stops using the library (a dynamic library is unloaded at its last use).\n\n"
    "Right after it is set to a non-empty text it can be tested to see whether the identifier was valid; the "
    "details of a failure arrive later, asynchronously, through "
    ":k:event:`on_error<external_function::on_error>`.";

// Both fields carry the Setter flag because an assignment has to do more than store a value: a new
// identifier takes a library into use or lets it go, and poll_enabled starts or stops the calls to
// it. Polling is on by default, so a script that wants no deliveries has to turn it off itself.
constexpr PropertyDecl kExternalFunctionProperties[] = {
    {.name = "identifier", .type = "string", .offset = 272, .flags = PropertyFlag::Setter,
     .documentation = kIdentifierDoc},
    {.name = "poll_enabled", .type = "bool", .offset = 288, .flags = PropertyFlag::Setter,
     .documentation = "While true, the engine calls the external library and delivers its result, when it is not "
                      "empty, through :k:event:`on_data<external_function::on_data>`."},
};

// The alias is called below with two arguments and with three. That works because auto deduces a
// callable object here; if uint32Constant were a plain function with a default argument, auto
// would give a pointer, which loses the default, and the two-argument calls would not compile.
constexpr auto code = uint32Constant;
// These are uint32 to agree with the code argument of on_error. Numbering starts at 1, so zero
// matches none of them.
constexpr ConstantDecl kExternalFunctionConstants[] = {
    code("error_code_not_specified", 1,
         "Error code: :k:meth:`process<external_function.process>` was called while "
         ":k:prop:`identifier<external_function.identifier>` is the empty text."),
    code("error_code_not_loaded", 2),
    code("error_code_symbols_not_found", 3),
    code("error_code_duplicate_identifier", 4),
};

// Binary data travels only inwards through these calls: process_binary takes bytes but still
// returns a string. Bytes coming from the library reach the script through on_binary_data.
constexpr MethodDecl kExternalFunctionMethods[] = {
    {.name = "process", .result = "string", .arguments = {{"string", "payload"}},
     .documentation = "The main processing gateway: the payload is given to the external library, which "
                      "processes it and returns the result."},
    {.name = "process_binary", .result = "string", .arguments = {{"string", "payload"}, {"data", "binary_payload"}},
     .documentation = "The same gateway as :k:meth:`process<external_function.process>`, with binary data beside "
                      "the text payload."},
};

// The slots after those of stobj.
constexpr MethodDecl kExternalFunctionEvents[] = {
    {.name = "on_data", .result = "void", .arguments = {{"string", "payload"}},
     .documentation = "Delivered every frame while :k:prop:`poll_enabled<external_function.poll_enabled>` is true "
                      "and the library's payload is not empty.",
     .vTableOffset = 32},
    {.name = "on_binary_data", .result = "void",
     .arguments = {{"string", "payload",
                    "A JSON or custom message that describes the delivered bytes when they are not empty."},
                   {"data", "bytes", "The raw bytes that the payload describes, or empty."}},
     .documentation = "The same delivery as :k:event:`on_data<external_function::on_data>`, with binary data "
                      "beside the text payload.",
     .vTableOffset = 40},
    {.name = "on_error", .result = "void",
     .arguments = {{"uint32", "code", "One of the ``error_code_*`` constants."}, {"string", "message"}},
     .vTableOffset = 48},
};

// The value of vTableTail follows from the events: the slots are at 32, 40 and 48, each 8 bytes
// wide, so the table ends at 48 + 8 = 56. A fourth event would take offset 56 and raise the tail
// to 64. The size is independent of this, since events add slots to the table and no bytes to the
// object.
constexpr TypeDecl kExternalFunction{
    .name = "external_function",
    .size = 320,
    .alignment = 8,
    .tail = 320,
    .vTableTail = 56,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kExternalFunctionProperties,
    .constants = kExternalFunctionConstants,
    .methods = kExternalFunctionMethods,
    .events = kExternalFunctionEvents,
    .documentation =
        "Uses an arbitrary static or dynamic library for external computation.\n\n"
        "The main use is to set :k:prop:`identifier<external_function.identifier>` and then call "
        ":k:meth:`process<external_function.process>` to process data. For data that the library wants to send "
        "to the script there is a polling mechanism controlled by "
        ":k:prop:`poll_enabled<external_function.poll_enabled>`, which is on by default.",
};

}  // namespace

// The qualified name requires units to have declared this member already, which it does through
// the included header; renaming it in one place only would not compile.
constexpr std::span<const TypeDecl> units::external_function{&kExternalFunction, 1};

}  // namespace type_library
