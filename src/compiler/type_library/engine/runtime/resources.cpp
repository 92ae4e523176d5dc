// The declaration of the engine class `resources`: the one engine object, reached through
// `system.resources`, that manages the immutable assets the engine loads as needed, caches into
// binary files and can recache and reload while an application runs. Its members set and report
// the project root, log and unload loaded resources, make and delete caches, prepare packages,
// check resources for being out of date and map resource names to file names; the mode of cache
// making has no field and is read and written through the engine's accessors. Three methods are
// kept only to report them as removed. Sealed, no constructors.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// --- the class text ---

constexpr const char kResourcesDoc[] =
    "Resources are immutable assets that are loaded as needed. The class is found inside the "
    ":k:class:`system<system>` class, as ``system.resources``.\n\n"
    "A resource is defined by a file whose extension begins with \".k\" (for example \".kanim\", \".kskel\" or "
    "\".kamap\"). The file is JSON, so that changes made on separate version-control branches can be merged. It "
    "begins with a version number; then come two arrays of relative paths: first the dependencies (other "
    "resource files, or graphics and audio files such as \".fbx\", \".glb\" or \".wav\"), then the other paths "
    "that the resource refers to without depending on them. Later parts of the file refer to the paths by index, "
    "in ``path_index`` or ``path_indices`` blocks. Because the paths come first, they can be read, and changed "
    "when files are moved or given new names, without parsing the rest of the file.\n\n"
    "Every resource file is cached into a binary file in a folder named \"krs_cached\" inside the resource's own "
    "folder, with the same root name and \"_cached\" appended to the extension: \"anims/walk.kanim\" is cached "
    "as \"anims/krs_cached/walk.kanim_cached\". Cached files begin with a version number, so that an obsolete "
    "file is refused before any structure is allocated. Cached files are not to be put under version control: "
    "the ignore file should list \"krs_cached/\".\n\n"
    "In ahead-of-time (AOT) builds all resources are cached during the build, and the source files, the "
    "resource files included, are deleted; the package list must reflect that.\n\n"
    "Loading a resource, an animation for example, runs this sequence:\n\n"
    "1. Derive the path of the cached file.\n"
    "2. Recache if the cached file does not exist, if the resource file is newer than it, if any dependency is "
    "newer than it, or if a dependency that is itself a resource would need recaching (chains two or three deep "
    "are common).\n"
    "3. Start loading the cached file. If its version is obsolete (and it was not just recached) or any failure "
    "occurs while reading it, recache.\n"
    "4. If loading still fails, print a warning and return a null resource.\n\n"
    "To avoid hitches at run time all resources can be cached beforehand, with the engine's ``--cache-all`` "
    "option or with :k:meth:`cache_all<resources.cache_all>`. Source files are best kept beside the resource, "
    "under the same name.\n\n"
    "Live Recaching\n"
    "--------------\n\n"
    "Resources that are already in use can be recached and reloaded while the application runs, through "
    ":k:meth:`check_recache_all<resources.check_recache_all>` or "
    ":k:meth:`enable_continuous_recache_checking<resources.enable_continuous_recache_checking>`. "
    ":k:class:`resource_listener<resource_listener>` objects react to the changes, and a "
    ":k:class:`check_recache_guard<check_recache_guard>` object is put around code that loads resources.\n\n"
    "Inlined Resources\n"
    "-----------------\n\n"
    "A resource can be inlined into another. Its JSON and cached forms are then part of the parent: the parent "
    "inherits all of the child's paths, the child's path indices are the parent's, and the inlined resource has "
    "no file name.\n\n"
    "Resource Thumbnails\n"
    "-------------------\n\n"
    "Some kinds of resources get a thumbnail when they are cached: a PNG image in the \"krs_cached\" folder, "
    "named by the resource's root name, an underscore, the resource extension without its dot, and "
    "\"_thumb.png\" (\"chair.kmod\" gets \"krs_cached/chair_kmod_thumb.png\").\n\n"
    "Resource File Examples\n"
    "----------------------\n\n"
    "An animation map:\n\n"
    ".. sourcecode:: json\n\n"
    "  {\n"
    "      \"version\": 1,\n"
    "      \"dependencies\": [],\n"
    "      \"paths\": [\"walk.kanim\", \"run.kanim\"],\n"
    "      \"animations\": {\n"
    "          \"walk\": {\"path_indices\": [0]},\n"
    "          \"run\": {\"path_indices\": [1]}\n"
    "      }\n"
    "  }\n\n"
    "A model whose second material is inlined:\n\n"
    ".. sourcecode:: json\n\n"
    "  {\n"
    "      \"version\": 1,\n"
    "      \"dependencies\": [\"chair.fbx\", \"wood.kmat\", \"cloth.png\"],\n"
    "      \"paths\": [],\n"
    "      \"source\": {\"path_index\": 0},\n"
    "      \"materials\": [\n"
    "          {\"path_index\": 1},\n"
    "          {\"inlined\": {\"texture\": {\"path_index\": 2}}}\n"
    "      ]\n"
    "  }\n\n"
    "Commandlets\n"
    "-----------\n\n"
    "The engine's command-line commandlets help to rename, move and delete resource files and to make package "
    "builds: see :ref:`file_manipulation_commandlets` and :ref:`caching_commandlets`.";

