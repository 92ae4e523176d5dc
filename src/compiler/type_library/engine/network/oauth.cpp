// The declaration of the engine class `oauth`: signing the application in with an OAuth service.
// The engine opens a browser window at a starting address, watches for the callback address that
// ends the exchange, and reports success, failure or cancellation by three events of the class.
// The four option constants are single bits of an int32. Scripts make their own objects, so the
// runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr PropertyDecl kOauthProperties[] = {
    {.name = "request_uri", .type = "string", .offset = 272,
     .documentation = "The starting address of the web service. It must be a secure HTTPS address."},
    {.name = "callback_uri", .type = "string", .offset = 288,
     .documentation = "The address that marks the end of the authentication; optional. The broker matches every "
                      "address it would open against it as a prefix, never opens it, and returns control to the "
                      "application when it is reached."},
    {.name = "response_data", .type = "string", .offset = 304, .flags = PropertyFlag::ReadOnly,
     .documentation = "The data returned by the OAuth request."},
    {.name = "authentication_options", .type = "int32", .offset = 320,
     .documentation = "The options of the authentication operation."},
    {.name = "status", .type = "int32", .offset = 324, .flags = PropertyFlag::ReadOnly,
     .documentation = "The HTTP status, set when the authentication failed."},
};

constexpr MethodDecl kOauthMethods[] = {
    {.name = "authenticate", .result = "bool",
     .documentation = "Starts the asynchronous authentication with :k:prop:`request_uri<oauth.request_uri>` and "
                      ":k:prop:`callback_uri<oauth.callback_uri>`."},
};

// One slot each, from the end of the stobj table. The failure's HTTP status is in `status`.
constexpr MethodDecl kOauthEvents[] = {
    {.name = "on_complete", .result = "void", .documentation = "The authentication request completed successfully.",
     .vTableOffset = 32},
    {.name = "on_error", .result = "void", .documentation = "The authentication request failed with an error.",
     .vTableOffset = 40},
    {.name = "on_cancel", .result = "void", .documentation = "The user cancelled the authentication request.",
     .vTableOffset = 48},
};

// The options of `authentication_options`, one bit each.
constexpr auto option = int32Constant;
constexpr ConstantDecl kOauthConstants[] = {
    option("silent_mode", 0x1, "The web authentication broker shows no user interface."),
    option("use_corporate_network", 0x2, "Enables private networks, enterprise authentication and shared certificates."),
    option("use_http_post", 0x4,
           "The body of the HTTP POST is returned in :k:prop:`response_data<oauth.response_data>`."),
    option("use_title", 0x8,
           "The window title of the web page is returned in :k:prop:`response_data<oauth.response_data>`."),
};

constexpr TypeDecl kOauth{
    .name = "oauth",
    .size = 336,
    .alignment = 8,
    .tail = 336,
    .vTableTail = 56,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kOauthProperties,
    .constants = kOauthConstants,
    .methods = kOauthMethods,
    .events = kOauthEvents,
    .documentation = "Opens a browser window to authenticate the application with an OAuth service.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::oauth{&kOauth, 1};

}  // namespace type_library
