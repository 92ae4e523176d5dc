// The declaration of the engine class `metrics`: the frame and performance counters of the running
// application, which scripts reach as `program.metrics`, the switches of profiling and tracing,
// the profiling blocks a script marks itself, and the names of the timings it had before
// profiling replaced them. There is one metrics object, made by the engine: the class is sealed.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Marks a value that scripts may read but not assign. It has no accessor flag, so each entry that
// uses it must give the offset of a real field. The offsets are written out by hand and have to
// leave room for the type: cpu_usage is a real32 at 272, so the next field starts at 276. The last
// of the first 4-byte group sits at 312 and ends at 316, but frame_count is a uint64 and starts at
// 320, the next multiple of 8, which leaves four bytes unused. profiling_output at 384 leaves this
// flag out, which makes it assignable.
constexpr uint32_t kCounter = PropertyFlag::ReadOnly;
// No field of its own: the engine reaches the value only through the accessors.
constexpr uint32_t kSwitch = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter;
// Differs from kSwitch in having ReadOnly in place of Setter, so a script can read the value
// through the getter but has no way to assign it. It serves the three object counts, which give no
// offset because there is no field to point at. An entry that moves from kCounter to this set must
// therefore drop its offset, and one that moves the other way must gain one. The two switches keep
// the setter because a script turns profiling and tracing on and off by assigning them.
constexpr uint32_t kCount = PropertyFlag::ReadOnly | PropertyFlag::AccessorOnly | PropertyFlag::Getter;

