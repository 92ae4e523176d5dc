// The declaration of the engine class `database_sqlite`: an SQLite database that a script names by
// its file, opens, runs statements on (`exec` without results, `select` with rows, each also with
// named parameters bound from a map), lists the tables of and closes; the outcome of the last
// operation is in plain fields. Scripts make its objects, so the runner adds the generated
// constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The compiler joins these adjacent literals with nothing between them, so a piece that ends in
// mid-sentence needs its own trailing space, and the blank lines and indentation that hold a
// sample together must be written out. The samples also show the binding rules at work: the map
// with the keys name and points serves the INSERT, which uses both, and then the SELECT, which
// uses name alone and leaves points as an allowed extra. That SELECT writes @name where the INSERT
// writes :name, yet both find the key name, because the key leaves out the delimiter.
constexpr const char kDatabaseSqliteDoc[] =
    "The interface to an SQLite database.\n\n"
    "Initialisation: give the instance a :k:prop:`filename<database_sqlite.filename>`, then test the result of "
    ":k:meth:`open()<database_sqlite.open>`:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance database_sqlite db\n"
    "     .filename = \"scores.db\"\n"
    "  end\n\n"
    "  if db.open()\n"
    "     print(\"opened\")\n"
    "  else\n"
    "     print(\"cannot open: \" + db.last_error_message)\n"
    "  end\n\n"
    "**Types**\n\n"
    "The SQLite declared types map to script types as follows:\n\n"
    "- INT, INTEGER, INTEGER(8), BIGINT: ``int64``, or ``uint64`` when the declared type is UNSIGNED (SQLite "
    "integers are 64 bits by default)\n"
    "- TINYINT, INTEGER(1): ``int8`` or ``uint8``\n"
    "- SMALLINT, INTEGER(2), INT2: ``int16`` or ``uint16``\n"
    "- MEDIUMINT, INTEGER(4): ``int32`` or ``uint32``\n"
    "- UNSIGNED BIG INT: ``uint64``\n"
    "- CHARACTER, VARCHAR, NCHAR, NVARCHAR, TEXT, CLOB: ``string``\n"
    "- BLOB: ``data``\n"
    "- BOOLEAN: ``bool``\n"
    "- NUMERIC, DECIMAL: ``int64`` or ``real64``, whichever represents the value best\n"
    "- DATE, DATETIME: no direct representation; use an unsigned integer that holds the Unix time, or a date "
    "text. SQLite itself stores dates and times as TEXT (ISO 8601 texts), REAL (Julian day numbers) or INTEGER "
    "(Unix time).\n\n"
    ".. warning::\n\n"
    "   Values that cross numeric types may lose precision, be truncated or lose their sign.\n\n"
    "**Operations**\n\n"
    ":k:meth:`exec<database_sqlite.exec>` runs a statement that returns no results, "
    ":k:meth:`select<database_sqlite.select>` one whose result is a map. Each comes in a simple form, with the "
    "SQL text only, and in a form with named parameters and a map of bindings:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  bool made = db.exec(\"CREATE TABLE scores (name TEXT, points INTEGER)\")\n"
    "  bool added = db.exec(\"INSERT INTO scores VALUES ('ann', 10)\")\n"
    "  map rows = db.select(\"SELECT * FROM scores\")\n\n"
    "  map bindings = {'name': 'bob', 'points': 12}\n"
    "  added = db.exec(\"INSERT INTO scores VALUES (:name, :points)\", bindings)\n"
    "  rows = db.select(\"SELECT * FROM scores WHERE name = @name\", bindings)\n\n"
    "**Named parameters**\n\n"
    "- Names are case-sensitive.\n"
    "- In the SQL text a parameter is written with one of the delimiters ``?``, ``:``, ``@`` or ``$``; its key "
    "in the bindings map omits the delimiter.\n"
    "- The map may hold more keys than the statement needs, but every named parameter must have a key.\n"
    "- Bindable values: a ``var`` of type none (bound as NULL); the signed and unsigned 8-, 16- and 32-bit "
    "integers (INTEGER, INTEGER(1), INTEGER(2), INTEGER(4)); ``int64`` and ``uint64`` (INTEGER(8)); ``real32`` "
    "and ``real64`` (REAL); ``string`` (TEXT); ``data`` (BLOB).\n\n"
    ".. sourcecode:: kestro\n\n"
    "  bool made = db.exec(\"CREATE TABLE flags (name TEXT, on BOOLEAN, note TEXT, icon BLOB)\")\n"
    "  map flag = {'name': 'sound', 'on': true}\n"
    "  bool added = db.exec(\"INSERT INTO flags (name, on) VALUES (:name, :on)\", flag)\n\n"
    "  // NULL is matched with IS, not with an equals sign\n"
    "  map silent = db.select(\"SELECT name FROM flags WHERE note IS NULL\")\n\n"
    "  data icon\n"
    "  map picture = {'name': 'sound', 'icon': icon}\n"
    "  bool stored = db.exec(\"UPDATE flags SET icon = :icon WHERE name = :name\", picture)";

