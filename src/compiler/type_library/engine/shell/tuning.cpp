// The declaration of the engine class `tuning`: the engine-wide settings of the caches, the FMOD
// audio engine, frame dropping, the texture atlas and texture memory, as plain fields of the one
// engine object that scripts reach through `system.tuning`. It is sealed and has no constructors;
// only the frame dropping is assigned through the engine.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Each offset must equal the position of the field in the engine's object, since all but
// drop_frames are accessed as plain fields. The live entries stand 4 bytes apart from 272 to 312,
// also around the bool at 304: it fills one byte, and the next uint32 has to wait for the aligned
// offset 308. The two texture limits work as a pair: with the defaults, freeing of unused
// transient textures starts above 1024 MB and the emergency flush comes at 2048 MB, so the target
// has to stay below the limit to act first. Removed names carry the type void and no offset.
constexpr PropertyDecl kTuningProperties[] = {
    {.name = "reclaim_raw_files_in_frames", .type = "uint32", .offset = 272,
     .documentation = "The number of frames for which an entry of the file caches may go unused before it is "
                      "removed and unloaded. The default is 600 (10 seconds at 60 frames per second)."},
    {.name = "reclaim_unpacked_files_in_frames", .type = "uint32", .offset = 276,
     .documentation = "The same lag for the image cache. It is meant for the model cache too, whose entries are "
                      "at present never removed. The default is 300 (5 seconds at 60 frames per second)."},
    {.name = "audio_stream_buffer_size", .type = "int32", .offset = 280,
     .documentation = "The number of bytes set aside as buffer when audio is streamed. The default is 16384. FMOD "
                      "audio engine only."},
    {.name = "audio_number_of_dsp_buffers", .type = "int32", .offset = 284,
     .documentation = "The number of buffers of the audio mixer, which sets the mixer's latency. The default is "
                      "4. FMOD audio engine only."},
    {.name = "drop_frames", .type = "int32", .offset = 288, .flags = PropertyFlag::Setter,
     .documentation = "The number of frames that the engine drops. The default is 0.\n\n"
                      "On Android the engine targets fixed frame rates: -1 the hardware limit, 0 60, 1 30 and 2 20 "
                      "frames per second."},
    {.name = "audio_software_channels", .type = "int32", .offset = 292,
     .documentation = "The largest number of software-mixed channels. The default is 32. FMOD audio engine only."},
    {.name = "audio_dsp_resampler", .type = "int32", .offset = 296,
     .documentation = "The quality of the resampling:\n\n"
                      "- 0: no interpolation, with a high-frequency aliasing hiss that is audible depending on the "
                      "sample rate of the sound;\n"
                      "- 1: linear interpolation, fast and good, with a very slight low-pass effect on "
                      "low-frequency sounds;\n"
                      "- 2: cubic interpolation, slower and better;\n"
                      "- 3: five-point spline interpolation, the slowest and the best.\n\n"
                      "The default is 3. FMOD audio engine only."},
    {.name = "max_atlas_entry_size", .type = "uint32", .offset = 300,
     .documentation = "Images larger than this get a texture unit of their own instead of sharing an atlas with "
                      "smaller textures. The default is 512. A temporary measure until the texture cache is "
                      "repaired."},
    {.name = "warn_synchronous_image_loading", .type = "bool", .offset = 304,
     .documentation = "When true, the engine prints a warning whenever an image is loaded synchronously. The "
                      "default is false."},
    {.name = "texture_memory_emergency_limit", .type = "uint32", .offset = 308,
     .documentation =
         "The texture memory in MB at which the texture manager frees all transient textures; the contents of "
         ":k:class:`streaming_texture<streaming_texture>` and :k:class:`render_target<render_target>` objects are "
         "not cleared.\n\n"
         "It is not meant to be reached, since "
         ":k:prop:`texture_memory_usage_target<tuning.texture_memory_usage_target>` keeps the usage below it; it "
         "is reached only when streaming textures and render targets leave no room for transient textures, or "
         "when very many transient textures load in one frame. When it is reached, the global event "
         ":k:event:`on_texture_memory_flush<program::on_texture_memory_flush>` of :k:class:`program<program>` fires "
         "with the constant "
         ":k:const:`texture_flush_texture_manager<program::texture_flush_texture_manager>`.\n\n"
         "It is compared with the sum of the :k:class:`metrics<metrics>` properties "
         ":k:prop:`texture_transient_memory<metrics.texture_transient_memory>`, "
         ":k:prop:`texture_streaming_memory<metrics.texture_streaming_memory>` and "
         ":k:prop:`texture_render_target_memory<metrics.texture_render_target_memory>`. The default is 2048 MB."},
    {.name = "texture_memory_usage_target", .type = "uint32", .offset = 312,
     .documentation =
         "The memory limit above which the texture manager starts to free the oldest transient textures that are "
         "not in use, so as to keep the GPU memory usage below it.\n\n"
         "It is compared with the sum of the :k:class:`metrics<metrics>` properties "
         ":k:prop:`texture_transient_memory<metrics.texture_transient_memory>`, "
         ":k:prop:`texture_streaming_memory<metrics.texture_streaming_memory>` and "
         ":k:prop:`texture_render_target_memory<metrics.texture_render_target_memory>`. The default is 1024 MB."},
    {.name = "async_delay_when_empty", .type = "void", .removal = "in 5.19"},
    {.name = "async_delay_between_requests", .type = "void", .removal = "in 5.19"},
    {.name = "target_fps", .type = "void", .removal = "in 3.3"},
    {.name = "background_fps", .type = "void", .removal = "in 3.3"},
    {.name = "touch_events_per_frame_limit", .type = "void", .removal = "in 3.3"},
};

// The method is the script's own way to a flush, beside the one that the texture manager makes at
// texture_memory_emergency_limit. Both raise the same global event, so a handler has to look at
// the constant it receives to tell them apart: texture_flush_script after this call,
// texture_flush_texture_manager after the emergency limit. A handler that calls this method
// without that check would answer its own flush with another one.
constexpr MethodDecl kTuningMethods[] = {
    {.name = "flush_texture_cache", .result = "void",
     .documentation = "Makes the texture manager remove all transient textures, freeing as much GPU memory as it "
                      "safely can. The global event "
                      ":k:event:`on_texture_memory_flush<program::on_texture_memory_flush>` of "
                      ":k:class:`program<program>` fires with the constant "
                      ":k:const:`texture_flush_script<program::texture_flush_script>`."},
};

// The last live field, texture_memory_usage_target, ends at 312 + 4 = 316, and the alignment of 8
// rounds that up to the size 320. The class declares no events, so its table ends at 32, the
// offset at which the timer class places its first own slot after those of stobj. The constants
// and events members are left out and keep their defaults. Without the Lifecycle flag no
// constructors are added. A new field after the last one could use offset 316 without changing the
// size, if the engine's object has it there.
constexpr TypeDecl kTuning{
    .name = "tuning",
    .size = 320,
    .alignment = 8,
    .tail = 320,
    .vTableTail = 32,
    .flags = ClassFlag::Sealed | ClassFlag::VTableGetter,
    .properties = kTuningProperties,
    .methods = kTuningMethods,
};

}  // namespace

// A class declared in this unit becomes visible outside it through this span, because the unnamed
// namespace hides kTuning itself. The qualified name requires that units already declares tuning,
// so the include must come first. To export a second class from here, both declarations would have
// to stand in one array: a span of length 2 over the address of the single kTuning would read past
// the object.
constexpr std::span<const TypeDecl> units::tuning{&kTuning, 1};

}  // namespace type_library