// Fields from 272, where the stobj part ends: 4-byte counters, then the 8-byte ones from 320.
constexpr PropertyDecl kMetricsProperties[] = {
    {.name = "cpu_usage", .type = "real32", .offset = 272, .flags = kCounter,
     .documentation = "The CPU usage of the process in percent. Updated every 5 seconds."},
    {.name = "virtual_memory_usage", .type = "uint32", .offset = 276, .flags = kCounter,
     .documentation = "The virtual memory that the operating system reserved for the process, in Kb. Updated "
                      "every 5 seconds."},
    {.name = "texture_memory_usage", .type = "uint32", .offset = 280, .flags = kCounter,
     .documentation = "The texture memory usage in Kb."},
    {.name = "draw_calls", .type = "uint32", .offset = 284, .flags = kCounter,
     .documentation = "The number of draw calls. Updated each frame."},
    {.name = "fps", .type = "real32", .offset = 288, .flags = kCounter,
     .documentation = "The frames per second. Updated each frame."},
    {.name = "handles", .type = "uint32", .offset = 292, .flags = kCounter,
     .documentation = "The open handles of the process. Updated every 5 seconds. Windows only."},
    {.name = "file_cache_length", .type = "uint32", .offset = 296, .flags = kCounter,
     .documentation = "The number of entries in the file cache. Updated each frame."},
    {.name = "image_cache_length", .type = "uint32", .offset = 300, .flags = kCounter,
     .documentation = "The number of entries in the image cache. Updated each frame."},
    {.name = "texture_transient_memory", .type = "uint32", .offset = 304, .flags = kCounter,
     .documentation = "The GPU memory of the transient textures in MB. Updated each frame."},
    {.name = "texture_streaming_memory", .type = "uint32", .offset = 308, .flags = kCounter,
     .documentation = "The GPU memory of the streaming textures in MB. Updated each frame."},
    {.name = "texture_render_target_memory", .type = "uint32", .offset = 312, .flags = kCounter,
     .documentation = "The GPU memory of the render targets in MB. Updated each frame."},
    {.name = "frame_count", .type = "uint64", .offset = 320, .flags = kCounter,
     .documentation = "The number of frames (ticks) since the start of the application."},
    {.name = "scene_tree_updates", .type = "uint64", .offset = 328, .flags = kCounter,
     .documentation = "The number of updates to the scene tree in the last frame."},
    {.name = "scene_tree_skipped_stobjs", .type = "uint64", .offset = 336, .flags = kCounter,
     .documentation = "The objects of the scene tree that are not :k:class:`visobj<visobj>` objects, skipped "
                      "together with their subtrees in the rendering of the last frame (the subtrees are not "
                      "counted).\n\n"
                      "See :k:prop:`scene_tree_rendered_visobjs<metrics.scene_tree_rendered_visobjs>` for how the "
                      "scene-tree counters are counted."},
    {.name = "scene_tree_skipped_invisible_visobjs", .type = "uint64", .offset = 344, .flags = kCounter,
     .documentation = "The invisible :k:class:`visobj<visobj>` objects skipped together with their subtrees in "
                      "the last frame (the subtrees are not counted).\n\n"
                      "See :k:prop:`scene_tree_rendered_visobjs<metrics.scene_tree_rendered_visobjs>` for how the "
                      "scene-tree counters are counted."},
    {.name = "scene_tree_skipped_opted_out_visobjs", .type = "uint64", .offset = 352, .flags = kCounter,
     .documentation = "The :k:class:`visobj<visobj>` objects that opted out of rendering in the last frame.\n\n"
                      "See :k:prop:`scene_tree_rendered_visobjs<metrics.scene_tree_rendered_visobjs>` for how the "
                      "scene-tree counters are counted."},
    {.name = "scene_tree_rendered_visobjs", .type = "uint64", .offset = 360, .flags = kCounter,
     .documentation =
         "The :k:class:`visobj<visobj>` objects rendered in the last frame.\n\n"
         "Every frame the engine walks the scene tree depth-first, starting from the window:\n\n"
         "- an object that is not a visobj is skipped together with its subtree and counted in "
         ":k:prop:`scene_tree_skipped_stobjs<metrics.scene_tree_skipped_stobjs>`;\n"
         "- a visobj whose :k:prop:`visible<visobj.visible>` is false is skipped together with its subtree and "
         "counted in :k:prop:`scene_tree_skipped_invisible_visobjs<metrics.scene_tree_skipped_invisible_visobjs>`;\n"
         "- each remaining visobj may opt out of rendering, and is then counted in "
         ":k:prop:`scene_tree_skipped_opted_out_visobjs<metrics.scene_tree_skipped_opted_out_visobjs>`;\n"
         "- the rest are rendered and counted here."},
    {.name = "index_buffers_total", .type = "uint32", .offset = 368, .flags = kCounter,
     .documentation = "The number of index buffers that exist."},
    {.name = "index_buffer_updates", .type = "uint32", .offset = 372, .flags = kCounter,
     .documentation = "The number of index buffers updated this frame."},
    {.name = "vertex_buffers_total", .type = "uint32", .offset = 376, .flags = kCounter,
     .documentation = "The number of vertex buffers that exist."},
    {.name = "vertex_buffer_updates", .type = "uint32", .offset = 380, .flags = kCounter,
     .documentation = "The number of vertex buffers updated this frame."},
    {.name = "profiling", .type = "bool", .flags = kSwitch,
     .documentation = "Enables the writing of profiling data. The default is false.\n\n"
                      "The data are written to \"kestro_trace.json\" with the time stamp of the start appended to "
                      "the file name: the name is :k:prop:`profiling_output<metrics.profiling_output>` followed "
                      "by that time stamp. The profiling of scripts has to be generated when the scripts are "
                      "built. The engine buffers each profiling call and writes once per frame. The file is in "
                      "the Google Trace Event Format."},
    // The one counter a script may assign.
    {.name = "profiling_output", .type = "string", .offset = 384,
     .documentation = "The path and the base file name of the profiling output. The default is "
                      "\"kestro_profiling\", so the output goes to the current working directory as "
                      "\"kestro_profiling_<timestamp>.json\"; a released application should point it at a "
                      "writable location."},
    {.name = "tracing", .type = "bool", .flags = kSwitch,
     .documentation = "Enables the tracing of the code execution. The default is false.\n\n"
                      "Tracing needs the tracing calls that the compiler's call-stack tracing options generate, "
                      "with an intrusive tracing level of 3 (statements) or 4 (statements and expressions). "
                      "While it is on, a log message \"TraceStatement\" or \"TraceExpression\" is written at the "
                      "level verbose on reaching the next statement or expression."},
    {.name = "objects", .type = "uint32", .flags = kCount,
     .documentation = "The number of alive objects, updated as objects are created and deleted."},
    {.name = "objects_in_object_hierarchy", .type = "uint32", .flags = kCount,
     .documentation = "The number of objects reachable from the system object through parent-child links."},
    {.name = "orphaned_objects", .type = "uint32", .flags = kCount,
     .documentation = "The number of objects without a parent."},
    // Timings of earlier versions, which profiling replaced.
    {.name = "housekeeping_time", .type = "void", .removal = "in 4.18"},
    {.name = "texture_cache_length", .type = "void", .removal = "in 6.1"},
    {.name = "engine_pre_script_time", .type = "void", .removal = "in 6.1, use program.metrics.profiling instead"},
    {.name = "script_time", .type = "void", .removal = "in 6.1, use program.metrics.profiling instead"},
    {.name = "engine_post_script_time", .type = "void", .removal = "in 6.1, use program.metrics.profiling instead"},
    {.name = "on_tick_time", .type = "void", .removal = "in 6.1, use program.metrics.profiling instead"},
    {.name = "scenetree_process_time", .type = "void", .removal = "in 6.1, use program.metrics.profiling instead"},
    {.name = "pre_render_time", .type = "void", .removal = "in 6.1, use program.metrics.profiling instead"},
    {.name = "render_time", .type = "void", .removal = "in 6.1, use program.metrics.profiling instead"},
    {.name = "idle_time", .type = "void", .removal = "in 6.1, use program.metrics.profiling instead"},
};

