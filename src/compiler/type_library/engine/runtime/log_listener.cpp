// The declaration of the engine class `log_listener`: an object through whose event `on_log` a
// script receives every log record, with its time stamps, thread, producer, level, source
// information, message and, for errors, stack texts. Producers and levels are named by constants
// of the class (the levels numbered otherwise than those of `logger`), which two static methods
// turn into text. Scripts make listeners, so the runner adds the generated constructors and
// destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr MethodDecl kLogListenerMethods[] = {
    {.name = "get_producer", .result = "string", .arguments = {{"uint32", "producer"}},
     .documentation = "Returns the text form of a ``producer_*`` constant.", .attributes = kStatic},
    {.name = "get_level", .result = "string", .arguments = {{"uint32", "level"}},
     .documentation = "Returns the text form of a ``level_*`` constant.", .attributes = kStatic},
};

constexpr const char kOnLogDoc[] =
    "Raised with one log record.\n\n"
    ".. warning::\n\n"
    "   A handler that prints from this event must take steps so that it does not keep processing its own "
    "messages without end.";

// The one slot after those of stobj.
constexpr MethodDecl kLogListenerEvents[] = {
    {.name = "on_log", .result = "void",
     .arguments = {{"real64", "timestamp", "The time of the record in milliseconds since the application started."},
                   {"datetime", "world_clock"},
                   {"string", "thread_id"},
                   {"uint32", "producer",
                    "One of the ``producer_*`` constants; :k:meth:`get_producer<log_listener.get_producer>` turns "
                    "it into text."},
                   {"uint32", "level",
                    "One of the ``level_*`` constants; :k:meth:`get_level<log_listener.get_level>` turns it into "
                    "text."},
                   {"string", "engine_source_info"},
                   {"string", "script_source_info"},
                   {"string", "message"},
                   {"string", "intrusive_stack",
                    "Present only for messages of the level :k:const:`level_error<log_listener::level_error>`, "
                    "and only when the intrusive stack-tracing code was generated (see the command-line option "
                    "``--intrusive-call-stack-tracing-level``)."},
                   {"string", "non_intrusive_stack",
                    "Present only for messages of the level :k:const:`level_error<log_listener::level_error>`."}},
     .documentation = kOnLogDoc,
     .vTableOffset = 32},
};

constexpr auto value = uint32Constant;
constexpr ConstantDecl kLogListenerConstants[] = {
    value("level_verbose", 1),
    value("level_debug", 2),
    value("level_info", 3),
    value("level_warning", 4),
    value("level_error", 5),
    value("producer_engine", 0),
    value("producer_script", 1),
    value("producer_compiler", 2,
          "Records produced by the compiler. This never occurs in practice; the constant is present only so that "
          "the list is complete."),
    value("producer_javascript", 3),
    value("producer_resource", 4,
          "Records about resources that the user added, such as models, textures and animations."),
    value("producer_debugger", 5, "Records produced by the embedded intrusive debugger in the just-in-time mode."),
};

constexpr TypeDecl kLogListener{
    .name = "log_listener",
    .size = 288,
    .alignment = 8,
    .tail = 288,
    .vTableTail = 40,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .constants = kLogListenerConstants,
    .methods = kLogListenerMethods,
    .events = kLogListenerEvents,
};

}  // namespace

constexpr std::span<const TypeDecl> units::log_listener{&kLogListener, 1};

}  // namespace type_library
