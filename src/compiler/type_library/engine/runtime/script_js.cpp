// The declaration of the engine class `script_js`: the engine object with which a script runs
// JavaScript. A script first exports engine items (global methods, classes, their methods and
// properties, existing instances) into the JavaScript module "kestro", then executes JavaScript
// (files, strings, single functions), inspects and changes the JavaScript objects that stand for
// engine objects, manages the links between the two, and can open a port for a JavaScript
// debugger. The engine takes the object of the inspecting methods by constant reference where it
// takes objects by pointer elsewhere, so those rows give their symbols. Scripts make and subclass
// the class, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr uint8_t kEntersScript = 1;

// --- the class text ---

constexpr const char kScriptJsDoc[] =
    "``script_js`` is the engine type for running JavaScript inside the engine.\n\n"
    "Its methods fall into two groups: the export methods, which expose engine items to JavaScript as members "
    "of the JavaScript module ``kestro``, and the execution methods, which run JavaScript. All exporting is done "
    "before the first execution; after :k:meth:`reset()<script_js.reset>` the cycle can begin again.\n\n"
    "Values\n"
    "------\n\n"
    "Values pass between scripts and JavaScript as the two lists below say. BigInt, BigFloat and BigDecimal "
    "values are not supported.\n\n"
    "From a script to JavaScript:\n\n"
    "- ``bool``: boolean primitive\n"
    "- ``int8``, ``uint8``, ``int16``, ``uint16``, ``int32``: 32-bit signed integer (int32 primitive)\n"
    "- ``uint32``: 32-bit unsigned integer (uint32 primitive)\n"
    "- ``int64``, ``uint64``, ``float`` (``real32``), ``double`` (``real64``): 64-bit floating-point number "
    "(float64 primitive)\n"
    "- ``string``: string primitive\n"
    "- ``list``: Array\n"
    "- ``map``: Object, only when every key is a ``string``\n"
    "- ``color``: converted to ``uint32``, passed as uint32 primitive\n"
    "- ``data``: ArrayBuffer\n"
    "- ``datetime``: Date\n"
    "- ``mat4``: Float32Array of 16 elements\n"
    "- ``quat``: Object with the properties x, y, z and w\n"
    "- ``transform``: Object with the properties position, rotation and scale\n"
    "- ``uuid``: converted to ``string``, passed as string primitive\n"
    "- ``vec2``: Object with the properties x and y\n"
    "- ``vec3``: Object with the properties x, y and z\n"
    "- ``vec4``: Object with the properties x, y, z and w\n"
    "- ``vertex``: Object\n"
    "- ``xml_node``: converted to ``string``, passed as string primitive\n"
    "- null pointer: Null\n"
    "- :k:class:`jsobj`: the JavaScript object that it holds, when that object came from this JavaScript "
    "context; otherwise Null\n"
    "- :k:class:`baseobj` and its subclasses that do not derive from :k:class:`jsobj`: an object of its class "
    "when that class is exported, otherwise of its nearest exported superclass (``baseobj`` itself is exported "
    "implicitly); an instance that already has a cached JavaScript object is passed as that object\n"
    "- ``var``: its content, by the rows above\n\n"
    "From JavaScript to a script:\n\n"
    "- boolean primitive: ``bool``\n"
    "- 32-bit signed integer (int32 primitive): ``int32``\n"
    "- 64-bit floating-point number (float64 primitive): ``double`` (``real64``)\n"
    "- Null: null pointer\n"
    "- string primitive: ``string``\n"
    "- Symbol primitive: ``string`` of the form \"Symbol(actual_symbol_name)\"\n"
    "- Array: ``list``\n"
    "- ArrayBuffer: ``data``\n"
    "- Date: ``datetime``\n"
    "- Float32Array: ``mat4``, only with exactly 16 elements\n"
    "- instance of Object: ``vec2`` when it has exactly two numeric properties named x and y; ``vec3`` with "
    "exactly three named x, y and z; ``vec4`` with exactly four named x, y, z and w; otherwise ``map``\n"
    "- instance of a subclass of Object: the engine object linked to it, when there is one (an exported "
    "instance, an instance of an exported class or of its subclass, or an object passed from a script whose "
    "link is still cached; :k:meth:`get_linked_js<script_js.get_linked_js>`, "
    ":k:meth:`unlink_js<script_js.unlink_js>` and :k:meth:`unlink_all<script_js.unlink_all>` control that link "
    "cache); otherwise a :k:class:`jsobj` that holds the JavaScript object\n\n"
    "The global JavaScript namespace\n"
    "-------------------------------\n\n"
    "- ``print(var arg ...)``: the same as ``printInfo``\n"
    "- ``printVerbose(var arg ...)``, ``printDebug(var arg ...)``, ``printInfo(var arg ...)``, "
    "``printWarning(var arg ...)``, ``printError(var arg ...)``: print their arguments at the level that the "
    "name gives\n"
    "- ``int64 setTimeout(function func, int64 delay)``, ``int64 setInterval(function func, int64 delay)``: "
    "schedule a function once or repeatedly; the result is an id\n"
    "- ``bool clearTimeout(int64 id)``, ``bool clearInterval(int64 id)``: cancel by the id that ``setTimeout`` or "
    "``setInterval`` returned\n"
    "- ``startProfileBlock(string blockName)``, ``endProfileBlock(string blockName)``, "
    "``profileTag(string tagName)``: profiling marks\n\n"
    "The old insecure interface\n"
    "--------------------------\n\n"
    "These functions fail at run time while "
    ":k:prop:`enable_old_insecure_api<script_js.enable_old_insecure_api>` is false:\n\n"
    "- ``object K_get_object([object obj], string objname, string typename)``\n"
    "- ``bool K_set_object_property(object obj, string propname, var value)``\n"
    "- ``var K_get_object_property(object obj, string propname)``\n"
    "- ``object K_next_object_sibling(object obj)``\n"
    "- ``object K_previous_object_sibling(object obj)``\n"
    "- ``object K_first_object_sibling(object obj)``\n"
    "- ``object K_last_object_sibling(object obj)``\n"
    "- ``object K_first_object_child(object obj)``\n"
    "- ``object K_last_object_child(object obj)``\n"
    "- ``var K_call_method(string name, var args...)``\n"
    "- ``string K_get_object_name(object obj)``\n"
    "- ``string K_get_object_type(object obj)``\n\n"
    "Listing the members of a JavaScript module\n"
    "------------------------------------------\n\n"
    "Global code defines a table of modules and a function that returns one entry; a script method loads the "
    "module file, stores the module in the table by an import statement and returns the entry as a "
    ":k:class:`jsobj`, whose :k:meth:`enumerate_js_properties<jsobj.enumerate_js_properties>` and "
    ":k:meth:`enumerate_js_methods<jsobj.enumerate_js_methods>` then list its members:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance script_js js\n"
    "  end\n\n"
    "  string globals = \"globalThis.modules = {}; \" + \\\n"
    "                   \"globalThis.get_module = function(name) { return modules[name]; }\"\n"
    "  var defined = js.do_string(globals, \"\", false)\n\n"
    "  method load_module(string filename, string name) returns jsobj\n"
    "     var loaded = js.do_file(filename)\n"
    "     var stored = js.do_string(string::format(\"import * as m from '%1'; modules['%2'] = m;\", filename, name))\n"
    "     list args = [name]\n"
    "     jsobj entry = js.execute(\"get_module\", args)\n"
    "     return entry\n"
    "  end\n\n"
    "  jsobj module = load_module(\"tools.js\", \"tools\")\n"
    "  list properties = module.enumerate_js_properties()\n"
    "  map methods = module.enumerate_js_methods()";

