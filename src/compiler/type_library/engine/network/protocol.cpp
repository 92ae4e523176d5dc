// The declaration of the engine class `protocol`: a fire-and-forget launcher that hands a URI
// scheme and its arguments to the app or intent the device associates with it, asking the user
// for permissions where the platform wants them. It reports only whether the handler could be
// launched, through three events of the class and its state. Eighteen constants in three groups,
// each counting from 0, name the states, the protocol ids and the error ids. Scripts make their
// own launchers, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// --- the class text ---

constexpr const char kProtocolDoc[] =
    "Launches the app that handles a protocol named by its scheme (tel:, sms:, file, http and the like). It takes "
    "the place of :k:meth:`open()<io.open>` of the :k:class:`io<io>` class for protocols.\n\n"
    "On Android these protocols carry permissions that the user must grant explicitly and one by one, and granting "
    "or denying happens asynchronously. For a user-defined protocol the engine traps the platform's security "
    "exceptions, which may require adding the missing permission to the application manifest; a permission that "
    "the platform counts as dangerous needs explicit support in the engine.\n\n"
    "Calling a number\n"
    "----------------\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance protocol dialler\n"
    "     method on_permission_denied() override\n"
    "        println(\"the permission to call was denied\")\n"
    "     end\n\n"
    "     method on_complete() override\n"
    "        println(\"the dialler was launched\")\n"
    "     end\n\n"
    "     method on_error(uint32 error_id, string message) override\n"
    "        println(\"the dialler failed: \" + message)\n"
    "     end\n"
    "  end\n\n"
    "  dialler.open(protocol::tel, \"+15555550100\")\n\n"
    "Opening a web page\n"
    "------------------\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance protocol browser\n"
    "     method on_complete() override\n"
    "        println(\"the browser was launched\")\n"
    "     end\n\n"
    "     method on_error(uint32 error_id, string message) override\n"
    "        println(\"error \" + string(error_id) + \": \" + message)\n"
    "     end\n"
    "  end\n\n"
    "  browser.open(protocol::http, \"http://www.example.com\")";

// --- the property ---

constexpr PropertyDecl kProtocolProperties[] = {
    {.name = "state", .type = "uint32", .offset = 272, .flags = PropertyFlag::ReadOnly,
     .documentation = "Opening is asynchronous: seen from a script, the state follows one of five chains.\n\n"
                      "- ``unknown`` -> ``error``\n"
                      "- ``unknown`` -> ``in_progress`` -> ``error``\n"
                      "- ``unknown`` -> ``in_progress`` -> ``complete``\n"
                      "- ``unknown`` -> ``denied``\n"
                      "- ``unknown`` -> ``complete``"},
};

// --- methods ---

// What both ways of opening report, and where.
#define KESTRO_PROTOCOL_OUTCOME_DOC                                                                              \
    "If the user's permission must be sought, that happens asynchronously: "                                    \
    ":k:event:`on_complete<protocol::on_complete>` is raised when the permission is granted, "                  \
    ":k:event:`on_permission_denied<protocol::on_permission_denied>` when it is denied. When the permission is " \
    "already granted, expect ``on_complete``, or :k:event:`on_error<protocol::on_error>` with an error id and a " \
    "message when something fails.\n\n"                                                                          \
    ".. note::\n\n"                                                                                              \
    "   On Linux the desktop URL opener xdg-open opens the given address, and the call blocks until that "       \
    "program exits, which is usually quick.\n\n"                                                                 \
    ".. note::\n\n"                                                                                              \
    "   On the other platforms only errors in launching the handling app are reported: the interface is fire "   \
    "and forget, and what the handler does after it has been launched is not examined."

// The compiler joins the adjacent literals into one string, so the macro must expand to string
// literals and nothing else. The "\n\n" that ends the first sentence leaves a blank line, which
// starts the shared outcome text as a paragraph of its own; without it the two sentences would run
// together. The macro is expanded here, so this constant has to stand before the #undef below.
constexpr const char kOpenDoc[] =
    "Launches the intent, app or similar that the device associates with the protocol chosen by its id.\n\n"
    KESTRO_PROTOCOL_OUTCOME_DOC;

// The layout of this text carries meaning. The two-space indent keeps the script lines inside the
// sourcecode block, and the shared outcome text, which starts at the left margin after a blank
// line, ends that block. Dropping the last "\n\n" would glue the outcome text to the
// launcher.open_user_defined() line of the example. The text names the argument permissions_rqd
// literally, so renaming it in kProtocolMethods means changing it here as well. The quotes inside
// the example are escaped for C++ and appear plain in the documentation.
constexpr const char kOpenUserDefinedDoc[] =
    "Launches the intent, app or similar that the device associates with a user-defined protocol.\n\n"
    "Such a protocol may need permissions that the engine cannot deduce. Permissions are plain strings; all of "
    "them must be declared in the application's \"AndroidManifest.xml\", and those that the platform counts as "
    "dangerous need an explicit grant by the user. ``permissions_rqd`` lists only the permissions that need such a "
    "grant, as strings of the form \"android.permission.<NAME>\":\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance protocol launcher\n"
    "  end\n\n"
    "  list permissions\n"
    "  permissions.append(\"android.permission.WRITE_EXTERNAL_STORAGE\")\n"
    "  permissions.append(\"android.permission.READ_EXTERNAL_STORAGE\")\n"
    "  launcher.open_user_defined(\"myscheme://open?file=notes.txt\", permissions)\n\n"
    KESTRO_PROTOCOL_OUTCOME_DOC;

#undef KESTRO_PROTOCOL_OUTCOME_DOC