// --- properties ---

constexpr const char kCreateCachesDoc[] =
    "Controls whether the engine may create cached resources. When it may not, it assumes that all resources "
    "are already cached and that no source files are present.\n\n"
    "Meant for tools only, for example to let AOT builds of an editor, a viewer or a model converter cache "
    "resources. The three modes:\n\n"
    "- :k:const:`Default<resources::create_caches_default>`: AOT builds assume that every resource is cached and "
    "only load cached versions.\n"
    "- :k:const:`Enabled<resources::create_caches_enabled>`: even an AOT build compares the time stamps of the "
    "cached files with their sources and caches as needed.\n"
    "- :k:const:`Disabled<resources::create_caches_disabled>`: even a just-in-time (JIT) build assumes that every "
    "resource is cached and always loads the cached version.";

// The row gives no offset, unlike the properties of `process`, because there is no field to point
// at: `AccessorOnly` says so, and `Getter` and `Setter` name both directions as going through the
// engine. Compare `filename` in `qzvfile`, which has an offset and only the `Setter` flag. The
// three flags belong together here; without either accessor flag, that direction would have
// neither a field nor an accessor to use. The int32 type matches the constants below, which are
// made with `int32Constant`, so a script assigns one of them directly, as in setting
// `create_caches` to `create_caches_enabled`, which passes 2 to the setter.
constexpr PropertyDecl kResourcesProperties[] = {
    {.name = "create_caches", .type = "int32",
     .flags = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter,
     .documentation = kCreateCachesDoc},
};

// --- methods ---

constexpr MethodDecl kResourcesMethods[] = {
    {.name = "set_project_root", .result = "void", .arguments = {{"string", "path"}, {"bool", "exact"}},
     .documentation = "Sets the project root of the resource system: ``path`` is the root itself when ``exact`` is "
                      "true, otherwise a file or folder inside the root. The project root is where \"project.k\", "
                      "\"start.k\" or an equivalent file lies; every asset that the resource system manages lies "
                      "under it.\n\n"
                      "Only for tools, such as a model converter or an editor that tells the resource system about a "
                      "project other than its own."},
    {.name = "get_project_root", .result = "string", .documentation = "Returns the path of the project root."},
    {.name = "log_resource", .result = "void", .arguments = {{"string", "filename"}, {"string", "message_prefix"}},
     .documentation = "Logs at the info level the status of the given resource, including its reference count, "
                      "which is always one more than the number of outside references. ``message_prefix`` is "
                      "printed at the start of the line.",
     .attributes = kConstant},
    {.name = "log_loaded_resources", .result = "void",
     .documentation = "Logs at the info level all currently loaded resources with their reference counts (always "
                      "one more than the number of outside references).",
     .attributes = kConstant},
    {.name = "unload_unused_resources", .result = "uint32",
     .documentation = "Unloads every loaded resource that is not in use, so that later requests load it again, "
                      "recaching if needed. Returns the number of resources left."},
    {.name = "delete_caches", .result = "void",
     .documentation = "Deletes every \"krs_cached\" folder under the project root. See the engine's "
                      "``--delete-caches`` option for details."},
    {.name = "cache_resource", .result = "bool", .arguments = {{"string", "filename"}},
     .documentation = "Caches this one resource. Returns true on full success, false if anything failed. See the "
                      "engine's ``--cache-all`` option."},
    {.name = "cache_all", .result = "bool",
     .documentation = "Loads every resource under the project root, caching those that are out of date. Returns "
                      "true on full success, false if anything failed. See the engine's ``--cache-all`` option."},
    {.name = "delete_sources", .result = "void",
     .documentation = "Deletes all source resource files and the files they depend on (such as \".fbx\" or "
                      "\".gltf\" files). For AOT packaging tools only; see the engine's ``--delete-sources`` "
                      "option."},
    {.name = "write_package_txt", .result = "void",
     .documentation = "Writes the file \"manifest/preview/package.txt\" from built-in exclude and include patterns, "
                      "which a file \"manifest/preview/package_files.json\" can extend. For AOT packaging tools "
                      "only; see the engine's ``--write-package-txt`` option."},
    {.name = "check_recache_all", .result = "void",
     .documentation = "Checks all current resources for being out of date (any dependency newer than the cached "
                      "file), recaches and reloads those that are, and calls back the recache listeners "
                      "(:k:class:`resource_listener<resource_listener>`)."},
    {.name = "enable_continuous_recache_checking", .result = "void", .arguments = {{"bool", "enable"}},
     .documentation = "Switches continuous checking on or off: each frame one resource is tested, and when it is "
                      "out of date :k:meth:`check_recache_all<resources.check_recache_all>` is called."},
    {.name = "get_recached_paths", .result = "list",
     .documentation = "Returns the list of all resources that were reloaded during the last check. Only valid "
                      "while the global notification runs (the listeners' callback for any resource, "
                      ":k:event:`on_resource_recached<resource_listener::on_resource_recached>`).",
     .attributes = kConstant},
    {.name = "make_display_filename", .result = "string", .arguments = {{"string", "filename"}},
     .documentation = "Returns the file name made relative to the current project root "
                      "(:k:meth:`set_project_root<resources.set_project_root>`); meant for logs and displays.",
     .attributes = kConstant},
    {.name = "get_resource_extension", .result = "string", .arguments = {{"string", "resource_name"}},
     .documentation = "Takes the class name of a kind of resource, such as \"Model\" or \"Material\", and returns "
                      "the file extension of that kind, such as \".kmod\" or \".kmat\". For tools.",
     .attributes = kConstant},
    {.name = "get_thumbnail_filename", .result = "string", .arguments = {{"string", "resource_filename"}},
     .documentation = "For a resource file name, such as that of a \".kmod\" file, returns the name of its "
                      "thumbnail file when one should exist, else the empty text. The thumbnail is an image that "
                      "can be displayed.",
     .attributes = kConstant},
    {.name = "check_reload_all", .result = "void",
     .note = "in 6.6, use :k:meth:`check_recache_all<resources.check_recache_all>` instead",
     .attributes = kRemoved},
    {.name = "enable_continuous_check_reload", .result = "void", .arguments = {{"bool", "enable"}},
     .note = "in 6.6, use :k:meth:`enable_continuous_recache_checking<resources.enable_continuous_recache_checking>` "
             "instead",
     .attributes = kRemoved},
    {.name = "get_reloaded_paths", .result = "list",
     .note = "in 6.6, use :k:meth:`get_recached_paths<resources.get_recached_paths>` instead",
     .attributes = kConstant | kRemoved},
};