// --- properties ---

constexpr const char kDebugPortDoc[] =
    "The TCP (IPv4) port on which a JavaScript debugger attaches.\n\n"
    "To attach from the VSCode editor (https://code.visualstudio.com/docs/editor/debugging) through its QuickJS "
    "debugging extension (https://marketplace.visualstudio.com/items?itemName=koush.vscode-quickjs-debug), add a "
    "debug configuration:\n\n"
    ".. sourcecode:: json\n\n"
    "  {\n"
    "      \"type\": \"quickjs\",\n"
    "      \"request\": \"attach\",\n"
    "      \"mode\": \"connect\",\n"
    "      \"name\": \"Attach QuickJS\",\n"
    "      \"localRoot\": \"${workspaceFolder}\",\n"
    "      \"port\": 3456\n"
    "  }\n\n"
    "whose ``port`` is the value given to this property. Then let the script set this property, and run the "
    "\"Attach QuickJS\" launch configuration in the editor.";

constexpr PropertyDecl kScriptJsProperties[] = {
    {.name = "module_search_paths", .type = "list", .offset = 280,
     .documentation = "The directories searched for modules, in the order in which they are searched; the first "
                      "matching file ends the search. Empty means the current working directory."},
    {.name = "debug_port", .type = "uint16", .offset = 296, .flags = PropertyFlag::Setter,
     .documentation = kDebugPortDoc},
    {.name = "debugging_state", .type = "uint32", .offset = 300, .flags = PropertyFlag::ReadOnly,
     .documentation = "The current state of debugging, one of the ``debugging_*`` constants.\n\n"
                      ".. warning::\n\n"
                      "   It can change asynchronously."},
    {.name = "export_issue_message", .type = "string", .offset = 304, .flags = PropertyFlag::ReadOnly,
     .documentation = "The issue message of the last export operation. It can be set even when the export "
                      "returned true; it is then only a warning."},
    {.name = "base_directory", .type = "string", .offset = 320,
     .documentation = "The directory to which all file and module paths are relative; initially the program's "
                      "working directory (:k:prop:`program.working_directory<program.working_directory>`)."},
    {.name = "enable_old_insecure_api", .type = "bool", .offset = 336,
     .documentation = "Enables the old insecure interface. False by default; its functions then fail at run "
                      "time."},
    {.name = "have_exception", .type = "bool", .offset = 337, .flags = PropertyFlag::ReadOnly,
     .documentation = "Set by the engine, synchronously, when a JavaScript exception was thrown during JavaScript "
                      "execution."},
    {.name = "exception_message", .type = "string", .offset = 344, .flags = PropertyFlag::ReadOnly,
     .documentation = "The message of that exception; set only when "
                      ":k:prop:`have_exception<script_js.have_exception>` is true."},
    {.name = "exception_stack", .type = "string", .offset = 360, .flags = PropertyFlag::ReadOnly,
     .documentation = "The stack and context information of that exception; set only when "
                      ":k:prop:`have_exception<script_js.have_exception>` is true."},
};

