// The declaration of the engine class `streaming_audio`: a player of raw audio that a script
// streams to it as data buffers, 16-bit integer PCM or 32-bit float samples at a given sample rate
// and channel count, with a pan and a pitch of its own. The state, the volume, the format, the
// buffer queue and the constants are its base's, `streaming_audio_common`; this class adds the
// pan and pitch fields, assigned through the engine, the stream's initialisation and playback, and
// the stream's four events. Scripts make their own players, so the runner adds the generated
// constructors and destructor.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/engine/audio/audio_rows.h"

namespace type_library {
namespace {

constexpr const char kStreamingAudioDoc[] =
    "Supports streaming 16 bit signed or unsigned integer PCM or IEEE 754 32 bit float raw audio at a given sample "
    "rate for a given number of channels.\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method next_buffer() returns data\n"
    "     data samples\n"
    "     // fill samples with the next stretch of 16 bit signed stereo PCM at 44100 Hz\n"
    "     return samples\n"
    "  end\n\n"
    "  instance streaming_audio strm\n"
    "     // 64 is the maximum buffer size in ms\n"
    "     bool initialised = .init_stream(streaming_audio.int_16_bits, true, 44100, 2, 64)\n\n"
    "     method on_ready() override\n"
    "        print(\"ready\")\n"
    "     end\n\n"
    "     method on_buffer_consumed() override\n"
    "        if .push_buffer(next_buffer()) < 0\n"
    "           print(\"push_buffer failed: \" + string(.last_error))\n"
    "        end\n"
    "     end\n\n"
    "     method on_out_of_buffers() override\n"
    "        print(\"out of buffers\")\n"
    "     end\n\n"
    "     method on_error(int32 failure_code, string message) override\n"
    "        print(\"error \" + string(failure_code) + \": \" + message)\n"
    "     end\n"
    "  end\n\n"
    "  int32 queued = strm.push_buffer(next_buffer())\n"
    "  // play() cannot come before on_ready()\n"
    "  bool playing = strm.play()";

constexpr PropertyDecl kStreamingAudioProperties[] = {
    {.name = "pan", .type = "real32", .offset = 320, .flags = PropertyFlag::Setter, .documentation = "Default is 0."},
    {.name = "pitch", .type = "real32", .offset = 324, .flags = PropertyFlag::Setter,
     .documentation = "Default is 1.0."},
};

constexpr MethodDecl kStreamingAudioMethods[] = {
    {.name = "init_stream", .result = "bool",
     .arguments = {{"uint32", "bits",
                    "Use :k:const:`int_16_bits<streaming_audio_common::int_16_bits>` or "
                    ":k:const:`float_32_bits<streaming_audio_common::float_32_bits>`."},
                   {"bool", "signed_int",
                    "True if bits is ``int_16_bits`` and the samples are signed; ignored if bits is "
                    "``float_32_bits``."},
                   {"uint32", "sample_rate"},
                   {"uint32", "channels"},
                   {"uint32", "buffer_size_ms"}},
     .documentation = "Initialises the stream with the given values of :k:prop:`bits<streaming_audio_common.bits>`, "
                      ":k:prop:`signed_int<streaming_audio_common.signed_int>`, "
                      ":k:prop:`sample_rate<streaming_audio_common.sample_rate>`, "
                      ":k:prop:`channels<streaming_audio_common.channels>` and "
                      ":k:prop:`buffer_size_ms<streaming_audio_common.buffer_size_ms>`. Once set successfully, "
                      "cannot be changed.\n\n"
                      "To give the properties of the streaming audio object new values (pan, volume and pitch "
                      "excepted), call :k:meth:`reset()<streaming_audio.reset>`, then configure and use the object "
                      "again."},
    {.name = "play", .result = "bool",
     .documentation = "Commence playing enqueued buffers. State is playing but actual playback will commence async."},
    {.name = "stop", .result = "bool",
     .documentation = "Stop playing enqueued buffers. State is stopped. Actual cessation of playback is async."},
    {.name = "reset", .result = "void",
     .documentation = "Stops, clears the buffers and resets the streaming properties. Calling "
                      ":k:meth:`init_stream(bits, signed_int, sample_rate, channels, "
                      "buffer_size_ms)<streaming_audio.init_stream>` again makes the object ready again."},
};

// One slot each, from the end of the base's table.
constexpr MethodDecl kStreamingAudioEvents[] = {
    {.name = "on_ready", .result = "void",
     .documentation = "Indicates the streaming_audio is initialised and ready. streaming_audio is now in the stopped "
                      "state.",
     .vTableOffset = 32},
    {.name = "on_buffer_consumed", .result = "void",
     .documentation = "As a courtesy, indicates a buffer has been consumed.", .vTableOffset = 40},
    {.name = "on_out_of_buffers", .result = "void",
     .documentation = "Raised while playing when a buffer was to be picked up and none was queued. It is raised "
                      "every time this happens, until the audio is stopped or enough audio is buffered.",
     .vTableOffset = 48},
    {.name = "on_error", .result = "void",
     .arguments = {{"int32", "failure_code", audio_rows::kFailureCodeDoc},
                   {"string", "message", audio_rows::kErrorMessageDoc}},
     .vTableOffset = 56},
};

constexpr TypeDecl kStreamingAudio{
    .name = "streaming_audio",
    .size = 328,
    .alignment = 8,
    .tail = 328,
    .vTableTail = 64,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kStreamingAudioProperties,
    .methods = kStreamingAudioMethods,
    .events = kStreamingAudioEvents,
    .documentation = kStreamingAudioDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::streaming_audio{&kStreamingAudio, 1};

}  // namespace type_library