// Enabled is declared before disabled, though numbered after it.
constexpr auto mode = int32Constant;
// The numbers are neither a scale nor bits. A test such as greater than 0 would take in both
// enabled (2) and disabled (1), which mean opposite things, so a mode has to be compared for
// equality; 1 | 2 gives 3, which names no mode. Default (0) is the one whose effect depends on the
// build: a JIT build creates caches and an AOT build only loads them. Enabled makes both compare
// time stamps and cache as needed, and disabled makes both load cached versions without that
// comparison. The property text refers to these constants by name, so a rename must reach it as
// well.
constexpr ConstantDecl kResourcesConstants[] = {
    mode("create_caches_default", 0,
         "AOT builds assume that all resources are cached; JIT builds create cached versions."),
    mode("create_caches_enabled", 2,
         "Caching is enabled even in an AOT build; useful for tools such as an editor or a viewer."),
    mode("create_caches_disabled", 1, "Caching is disabled; useful for testing."),
};

// No events are declared, so `vTableTail` stays at 32, the offset at which the first event slot
// lies in classes that have events. News of a recache reaches scripts through `resource_listener`
// instead, whose single event at 32 gives it a tail of 40. The size of 272 goes with the one
// property having no field: a property stored in the object would need a larger `size` and `tail`.
// `Sealed` without `Lifecycle` fits a class whose one object is reached through
// `system.resources`. The method table still includes the three removed names, so that old scripts
// get their notes on what to use instead.
constexpr TypeDecl kResources{
    .name = "resources",
    .size = 272,
    .alignment = 8,
    .tail = 272,
    .vTableTail = 32,
    .flags = ClassFlag::Sealed | ClassFlag::VTableGetter,
    .properties = kResourcesProperties,
    .constants = kResourcesConstants,
    .methods = kResourcesMethods,
    .documentation = kResourcesDoc,
};

}  // namespace

// This is the end of the chain: the span leads to `kResources`, which leads to the property,
// constant and method tables and to the long class text. All of these are constexpr objects at
// namespace scope, so the whole chain is fixed at compile time, needs no set-up call before use
// and does not depend on the order in which source files are initialized. Keep it that way when
// extending the class: an entry that needs work at run time would not compile in these tables.
constexpr std::span<const TypeDecl> units::resources{&kResources, 1};

}  // namespace type_library
