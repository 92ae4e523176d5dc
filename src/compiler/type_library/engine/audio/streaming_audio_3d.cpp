// The declaration of the engine class `streaming_audio_3d`: a player of raw audio that a script
// streams to it as data buffers, processed in 3D: a listener with a position and ahead and up
// directions hears a source at another position. The state, the volume, the format, the buffer
// queue and the constants are its base's, `streaming_audio_common`; this class adds the four
// vectors, read and written through the engine, the components of the source's position by name,
// the stream's initialisation and playback, and the stream's four events. Scripts make their own
// players, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/engine/audio/audio_rows.h"

namespace type_library {
namespace {

// The sample keeps to the order the class needs: the vectors are set first, then `init_stream`
// fixes the format, and `push_buffer` and `play` wait for `on_ready`. With the eye at (0, 0, -100)
// looking at the origin, the normalised ahead vector is (0, 0, 1) and the source starts at (0, 0,
// -70), 30 units in front of the listener. The timer moves it one degree every 500 ms, so angle 90
// puts it at an offset of (30, 0, 0) and a full circle takes 180 seconds. The 48000 Hz stereo
// arguments must describe the loaded raw data, which has no header to tell.
constexpr const char kStreamingAudio3dDoc[] =
    "Supports streaming 16 bit signed or unsigned integer PCM or IEEE 754 32 bit float raw audio for 3D "
    "processing. The audio is heard from the point of view of a listener with a position in world coordinates, a "
    "direction it faces and an up direction; the source of the audio is at a different location.\n\n"
    ".. sourcecode:: kestro\n\n"
    "  data pcm = data::load_data(\"media/sound_16_bit_signed_stereo_48000.raw\")\n\n"
    "  instance camera cam\n"
    "     .type = camera.look_at_based\n"
    "     .eye = vec3(0, 0, -100)\n"
    "     .look_at = vec3(0, 0, 0)\n"
    "     .up = vec3(0, 1, 0)\n"
    "     instance group world\n"
    "        instance box b\n"
    "        end\n"
    "     end\n"
    "  end\n\n"
    "  instance streaming_audio_3d strm\n"
    "     .listener_position = cam.eye\n"
    "     .listener_ahead = (cam.look_at - cam.eye).normalized()\n"
    "     .listener_up = cam.up\n"
    "     .position = cam.eye + vec3(0, 0, 30)\n"
    "     bool initialised = .init_stream(streaming_audio_3d.int_16_bits, true, 48000, 2, 64)\n\n"
    "     method on_ready() override\n"
    "        int32 queued = .push_buffer(pcm)\n"
    "        bool playing = .play()\n"
    "     end\n\n"
    "     method on_buffer_consumed() override\n"
    "        int32 queued = .push_buffer(pcm)\n"
    "     end\n\n"
    "     method on_out_of_buffers() override\n"
    "        int32 queued = .push_buffer(pcm)\n"
    "        queued = .push_buffer(pcm)\n"
    "     end\n"
    "  end\n\n"
    "  method on_touch_up(real32 x, real32 y, int32 finger) override\n"
    "     if strm.state == streaming_audio_3d.state_playing\n"
    "        bool stopped = strm.stop()\n"
    "     else\n"
    "        bool playing = strm.play()\n"
    "     end\n"
    "  end\n\n"
    "  // the source circles the listener at a distance of 30\n"
    "  int32 angle = 0\n"
    "  instance timer mover\n"
    "     .interval = 500\n"
    "     .start()\n"
    "     method on_timer() override\n"
    "        real32 radians = to_radians(real32(angle))\n"
    "        strm.position = cam.eye + vec3(30 * sin(radians), 0, 30 * cos(radians))\n"
    "        angle++\n"
    "        if angle > 359\n"
    "           angle = 0\n"
    "        end\n"
    "     end\n"
    "  end";

// What the four vectors' texts go on to say.
#define KESTRO_STREAMING_AUDIO_3D_VECTOR_ADVICE                                                                      \
    "\n\nSet it before :k:meth:`play()<streaming_audio_3d.play>`, so that the sound is loaded and processed with the " \
    "correct binaural effect. After :k:event:`on_ready()<streaming_audio_3d::on_ready>` and ``play()`` the "          \
    "coordinates may be changed, and the binaural effect of the change is updated in the frame in which it happens."

// No field of the declaration's: each vector goes through the engine both ways.
constexpr uint32_t kAccessors = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter;

// None of these rows has an `offset`, because `kAccessors` marks them as reached through the
// engine's getter and setter; a row given plain field access here would need an offset as well.
// The shared advice is a macro and not a constant because adjacent string literals are joined at
// compile time, which a `const char` array cannot take part in. It carries its own leading blank
// line, so each text before it ends without one. The `name` of the fourth row, `position`, is also
// what the member aliases of the class refer to, so the two must change together.
constexpr PropertyDecl kStreamingAudio3dProperties[] = {
    {.name = "listener_position", .type = "vec3", .flags = kAccessors,
     .documentation = "The listener's position in world coordinates." KESTRO_STREAMING_AUDIO_3D_VECTOR_ADVICE},
    {.name = "listener_ahead", .type = "vec3", .flags = kAccessors,
     .documentation = "The direction in which the listener faces (ahead), as a unit "
                      "vector." KESTRO_STREAMING_AUDIO_3D_VECTOR_ADVICE},
    {.name = "listener_up", .type = "vec3", .flags = kAccessors,
     .documentation = "The listener's up direction, as a unit vector." KESTRO_STREAMING_AUDIO_3D_VECTOR_ADVICE},
    {.name = "position", .type = "vec3", .flags = kAccessors,
     .documentation = "The point from which the 3D audio comes, in world space." KESTRO_STREAMING_AUDIO_3D_VECTOR_ADVICE},
};

#undef KESTRO_STREAMING_AUDIO_3D_VECTOR_ADVICE

// A script calls these in a fixed order: `init_stream`, then, after the `on_ready` event, `play`
// and `stop` as often as it likes, with buffers fed through the base's `push_buffer`. The `bool`
// of `init_stream` is not the sign that the stream can play; the event is. Once the format is
// accepted it stays locked until `reset`, after which `init_stream` has to run again. The rows
// mirror those of `streaming_audio`, but the links name this class and only the volume is excepted
// from the reset rule, since there is no pan or pitch here. A change to one table usually concerns
// the other.
constexpr MethodDecl kStreamingAudio3dMethods[] = {
    {.name = "init_stream", .result = "bool",
     .arguments = {{"uint32", "bits",
                    "Use :k:const:`int_16_bits<streaming_audio_common::int_16_bits>` or "
                    ":k:const:`float_32_bits<streaming_audio_common::float_32_bits>`."},
                   {"bool", "signed_int",
                    "True if bits is ``int_16_bits`` and the samples are signed; ignored if bits is "
                    "``float_32_bits``."},
                   {"uint32", "sample_rate"},
                   {"uint32", "channels", "Valid is 1 (mono) or 2 (stereo) only."},
                   {"uint32", "buffer_size_ms"}},
     .documentation = "Describes the audio source buffers with the given values of "
                      ":k:prop:`bits<streaming_audio_common.bits>`, "
                      ":k:prop:`signed_int<streaming_audio_common.signed_int>`, "
                      ":k:prop:`sample_rate<streaming_audio_common.sample_rate>`, "
                      ":k:prop:`channels<streaming_audio_common.channels>` and "
                      ":k:prop:`buffer_size_ms<streaming_audio_common.buffer_size_ms>`. Once set successfully, "
                      "cannot be changed.\n\n"
                      "To give the properties of the object new values (volume excepted), call "
                      ":k:meth:`reset()<streaming_audio_3d.reset>`, then configure and use the object again."},
    {.name = "play", .result = "bool",
     .documentation = "Commence playing enqueued buffers. State is playing but actual playback will commence async."},
    {.name = "stop", .result = "bool",
     .documentation = "Stop playing enqueued buffers. State is stopped. Actual cessation of playback is async."},
    {.name = "reset", .result = "void",
     .documentation = "Stops, clears the buffers and resets the streaming properties. Calling "
                      ":k:meth:`init_stream(bits, signed_int, sample_rate, channels, "
                      "buffer_size_ms)<streaming_audio_3d.init_stream>` again makes the object ready again."},
};

// One slot each, from the end of the base's table.
constexpr MethodDecl kStreamingAudio3dEvents[] = {
    {.name = "on_ready", .result = "void",
     .documentation = "Indicates the streaming_audio_3d is initialised and ready. streaming_audio_3d is now in the "
                      "stopped state.",
     .vTableOffset = 32},
    {.name = "on_buffer_consumed", .result = "void",
     .documentation = "As a courtesy, indicates a buffer has been consumed. Consider pushing new buffers you have "
                      "here.",
     .vTableOffset = 40},
    {.name = "on_out_of_buffers", .result = "void",
     .documentation = "Raised while playing when a buffer was to be picked up and none was queued. It is raised "
                      "every time this happens, until the audio is stopped or enough audio is buffered.",
     .vTableOffset = 48},
    {.name = "on_error", .result = "void",
     .arguments = {{"int32", "failure_code", audio_rows::kFailureCodeDoc},
                   {"string", "message", audio_rows::kErrorMessageDoc}},
     .vTableOffset = 56},
};

// The numbers continue those of `streaming_audio_common`, which ends at byte 320 with its virtual
// table at 32. This class takes 32 bytes more, giving 352 for both `size` and `tail`. Its four
// events occupy the slots at 32, 40, 48 and 56, so `vTableTail` is 32 + 4 * 8 = 64. Another event,
// or a change in the base's size or slots, shifts these values and must be carried through here.
// No `constants` are given: a name such as `streaming_audio_3d.int_16_bits` in the sample is found
// in the base. `Lifecycle` goes with the constructors and destructor that scripts need to make
// players.
constexpr TypeDecl kStreamingAudio3d{
    .name = "streaming_audio_3d",
    .size = 352,
    .alignment = 8,
    .tail = 352,
    .vTableTail = 64,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kStreamingAudio3dProperties,
    .memberAliases = audio_rows::kPositionAliases,
    .methods = kStreamingAudio3dMethods,
    .events = kStreamingAudio3dEvents,
    .documentation = kStreamingAudio3dDoc,
};

}  // namespace

// `kStreamingAudio3d` has internal linkage, being in the unnamed namespace, so this span is how
// other units reach the declaration. It views the single object as an array of one and copies
// nothing; the object has static storage, so the pointer is a constant expression and stays valid
// for the whole run. The qualified name means that the span must already be declared, with the
// same type, in the included header: renaming it here alone does not compile.
constexpr std::span<const TypeDecl> units::streaming_audio_3d{&kStreamingAudio3d, 1};

}  // namespace type_library