constexpr AliasDecl kMetricsPropertyAliases[] = {{"ticks", "frame_count"}};

// The three profile methods work together with the profiling switch. A block is a pair of calls
// with the same text: profile_begin("load") is closed by profile_end("load"), while
// profile_immediate("loaded") marks a single point and stands alone. write_ram_stats is
// independent of them. Its time axis stands for memory, so a resource of 5 MB shows as a bar of 5
// seconds, and it is the one entry here with kConstant. All four return void, so a call hands the
// script no result to test. None has a vTableOffset, so adding a method here leaves the vTableTail
// of the class as it is.
constexpr MethodDecl kMetricsMethods[] = {
    {.name = "write_ram_stats", .result = "void", .arguments = {{"string", "filename"}},
     .documentation = "Writes a Perfetto-style JSON file of the current RAM use, GPU and CPU, at the scale of 1 "
                      "second = 1 MB, with one hierarchy by resource (a model includes its textures) and one by "
                      "file directory.",
     .attributes = kConstant},
    {.name = "profile_begin", .result = "void", .arguments = {{"string", "block_name"}},
     .documentation = "Opens a profiling block in the category \"Kestro Script Custom\", named by ``block_name``. "
                      "It needs a matching :k:meth:`profile_end()<metrics.profile_end>`. The block is recorded "
                      "only while :k:prop:`profiling<metrics.profiling>` is true."},
    {.name = "profile_end", .result = "void", .arguments = {{"string", "block_name"}},
     .documentation = "Closes the profiling block named ``block_name``, opened by "
                      ":k:meth:`profile_begin()<metrics.profile_begin>`."},
    {.name = "profile_immediate", .result = "void", .arguments = {{"string", "tag"}},
     .documentation = "Creates an instant point in the profiling data; it needs no matching end."},
};

// Ties the tables above into one type. The last field declared here, profiling_output, starts at
// 384 and as a 16-byte string ends at 400, so most of the 1368 bytes belong to no declared
// property; the size cannot be worked out from the table. It is a multiple of the alignment, 171
// times 8. The class declares no events, so vTableTail stays at 32, the offset at which the
// program class places its first event. There is no instanceName either: scripts get the object
// through the property of program whose type text is "metrics", which must match the name given
// here.
constexpr TypeDecl kMetrics{
    .name = "metrics",
    .size = 1368,
    .alignment = 8,
    .tail = 1368,
    .vTableTail = 32,
    .flags = ClassFlag::Sealed | ClassFlag::VTableGetter,
    .properties = kMetricsProperties,
    .propertyAliases = kMetricsPropertyAliases,
    .methods = kMetricsMethods,
    .documentation = "This class contains read-only properties with metrics of the application. It is found "
                     "inside the :k:class:`program<program>` class.\n\n"
                     ".. sourcecode:: kestro\n\n"
                     "  println(\"Current FPS = \" + program.metrics.fps)",
};

}  // namespace

// Stands outside the unnamed namespace because kMetrics and its tables are visible in this source
// file alone; this span is how other code reaches them. The qualified name needs an earlier
// declaration of units::metrics, so the two must agree in type. A span holds a pointer and a count
// and owns nothing, which works here because kMetrics exists for the whole run of the program. The
// count 1 matches the single object behind the pointer: a second type would need an array of
// TypeDecl, since raising the count alone would make readers run past kMetrics.
constexpr std::span<const TypeDecl> units::metrics{&kMetrics, 1};

}  // namespace type_library