// --- methods ---

constexpr ArgumentDecl kMethodNameOrSignature{"string", "method_name_or_signature",
                                              "A method name or a full signature; an overloaded method can be "
                                              "exported only by its full signature."};
constexpr ArgumentDecl kExportAlias{"string", "alias", "The name of the method in JavaScript."};
constexpr ArgumentDecl kClassName{"string", "class_name"};
constexpr ArgumentDecl kFilename{"string", "filename", "The file to load."};
constexpr ArgumentDecl kFileAlias{"string", "alias",
                                  "The name under which the underlying JavaScript engine knows the file."};
constexpr ArgumentDecl kAsModule{"bool", "as_module", "True to execute the code as a module, false as global code."};
constexpr ArgumentDecl kFilenames{"list", "filenames", "The files to load, each a ``string``."};
constexpr ArgumentDecl kFileAliases{"list", "aliases",
                                    "The names, as strings, under which the JavaScript engine knows the files."};
constexpr ArgumentDecl kCode{"string", "code", "The JavaScript code."};
constexpr ArgumentDecl kCodeAlias{"string", "alias", "The name of the file that the code is taken to come from."};
constexpr ArgumentDecl kCodes{"list", "codes", "The JavaScript fragments, each a ``string``."};
constexpr ArgumentDecl kCodeAliases{"list", "aliases",
                                    "The names, as strings, of the files that the fragments are taken to come "
                                    "from."};
