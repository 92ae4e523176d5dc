// The declaration of the engine class `resource_listener`: an object through which a script learns
// that resources were recached and reloaded while the application runs, for one resource named by
// its path or for any resource, by overriding `on_resource_recached` (whose file name the engine
// passes by value). The members of the earlier reload naming are kept only to report them as
// removed. Scripts make listeners, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr MethodDecl kResourceListenerMethods[] = {
    {.name = "listen_for_recache", .result = "void", .arguments = {{"bool", "start"}, {"string", "resource_path"}},
     .documentation = "Starts (``start`` true) or stops listening for the reloads of the resource at "
                      "``resource_path``.",
     .attributes = kConstant},
    {.name = "listen_for_any_recache", .result = "void", .arguments = {{"bool", "start"}},
     .documentation = "Starts (``start`` true) or stops listening for the reloads of any resource. In the "
                      ":k:event:`on_resource_recached<resource_listener::on_resource_recached>` handler "
                      ":k:meth:`resources.get_recached_paths<resources.get_recached_paths>` then gives the list of "
                      "the recached and reloaded files.",
     .attributes = kConstant},
    {.name = "listen_for_reload", .result = "void", .arguments = {{"bool", "start"}, {"string", "resource_path"}},
     .note = "in 6.6, use :k:meth:`listen_for_recache<resource_listener.listen_for_recache>` instead",
     .attributes = kConstant | kRemoved},
    {.name = "listen_for_any_reload", .result = "void", .arguments = {{"bool", "start"}},
     .note = "in 6.6, use :k:meth:`listen_for_any_recache<resource_listener.listen_for_any_recache>` instead",
     .attributes = kConstant | kRemoved},
};

// The one slot after those of stobj; the removed event has none.
constexpr MethodDecl kResourceListenerEvents[] = {
    {.name = "on_resource_recached", .result = "void",
     .arguments = {{"string", "filename",
                    "The file name of the resource; empty when the call is for any resource."}},
     .documentation = "Raised when the resource or resources listened for were recached and reloaded; override it "
                      "to bring the script in step with the changes. When ``filename`` is empty (the call for any "
                      "resource), :k:meth:`resources.get_recached_paths<resources.get_recached_paths>` gives the "
                      "list of the recached files.",
     .symbol = "__ZN6engine17resource_listener20on_resource_recachedE6string",
     .vTableOffset = 32},
    {.name = "on_resource_reloaded", .result = "void", .arguments = {{"string", "filename"}},
     .note = "in 6.6, use :k:event:`on_resource_recached<resource_listener.on_resource_recached>` instead",
     .attributes = kRemoved},
};

constexpr const char kResourceListenerDoc[] =
    "Listens for the recaches and reloads, at run time, of any resource or of one particular resource (see "
    ":k:class:`resources<resources>`). Run-time reloads are switched on with "
    ":k:meth:`resources.check_recache_all<resources.check_recache_all>` and "
    ":k:meth:`resources.enable_continuous_recache_checking<resources.enable_continuous_recache_checking>`.\n\n"
    "An application uses it to stay in step with changed resources: an application that lists the bones of a "
    "skeleton, for example, must list the right bones after the skeleton was reloaded. An application that "
    "refreshes everything through one method can listen for any resource with "
    ":k:meth:`listen_for_any_recache<resource_listener.listen_for_any_recache>`.\n\n"
    "The notification arrives by overriding "
    ":k:event:`on_resource_recached<resource_listener::on_resource_recached>`.";

constexpr TypeDecl kResourceListener{
    .name = "resource_listener",
    .size = 296,
    .alignment = 8,
    .tail = 296,
    .vTableTail = 40,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .methods = kResourceListenerMethods,
    .events = kResourceListenerEvents,
    .documentation = kResourceListenerDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::resource_listener{&kResourceListener, 1};

}  // namespace type_library
