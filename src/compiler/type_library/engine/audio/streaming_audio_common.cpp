// The declaration of the engine class `streaming_audio_common`: what the two players of audio that
// a script streams as data buffers share, `streaming_audio` and `streaming_audio_3d`. It holds the
// stream's state and last error, its volume, the format fixed when a subclass initialises the
// stream, the buffer queue, and the constants of the formats, the states and the failure codes; the
// events are the subclasses'. Every property is a field: the volume is assigned through the
// engine, the rest is only read. Scripts neither make its objects nor derive from it, so the class
// is sealed and has no generated constructors; the engine's streaming classes derive from it.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr PropertyDecl kStreamingAudioCommonProperties[] = {
    {.name = "state", .type = "uint32", .offset = 272, .flags = PropertyFlag::ReadOnly},
    {.name = "last_error", .type = "int32", .offset = 276, .flags = PropertyFlag::ReadOnly,
     .documentation = "The last error reported. Reset to error_none by any successful operation."},
    {.name = "volume", .type = "real32", .offset = 280, .flags = PropertyFlag::Setter,
     .documentation = "Default is 1.0."},
    {.name = "bits", .type = "uint32", .offset = 284, .flags = PropertyFlag::ReadOnly,
     .documentation = "Valid options are :k:const:`int_16_bits<streaming_audio_common::int_16_bits>` or "
                      ":k:const:`float_32_bits<streaming_audio_common::float_32_bits>`.\n\n"
                      "Set through :k:meth:`init_stream(bits, signed_int, sample_rate, channels, "
                      "buffer_size_ms)<streaming_audio.init_stream>`; wait for "
                      ":k:event:`on_ready()<streaming_audio::on_ready>` and then commence playing."},
    {.name = "signed_int", .type = "bool", .offset = 288, .flags = PropertyFlag::ReadOnly,
     .documentation = "False indiates bits refers to unsigned values."},
    {.name = "sample_rate", .type = "uint32", .offset = 292, .flags = PropertyFlag::ReadOnly,
     .documentation = "Valid is >= 44100."},
    {.name = "channels", .type = "uint32", .offset = 296, .flags = PropertyFlag::ReadOnly,
     .documentation = "Valid is 1 (mono) or 2 (stereo)."},
    {.name = "buffer_size_ms", .type = "uint32", .offset = 300, .flags = PropertyFlag::ReadOnly,
     .documentation = "Valid is 8ms to 10000ms inclusive.\n\n"
                      "The amount of playback, in milliseconds, that the sound library asks for each time it needs "
                      "more data to keep the stream going."},
};

constexpr MethodDecl kStreamingAudioCommonMethods[] = {
    {.name = "push_buffer", .result = "int32", .arguments = {{"data", "buffer"}},
     .documentation = "Enqueues another buffer to be picked up and played. Must conform to the values set in bits (8 "
                      "or 16) signed (true/false) integer PCM at the given sample_rate of sample_rate channels.\n\n"
                      "Buffers are treated as contiguous: one unbroken stream. "
                      ":k:prop:`bits<streaming_audio_common.bits>`, "
                      ":k:prop:`signed_int<streaming_audio_common.signed_int>`, "
                      ":k:prop:`sample_rate<streaming_audio_common.sample_rate>` and "
                      ":k:prop:`channels<streaming_audio_common.channels>` must be set before any buffer is pushed, "
                      "since their values serve for basic sanity checks of every pushed buffer.\n\n"
                      "Returns the number of buffers enqueued after the push. Negative on error.\n\n"
                      "Anticipate on_error(...) with error_bad_buffer_size."},
    {.name = "clear_buffers", .result = "void",
     .documentation = "Clear all enqueued buffers.\n\n"
                      "On a playing stream this may cause ``on_out_of_buffers`` to be raised."},
};

// The sample formats by their widths, the states, then the failure codes: the sound library's
// that a stream can meet, and the stream's own from -15.
constexpr auto format = uint32Constant;
constexpr auto state = uint32Constant;
constexpr auto code = int32Constant;
constexpr ConstantDecl kStreamingAudioCommonConstants[] = {
    format("int_16_bits", 16,
           "Indicates that the buffers you are providing are signed/unsigned 16 bit integer PCM."),
    format("float_32_bits", 32,
           "Indicates that the buffers you are providing conform to IEEE 754 32 bit float audio."),
    state("state_init_pending", 0),
    state("state_playing", 1),
    state("state_stopped", 2),
    code("error_none", 0),
    code("error_unknown", -1),
    code("error_uninitialized", -4),
    code("error_thread_error", -5),
    code("error_driver_error", -6),
    code("error_out_of_memory", -7),
    code("error_unrecognized_input_format", -8),
    code("error_play_failed", -11),
    code("error_bad_buffer_size", -12),
    code("error_missing_platform_data", -13),
    code("error_unsupported_property", -14),
    code("error_settings_already_committed", -15),
    code("error_invalid_bits", -16),
    code("error_invalid_sample_rate", -17),
    code("error_invalid_channels", -18),
    code("error_invalid_buffer_size_ms", -19),
};
static_assert(std::size(kStreamingAudioCommonConstants) == 21);

constexpr TypeDecl kStreamingAudioCommon{
    .name = "streaming_audio_common",
    .size = 320,
    .alignment = 8,
    .tail = 320,
    .vTableTail = 32,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed,
    .properties = kStreamingAudioCommonProperties,
    .constants = kStreamingAudioCommonConstants,
    .methods = kStreamingAudioCommonMethods,
    .documentation = "Base class for streaming audio objects.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::streaming_audio_common{&kStreamingAudioCommon, 1};

}  // namespace type_library