constexpr ArgumentDecl kFunctionName{"string", "function_name",
                                     "The name of the JavaScript function, a member of ``globalThis``."};
constexpr ArgumentDecl kObject{"baseobj", "obj"};
constexpr ArgumentDecl kPropertyName{"string", "property_name"};
constexpr ArgumentDecl kMethodName{"string", "method_name"};

constexpr const char kExportGlobalMethodDoc[] =
    "Exposes a global script method to JavaScript as a member of the module ``kestro``.\n\n"
    "On failure it returns false and stores the issue message in "
    ":k:prop:`export_issue_message<script_js.export_issue_message>`. "
    "Callable only before this instance has executed any JavaScript.";

constexpr const char kExportGlobalMethodAliasDoc[] =
    "The same as the one-parameter form, under the name ``alias`` in JavaScript: since JavaScript has no true "
    "overloading, overloads are exported under different names.\n\n"
    "Exporting a bare name that has several overloads fails:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method area(real64 side) returns real64\n"
    "     return side * side\n"
    "  end\n\n"
    "  method area(real64 width, real64 height) returns real64\n"
    "     return width * height\n"
    "  end\n\n"
    "  instance script_js js\n"
    "  end\n\n"
    "  // false: the global method cannot be chosen because of too many overloads; give the full signature\n"
    "  bool chosen = js.export_global_method(\"area\", \"area\")\n"
    "  bool square = js.export_global_method(\"area(real64)\", \"square_area\")\n"
    "  bool rectangle = js.export_global_method(\"area(real64, real64)\", \"rectangle_area\")\n\n"
    "Overloads that differ in their number of parameters can be exported under one name, each by its full "
    "signature.";

constexpr const char kExportClassDoc[] =
    "Exposes a class to JavaScript as a member of the module ``kestro``. With ``instantiatable`` true, JavaScript "
    "code can create instances of it (the constructor takes the instance name).\n\n"
    "A class can be exported many times, but once it was exported as instantiatable this cannot be revoked. All "
    "its superclasses are exported silently as not instantiatable.\n\n"
    "On failure it returns false and stores the issue message in "
    ":k:prop:`export_issue_message<script_js.export_issue_message>`; on success a warning may still be stored "
    "there. Callable only before any JavaScript has run.\n\n"
    "A class is used from JavaScript either by exporting it as instantiatable or by exporting an existing "
    "instance (:k:meth:`export_instance<script_js.export_instance>`), each with some of its methods and "
    "properties exported; the two can be combined.";

constexpr const char kExportClassMethodDoc[] =
    "Exposes a method of a class to JavaScript. The class is exported silently as not instantiatable; it can be "
    "exported explicitly (:k:meth:`export_class<script_js.export_class>`) before or after.\n\n"
    "On failure it returns false and stores the issue message in "
    ":k:prop:`export_issue_message<script_js.export_issue_message>`. Callable only before any JavaScript has "
    "run.";

constexpr const char kExportClassMethodAliasDoc[] =
    "The same as the two-parameter form, under the name ``alias`` in JavaScript; the overloading rules of "
    ":k:meth:`export_global_method<script_js.export_global_method>` apply.\n\n"
    "A signature names aliased types by their main name: ``int32`` rather than ``int``, ``real32`` rather than "
    "``float``.";

constexpr const char kExportClassPropertyDoc[] =
    "Exposes a property of a class to JavaScript. The class is exported silently as not instantiatable; it can "
    "be exported explicitly (:k:meth:`export_class<script_js.export_class>`) before or after.\n\n"
    "On failure it returns false and stores the issue message in "
    ":k:prop:`export_issue_message<script_js.export_issue_message>`. Callable only before any JavaScript has "
    "run.";