constexpr MethodDecl kProtocolMethods[] = {
    {.name = "open", .result = "void", .arguments = {{"uint32", "protocol_id"}, {"string", "protocol_args"}},
     .documentation = kOpenDoc},
    {.name = "open_user_defined", .result = "void",
     .arguments = {{"string", "protocol_cmd"}, {"list", "permissions_rqd"}}, .documentation = kOpenUserDefinedDoc},
};

// --- events ---

// One slot each, from the end of the stobj table.
constexpr MethodDecl kProtocolEvents[] = {
    {.name = "on_complete", .result = "void", .vTableOffset = 32},
    {.name = "on_permission_denied", .result = "void", .vTableOffset = 40},
    {.name = "on_error", .result = "void", .arguments = {{"uint32", "error_id"}, {"string", "message"}},
     .vTableOffset = 48},
};

// --- constants ---

// Three groups, each counting from 0: the states, the protocol ids, the error ids.
constexpr auto id = uint32Constant;
// The three groups share one table and one class scope, so each name has to be unique across all
// of them, while values repeat from group to group. A number therefore has a meaning only together
// with the place it is used: 2 is `error` when read from `state`, `sms` when passed to open(), and
// `intent_launch_failure` when it arrives as the error_id of on_error. All are plain uint32
// values, so the declared types do not keep the groups apart: protocol::denied and protocol::tel
// are both 1. Values are written out, so moving an entry does not renumber it.
constexpr ConstantDecl kProtocolConstants[] = {
    id("unknown", 0, ":k:prop:`state<protocol.state>`: the default state when the object is created."),
    id("denied", 1, ":k:prop:`state<protocol.state>`: the user explicitly denied a required permission."),
    id("error", 2, ":k:prop:`state<protocol.state>`: an error occurred."),
    id("in_progress", 3,
       ":k:prop:`state<protocol.state>`: launching the associated app is in progress; permissions may be requested "
       "before the launch."),
    id("complete", 4, ":k:prop:`state<protocol.state>`: the launch succeeded (launch and forget)."),
    id("user_defined", 0,
       "A protocol id for :k:meth:`open()<protocol.open>`: a protocol that the engine does not know and that needs "
       "no additional permissions; its default handler app is launched."),
    id("tel", 1,
       "A protocol id for :k:meth:`open()<protocol.open>`: launches the default app for the tel: scheme. The engine "
       "handles the permissions; the manifest must declare \"android.permission.CALL_PHONE\"."),
    id("sms", 2,
       "A protocol id for :k:meth:`open()<protocol.open>`: launches the default app for the sms: scheme. The engine "
       "handles the permissions; the manifest must declare \"android.permission.SEND_SMS\"."),
    id("mail_to", 3,
       "A protocol id for :k:meth:`open()<protocol.open>`: launches the default app for the mailto: scheme; no "
       "special permissions are needed."),
    id("file", 4,
       "A protocol id for :k:meth:`open()<protocol.open>`: launches the default app for the file scheme; the "
       "manifest must declare \"android.permission.WRITE_EXTERNAL_STORAGE\" and "
       "\"android.permission.READ_EXTERNAL_STORAGE\"."),
    id("http", 5,
       "A protocol id for :k:meth:`open()<protocol.open>`: launches the default app for the http: scheme; no special "
       "permissions are needed."),
    id("https", 6,
       "A protocol id for :k:meth:`open()<protocol.open>`: launches the default app for the https: scheme; no "
       "special permissions are needed."),
    id("no_error", 0, "An error id: no error condition."),
    id("user_defined_protocol_denied", 1,
       "An error id of :k:event:`on_error<protocol::on_error>`: running a user-defined protocol is taken on trust, "
       "and the permission to do so was denied."),
    id("intent_launch_failure", 2,
       "An error id of :k:event:`on_error<protocol::on_error>`: the app (iOS) or intent (Android) that handles the "
       "protocol reported a failure on launch."),
    id("invalid_protocol_args", 3,
       "An error id of :k:event:`on_error<protocol::on_error>`: invalid arguments for the protocol were detected."),
    id("not_found", 4,
       "An error id of :k:event:`on_error<protocol::on_error>`: nothing was found to handle the protocol."),
    id("unknown_error", 5, "An error id of :k:event:`on_error<protocol::on_error>`: an unspecified error occurred."),
};
// Five states, seven protocol ids and six error ids make 18. The check runs at compile time, so an
// entry added or dropped by accident stops the build, and a deliberate change has to update this
// number too. It counts entries and nothing more: a repeated value or a gap in a group's numbering
// would pass.
static_assert(std::size(kProtocolConstants) == 18);

// The figures have to agree with the tables above. `state` is a uint32 at 272 and ends at 276, so
// it lies inside the 296 bytes, and 296 is a multiple of the alignment of 8. The events take the
// slots 32, 40 and 48 at eight bytes each, which puts vTableTail at 48 + 8 = 56; a fourth event
// would go at 56 and move the tail to 64. Designated initializers must follow the order in which
// TypeDecl declares its members, so new ones cannot be put just anywhere.
constexpr TypeDecl kProtocol{
    .name = "protocol",
    .size = 296,
    .alignment = 8,
    .tail = 296,
    .vTableTail = 56,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kProtocolProperties,
    .constants = kProtocolConstants,
    .methods = kProtocolMethods,
    .events = kProtocolEvents,
    .documentation = kProtocolDoc,
};

}  // namespace

// The span holds the address of kProtocol and a count of 1, not a copy. That address stays valid
// because kProtocol has static storage duration, although its name is private to this source file.
// The count is written by hand: declaring a second class here would take an array of TypeDecl and
// a matching length. The definition stands outside the unnamed namespace because a qualified name
// such as units::protocol can only be defined in a namespace that encloses its declaration.
constexpr std::span<const TypeDecl> units::protocol{&kProtocol, 1};

}  // namespace type_library