// SQLite keeps an in-memory database only as long as its connection is open, so closing the object
// in the sample discards its tables, and opening it again starts with an empty database.
constexpr const char kFilenameDoc[] =
    "The file name of the database to open; a missing file is created when the database is opened.\n\n"
    "The text \":memory:\" opens an in-memory database, which is temporary and never saved to disk:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance database_sqlite scratch\n"
    "     .filename = \":memory:\"\n"
    "  end\n\n"
    "  bool opened = scratch.open()\n\n"
    "See the SQLite documentation on in-memory databases (https://www.sqlite.org/inmemorydb.html).";

// The offsets are written by hand and have to match the engine's object. The first, 272, equals
// the size declared for the class database. The string there takes 16 bytes, up to 288; the bool
// at 288 is followed by three bytes of padding, so that the int32 falls on 292, a multiple of
// four; the second string starts at 296. None of the fields has the Setter flag, unlike those of
// external_function, so assigning filename only stores the text, and open() is what acts on it.
constexpr PropertyDecl kDatabaseSqliteProperties[] = {
    {.name = "filename", .type = "string", .offset = 272, .documentation = kFilenameDoc},
    {.name = "last_success", .type = "bool", .offset = 288,
     .documentation = "Whether the last operation, such as :k:meth:`open<database_sqlite.open>` or "
                      ":k:meth:`select<database_sqlite.select>`, succeeded."},
    {.name = "last_error_code", .type = "int32", .offset = 292,
     .documentation = "The error code after an error has occurred."},
    {.name = "last_error_message", .type = "string", .offset = 296,
     .documentation = "The error message after an error has occurred."},
};

// Shared by the four declarations of exec and select, so that the argument has the same type and
// name in each of them.
constexpr ArgumentDecl kSql{"string", "sql"};
// The initialiser is positional: type, name, then text. The first two are both strings, so
// swapping them would still compile.
constexpr ArgumentDecl kBindings{"map", "bindings",
                                 "The named query arguments to bind to their references in the SQL text."};

// The names exec and select each appear twice, so a name alone does not identify a method here;
// the argument list tells the forms apart. The two also report failure differently: exec has its
// bool result, while the result of select is taken up by the map, so a caller should test
// last_success right after the call and before another operation replaces it.
constexpr MethodDecl kDatabaseSqliteMethods[] = {
    {.name = "open", .result = "bool",
     .documentation = "Opens the database named by :k:prop:`filename<database_sqlite.filename>`."},
    {.name = "close", .result = "void", .documentation = "Closes the database."},
    {.name = "exec", .result = "bool", .arguments = {kSql},
     .documentation = "Runs an SQL statement that is not expected to return results. Returns false when an error "
                      "occurs."},
    {.name = "select", .result = "map", .arguments = {kSql},
     .documentation = "Runs an SQL query that returns results. On an error the result is an empty map and "
                      ":k:prop:`last_success<database_sqlite.last_success>` is false."},
    {.name = "exec", .result = "bool", .arguments = {kSql, kBindings},
     .documentation = "Runs an SQL statement with named parameters that is not expected to return results; the "
                      "values of the parameters are bound from ``bindings``. Returns false when an error occurs."},
    {.name = "select", .result = "map", .arguments = {kSql, kBindings},
     .documentation = "Runs an SQL query with named parameters that returns results; the values of the "
                      "parameters are bound from ``bindings``. On an error the result is an empty map and "
                      ":k:prop:`last_success<database_sqlite.last_success>` is false."},
    {.name = "tables", .result = "list", .documentation = "Returns the list of the tables in the database."},
};

// The int32 helper is chosen to agree with last_error_code, which is an int32 too, so a script
// compares values of one type.
constexpr auto code = int32Constant;
// The values coincide with no SQLite result code: the primary codes end at 101 and the extended
// ones start at 256. An addition should stay inside that gap. A missing binding is an error,
// whereas a surplus key in the map is not.
constexpr ConstantDecl kDatabaseSqliteConstants[] = {
    code("no_filename", 200, "Error code: no file name was specified."),
    code("invalid_binding_type", 201, "Error code: a value of this type cannot be bound to an SQLite parameter."),
    code("binding_missing", 202, "Error code: a named parameter of the statement has no entry in the bindings "
                                 "provided."),
};

// There is no events table, and vTableTail is accordingly 32, the offset at which
// external_function places its first event. The last declared field starts at 296 and, as a
// 16-byte string, ends at 312; the remaining 8 bytes of the 320 are not exposed to scripts. A new
// property must therefore follow the engine's layout and not simply take the next free offset.
constexpr TypeDecl kDatabaseSqlite{
    .name = "database_sqlite",
    .size = 320,
    .alignment = 8,
    .tail = 320,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kDatabaseSqliteProperties,
    .constants = kDatabaseSqliteConstants,
    .methods = kDatabaseSqliteMethods,
    .documentation = kDatabaseSqliteDoc,
};

}  // namespace

// The span owns nothing. It points at a constant with static storage, so it stays valid for the
// whole run, and it gives the rest of the program a way to a declaration whose own name is local
// to this file. The count 1 is written by hand and must change if the single object becomes an
// array.
constexpr std::span<const TypeDecl> units::database_sqlite{&kDatabaseSqlite, 1};

}  // namespace type_library