constexpr const char kExportInstanceDoc[] =
    "Exposes an existing instance to JavaScript as the member ``name`` of the module ``kestro``. Its class is "
    "exported silently as not instantiatable; it can be exported explicitly "
    "(:k:meth:`export_class<script_js.export_class>`) before or after. Callable only before any JavaScript has "
    "run.\n\n"
    "The instance need not stay reachable from the script (for example after its parent is set to null): "
    "JavaScript can hand it back, for example as the result of :k:meth:`execute<script_js.execute>`.";

constexpr MethodDecl kScriptJsMethods[] = {
    {.name = "reset", .result = "void",
     .documentation = "Cleans the whole inner state, debugging included, as if the instance had been removed and "
                      "created again."},
    {.name = "export_global_method", .result = "bool", .arguments = {kMethodNameOrSignature},
     .documentation = kExportGlobalMethodDoc},
    {.name = "export_global_method", .result = "bool", .arguments = {kMethodNameOrSignature, kExportAlias},
     .documentation = kExportGlobalMethodAliasDoc},
    {.name = "export_class", .result = "bool",
     .arguments = {kClassName,
                   {"bool", "instantiatable", "True to let JavaScript code create instances of the class."}},
     .documentation = kExportClassDoc},
    {.name = "export_class_method", .result = "bool", .arguments = {kClassName, kMethodNameOrSignature},
     .documentation = kExportClassMethodDoc},
    {.name = "export_class_method", .result = "bool", .arguments = {kClassName, kMethodNameOrSignature, kExportAlias},
     .documentation = kExportClassMethodAliasDoc},
    {.name = "export_class_property", .result = "bool", .arguments = {kClassName, {"string", "property_name"}},
     .documentation = kExportClassPropertyDoc},
    {.name = "export_instance", .result = "bool", .arguments = {{"baseobj", "inst"}, {"string", "name"}},
     .documentation = kExportInstanceDoc},
    {.name = "do_file", .result = "var", .arguments = {kFilename},
     .documentation = "Loads JavaScript from the file and executes it. No export method should be called on this "
                      "instance afterwards.\n\n"
                      "The same as the two-parameter form with the file's path relative to "
                      ":k:prop:`base_directory<script_js.base_directory>` as the alias.",
     .entersScript = kEntersScript},
    {.name = "do_file", .result = "var", .arguments = {kFilename, kFileAlias},
     .documentation = "The same as the three-parameter form with ``as_module`` true.", .entersScript = kEntersScript},
    {.name = "do_file", .result = "var", .arguments = {kFilename, kFileAlias, kAsModule},
     .documentation = "Loads JavaScript from the file and executes it, as a module when ``as_module`` is true, "
                      "otherwise as global code.",
     .entersScript = kEntersScript},
    {.name = "do_files", .result = "var", .arguments = {kFilenames},
     .documentation = "Loads JavaScript from the named files, concatenates it and executes it. No export method "
                      "should be called on this instance afterwards.\n\n"
                      "The same as the two-parameter form with each file's path relative to "
                      ":k:prop:`base_directory<script_js.base_directory>` as its alias.",
     .entersScript = kEntersScript},
    {.name = "do_files", .result = "var", .arguments = {kFilenames, kFileAliases},
     .documentation = "The same as the three-parameter form with ``as_module`` true.", .entersScript = kEntersScript},
    {.name = "do_files", .result = "var", .arguments = {kFilenames, kFileAliases, kAsModule},
     .documentation = "Loads JavaScript from the named files, concatenates it and executes it, as a module when "
                      "``as_module`` is true, otherwise as global code.",
     .entersScript = kEntersScript},
    {.name = "do_string", .result = "var", .arguments = {kCode},
     .documentation = "Executes the JavaScript code. No export method should be called on this instance "
                      "afterwards.\n\n"
                      "The same as the two-parameter form with the alias \"<eval>\".",
     .entersScript = kEntersScript},
    {.name = "do_string", .result = "var", .arguments = {kCode, kCodeAlias},
     .documentation = "Executes the code as if it had been loaded from a file named ``alias``. The same as the "
                      "three-parameter form with ``as_module`` true.",
     .entersScript = kEntersScript},
    {.name = "do_string", .result = "var", .arguments = {kCode, kCodeAlias, kAsModule},
     .documentation = "Executes the code as if it had been loaded from a file named ``alias``, as a module when "
                      "``as_module`` is true, otherwise as global code.",
     .entersScript = kEntersScript},
    {.name = "do_strings", .result = "var", .arguments = {kCodes},
     .documentation = "Executes the JavaScript fragments as one piece of code. No export method should be called "
                      "on this instance afterwards.\n\n"
                      "The same as the two-parameter form with the alias \"<eval>\".",
     .entersScript = kEntersScript},
    {.name = "do_strings", .result = "var", .arguments = {kCodes, kCodeAliases},
     .documentation = "Executes the fragments as one piece of code as if they had been loaded from files with the "
                      "names in ``aliases``. The same as the three-parameter form with ``as_module`` true.",
     .entersScript = kEntersScript},
    {.name = "do_strings", .result = "var", .arguments = {kCodes, kCodeAliases, kAsModule},
     .documentation = "Executes the fragments as one piece of code as if they had been loaded from files with the "
                      "names in ``aliases``, as a module when ``as_module`` is true, otherwise as global code.",
     .entersScript = kEntersScript},
    {.name = "execute", .result = "var",
     .arguments = {kFunctionName, {"list", "args", "The arguments of the call."}},
     .documentation = "Calls the JavaScript function ``function_name`` with the arguments in ``args`` and returns "
                      "its result. The function must be a member of ``globalThis``. No export method should be "
                      "called on this instance afterwards.",
     .entersScript = kEntersScript},
    {.name = "execute", .result = "var", .arguments = {kFunctionName},
     .documentation = "The same as the two-parameter form, without arguments.", .entersScript = kEntersScript},
    {.name = "has_js_object", .result = "bool", .arguments = {kObject},
     .documentation = "True when the object was created in, or passed to, the JavaScript of this instance.",
     .attributes = kConstant, .symbol = "__ZNK6engine9script_js13has_js_objectERK7baseobj"},
    {.name = "get_js_type_name", .result = "string", .arguments = {kObject},
     .documentation = "Returns the JavaScript type name of the JavaScript object that stands for the engine "
                      "object, which must have been created in, or passed to, this instance's JavaScript.",
     .attributes = kConstant, .symbol = "__ZNK6engine9script_js16get_js_type_nameERK7baseobj"},
    {.name = "has_js_property", .result = "bool", .arguments = {kObject, kPropertyName},
     .documentation = "Tells whether the object has the JavaScript property. "
                      ":k:meth:`has_js_object<script_js.has_js_object>` must be true for the object.",
     .symbol = "__ZN6engine9script_js15has_js_propertyERK7baseobjRK6string"},
    {.name = "get_js_property", .result = "var", .arguments = {kObject, kPropertyName},
     .documentation = "Returns the value of the JavaScript property. "
                      ":k:meth:`has_js_object<script_js.has_js_object>` and "
                      ":k:meth:`has_js_property<script_js.has_js_property>` must both be true.",
     .attributes = kConstant, .symbol = "__ZNK6engine9script_js15get_js_propertyERK7baseobjRK6string"},
    {.name = "set_js_property", .result = "bool", .arguments = {kObject, kPropertyName, {"var", "property_value"}},
     .documentation = "Sets an existing JavaScript property; identical to the four-parameter form with ``or_add`` "
                      "false. :k:meth:`has_js_object<script_js.has_js_object>` and "
                      ":k:meth:`has_js_property<script_js.has_js_property>` must both be true.",
     .symbol = "__ZN6engine9script_js15set_js_propertyERK7baseobjRK6stringRK3var"},
    {.name = "set_js_property", .result = "bool",
     .arguments = {kObject, kPropertyName, {"var", "property_value"},
                   {"bool", "or_add", "True to create the property when it does not exist."}},
     .documentation = "Sets the JavaScript property, or with ``or_add`` true creates it when it does not exist. "
                      ":k:meth:`has_js_object<script_js.has_js_object>` must be true.",
     .symbol = "__ZN6engine9script_js15set_js_propertyERK7baseobjRK6stringRK3varb"},
    {.name = "has_js_method", .result = "bool", .arguments = {kObject, kMethodName},
     .documentation = "Tells whether the object has the JavaScript method. "
                      ":k:meth:`has_js_object<script_js.has_js_object>` must be true. JavaScript has no "
                      "overloading, so a name is given, not a signature.",
     .symbol = "__ZN6engine9script_js13has_js_methodERK7baseobjRK6string"},
    {.name = "call_js", .result = "var", .arguments = {kObject, kMethodName, {"list", "argument"}},
     .documentation = "Calls the named method of the JavaScript object with the arguments in the list. "
                      ":k:meth:`has_js_object<script_js.has_js_object>` and "
                      ":k:meth:`has_js_method<script_js.has_js_method>` must both be true.",
     .symbol = "__ZN6engine9script_js7call_jsERK7baseobjRK6stringRK4list", .entersScript = kEntersScript},
    {.name = "get_linked_js", .result = "list", .arguments = {kObject},
     .documentation = "Returns all instances of :k:class:`script_js` that have the object exposed to their "
                      "JavaScript environment.",
     .attributes = kStatic, .symbol = "__ZN6engine9script_js13get_linked_jsERK7baseobj"},
    {.name = "unlink_js", .result = "bool", .arguments = {kObject},
     .documentation = "Removes the JavaScript object that stands for ``obj`` when the link holds the last reference "
                      "to it.",
     .symbol = "__ZN6engine9script_js9unlink_jsERK7baseobj"},
    {.name = "get_linked_objects", .result = "list",
     .documentation = "Returns all objects exposed to this JavaScript environment.", .attributes = kConstant},
    {.name = "unlink_all", .result = "uint32",
     .documentation = "Removes all links between JavaScript and engine objects that only the link storage holds. "
                      "Returns the number of links removed."},
};

