// The declaration of the engine class `native_browser`: the web view that the platform provides,
// which opens URLs, shows HTML held in memory, runs JavaScript in the loaded page and reports its
// initialisation, progress, completion, errors and URL changes through six events. The URL and
// the state are the engine's to change; eight constants name the states. Scripts make their own
// browsers, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The fields follow the native_control part.
constexpr PropertyDecl kNativeBrowserProperties[] = {
    {.name = "url", .type = "string", .offset = 752, .flags = PropertyFlag::ReadOnly,
     .documentation = "Returns the currently loaded URL of the native browser object.  This will update to include\n"
                      "redirects, but does not update until a new page has been received."},
    {.name = "state", .type = "int32", .offset = 768, .flags = PropertyFlag::ReadOnly},
};

constexpr auto state = int32Constant;
constexpr ConstantDecl kNativeBrowserConstants[] = {
    state("state_unknown", 0, "State is not known."),
    state("state_initializing", 1, "The browser is initializing. Next state will be idle or not supported."),
    state("state_idle", 2, "The browser is ready but nothing has been loaded yet."),
    state("state_loading", 3, "A URL is being loaded."),
    state("state_loaded", 4, "A URL has been loaded."),
    state("state_error", 5, "An error occurred trying to load the last URL."),
    state("state_not_supported", 6, "The browser could not be loaded (e.g. WebView2 not installed on Windows)."),
    state("state_stopped", 7, "Loading of a URL was stopped."),
};

constexpr MethodDecl kNativeBrowserMethods[] = {
    {.name = "stop", .result = "void", .documentation = "Stop loading the current page, if still in progress."},
    {.name = "open", .result = "void", .arguments = {{"string", "url", "url to open"}},
     .documentation = "Requests the browser to open a new URL."},
    {.name = "display_html", .result = "void", .arguments = {{"string", "html", "HTML to display."}},
     .documentation = "Display a specified HTML string in the browser."},
    {.name = "execute_javascript", .result = "bool", .arguments = {{"string", "javascript", "Javascript to execute."}},
     .documentation = "Execute the given JavaScript in the context of the currently loaded page.\n\n"
                      "The call is synchronous: it returns only when the JavaScript has finished, so a long "
                      "operation blocks the script for as long as it runs.\n\n"
                      "The result only says whether the browser was in a state in which it could execute "
                      "JavaScript (for example, not while loading), not whether the JavaScript executed "
                      "successfully."},
};

// One slot each, from the end of the native_control table.
constexpr MethodDecl kNativeBrowserEvents[] = {
    {.name = "on_initialized", .result = "void",
     .documentation = "Indicates the browser has initialized and is ready to display content.", .vTableOffset = 224},
    {.name = "on_initialization_failed", .result = "void", .arguments = {{"string", "message"}},
     .documentation = "Indicates the browser could not be initialized.", .vTableOffset = 232},
    {.name = "on_progress", .result = "void",
     .arguments = {{"string", "url"}, {"real32", "percent", "Percent complete (0 - 1) or -1 if unavailable"}},
     .documentation = "Indicates progress while loading a new page.", .vTableOffset = 240},
    {.name = "on_complete", .result = "void", .arguments = {{"string", "url"}},
     .documentation = "The browser has completed loading a new page. On Windows, this also fires for changes in the "
                      "#hash part of the URL.",
     .vTableOffset = 248},
    {.name = "on_error", .result = "void", .arguments = {{"string", "error_msg"}},
     .documentation = "The browser failed to load a new requested URL (for example a 404 page not found).",
     .vTableOffset = 256},
    {.name = "on_url_change", .result = "void", .arguments = {{"string", "new_url"}},
     .documentation = "A change in the URL was detected. This will fire when only the #hash part of the URL "
                      "changes. Not implemented on Android.",
     .vTableOffset = 264},
};

constexpr TypeDecl kNativeBrowser{
    .name = "native_browser",
    .size = 784,
    .alignment = 16,
    .tail = 784,
    .vTableTail = 272,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kNativeBrowserProperties,
    .constants = kNativeBrowserConstants,
    .methods = kNativeBrowserMethods,
    .events = kNativeBrowserEvents,
    .documentation =
        "Displays a native embedded web browser provided by the platform.\n"
        "Android, iOS and MacOS use the browser built into the operating system.\n"
        "Windows requires the WebView2 runtime to be installed, see\n"
        "https://developer.microsoft.com/en-us/microsoft-edge/webview2/ to download it.\n"
        "Wait for on_initialized() before calling open() to navigate to a URL or display_html() to display HTML "
        "held in memory.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::native_browser{&kNativeBrowser, 1};

}  // namespace type_library
