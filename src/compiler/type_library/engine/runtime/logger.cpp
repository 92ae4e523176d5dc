// The declaration of the engine class `logger`: a log channel of a script's own, with a title put
// in front of every message and a threshold level below which messages are not printed. Each
// level prints through a variadic method and through one that takes the values as a list.
// Scripts make loggers, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr PropertyDecl kLoggerProperties[] = {
    {.name = "title", .type = "string", .offset = 272,
     .documentation = "The text put in front of every message that this logger prints."},
    {.name = "level", .type = "uint32", .offset = 288,
     .documentation = "The threshold: only messages whose level is equal to or higher than this value are printed. "
                      "The default is :k:const:`level_info<logger::level_info>`."},
};

constexpr ArgumentDecl kValues{"var", "strings"};
constexpr ArgumentDecl kValueList{"list", "strings"};

// The two forms of each level, the variadic one first.
constexpr MethodDecl kLoggerMethods[] = {
    {.name = "debug", .result = "void", .arguments = {kValues},
     .documentation = "Prints all its arguments, concatenated into one message, at the level "
                      ":k:const:`level_debug<logger::level_debug>`.",
     .attributes = kVariadic},
    {.name = "debug", .result = "void", .arguments = {kValueList},
     .documentation = "The non-variadic form of :k:meth:`debug<logger.debug>`: the same with the values passed as "
                      "one list."},
    {.name = "info", .result = "void", .arguments = {kValues},
     .documentation = "Prints all its arguments, concatenated into one message, at the level "
                      ":k:const:`level_info<logger::level_info>`.",
     .attributes = kVariadic},
    {.name = "info", .result = "void", .arguments = {kValueList},
     .documentation = "The non-variadic form of :k:meth:`info<logger.info>`: the same with the values passed as "
                      "one list."},
    {.name = "warning", .result = "void", .arguments = {kValues},
     .documentation = "Prints all its arguments, concatenated into one message, at the level "
                      ":k:const:`level_warning<logger::level_warning>`.",
     .attributes = kVariadic},
    {.name = "warning", .result = "void", .arguments = {kValueList},
     .documentation = "The non-variadic form of :k:meth:`warning<logger.warning>`: the same with the values passed as "
                      "one list."},
    {.name = "error", .result = "void", .arguments = {kValues},
     .documentation = "Prints all its arguments, concatenated into one message, at the level "
                      ":k:const:`level_error<logger::level_error>`.\n\n"
                      ".. note::\n\n"
                      "   At the script-error log level a stack dump is printed as well.",
     .attributes = kVariadic},
    {.name = "error", .result = "void", .arguments = {kValueList},
     .documentation = "The non-variadic form of :k:meth:`error<logger.error>`: the same with the values passed as "
                      "one list."},
};

constexpr auto level = uint32Constant;
constexpr ConstantDecl kLoggerConstants[] = {
    level("level_debug", 0),
    level("level_info", 1),
    level("level_warning", 2),
    level("level_error", 3),
};

constexpr TypeDecl kLogger{
    .name = "logger",
    .size = 296,
    .alignment = 8,
    .tail = 296,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kLoggerProperties,
    .constants = kLoggerConstants,
    .methods = kLoggerMethods,
};

}  // namespace

constexpr std::span<const TypeDecl> units::logger{&kLogger, 1};

}  // namespace type_library