// --- events: the slots after those of stobj ---

constexpr const char kDebuggingStateDoc[] = "One of debugging_* constants";

constexpr MethodDecl kScriptJsEvents[] = {
    {.name = "on_error", .result = "void",
     .arguments = {{"string", "message", "The problem as the underlying implementation describes it."},
                   {"string", "stack",
                    "Context information and whatever stack information the implementation provides."}},
     .documentation = "Posted to the script every time a JavaScript exception is detected.",
     .vTableOffset = 32},
    {.name = "on_debugging_state_changed", .result = "void",
     .arguments = {{"uint32", "old_value", kDebuggingStateDoc}, {"uint32", "new_value", kDebuggingStateDoc}},
     .vTableOffset = 40},
};

// --- constants ---

constexpr auto state = uint32Constant;
constexpr ConstantDecl kScriptJsConstants[] = {
    state("debugging_off", 0,
          "Debugging is not active. Used by :k:prop:`debugging_state<script_js.debugging_state>` and "
          ":k:event:`on_debugging_state_changed<script_js::on_debugging_state_changed>`."),
    state("debugging_ready", 1,
          "The TCP (IPv4) port given by :k:prop:`debug_port<script_js.debug_port>` is open and listens for "
          "connections from a debugger. Used by :k:prop:`debugging_state<script_js.debugging_state>` and "
          ":k:event:`on_debugging_state_changed<script_js::on_debugging_state_changed>`."),
    state("debugging_active", 2,
          "A debugger is connected to that port and debugging is in progress. Used by "
          ":k:prop:`debugging_state<script_js.debugging_state>` and "
          ":k:event:`on_debugging_state_changed<script_js::on_debugging_state_changed>`."),
};

constexpr TypeDecl kScriptJs{
    .name = "script_js",
    .size = 376,
    .alignment = 8,
    .tail = 376,
    .vTableTail = 48,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kScriptJsProperties,
    .constants = kScriptJsConstants,
    .methods = kScriptJsMethods,
    .events = kScriptJsEvents,
    .documentation = kScriptJsDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::script_js{&kScriptJs, 1};

}  // namespace type_library
