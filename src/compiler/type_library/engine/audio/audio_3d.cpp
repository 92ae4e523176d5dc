// The declaration of the engine class `audio_3d`: a player of a supported audio file, named by its
// file name or handed over as a data value, whose sound has a point of origin in world space and
// is heard with a binaural effect by a listener with a position and ahead and up directions. The
// vectors, the looping switch and the volume are read and written through the engine; the file
// name and the buffer are read from their fields and assigned through the engine; the state is a
// read-only field and the buffer length is only read, through the engine. Scripts make their own
// players, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/engine/audio/audio_rows.h"

namespace type_library {
namespace {

// Builds, as compile-time constants, the table that describes one scriptable class to the
// compiler. Separate arrays hold its properties, methods and events. One record near the end ties
// them to the object's size and the end of its virtual table, and borrows the constants and the
// position's component names from rows shared with other audio classes. A one-element span then
// hands that record out, and everything before it stays private to this translation unit. No code
// runs here, so the strings and numbers must agree by hand with the engine object they describe.
constexpr const char kAudio3dDoc[] =
    "Plays a supported audio file, named by :k:prop:`filename<audio_3d.filename>` or handed over as a data buffer "
    "in :k:prop:`buffer<audio_3d.buffer>`, in a 3D context: the sound has a point of origin in world space, "
    ":k:prop:`position<audio_3d.position>`, and a listener with a position, a direction ahead and a direction up "
    "(:k:prop:`listener_position<audio_3d.listener_position>`, :k:prop:`listener_ahead<audio_3d.listener_ahead>` "
    "and :k:prop:`listener_up<audio_3d.listener_up>`) hears it with a binaural effect.\n\n"
    "Supported file formats\n"
    "----------------------\n\n"
    "- wav - 8/16 bit mono/stereo PCM only supported.\n"
    "- mp3 - Only mono or stereo.\n"
    "- ogg - limited to mono or stereo.\n"
    "- ADPCM (Adaptive Differential Pulse Code Modulation) - 4 bit is not supported. Only stereo or mono.\n"
    "- mod - Signed 16 bit stereo PCM only.\n\n"
    "Loading\n"
    "-------\n\n"
    "Loading is asynchronous, and :k:event:`on_load<audio_3d::on_load>` is pivotal: ``play()``, ``tell()``, "
    "``seek()``, ``stop()``, ``rewind()`` and ``length()`` are no-ops or meaningless until it has been raised. "
    "Every instance and every subclass of audio_3d should therefore provide it.\n\n"
    "Examples\n"
    "--------\n\n"
    "A camera whose eye stands for the listener, with a group and a box in its world:\n\n"
    ".. sourcecode:: kestro\n\n"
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
    "A sound loaded from a file, 30 units along z from the camera's eye:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance audio_3d sound\n"
    "     .filename = \"media/sound.wav\"\n"
    "     .listener_position = cam.eye\n"
    "     .listener_ahead = (cam.look_at - cam.eye).normalized()\n"
    "     .listener_up = cam.up\n"
    "     .position = cam.eye + vec3(0, 0, 30)\n"
    "     method on_error(int32 failure_code, string message) override\n"
    "        print(\"error \" + string(failure_code) + \": \" + message)\n"
    "     end\n"
    "     method on_load() override\n"
    "        .play()\n"
    "     end\n"
    "  end\n\n"
    "The same sound from a data value:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method sound_data() returns data\n"
    "     data content\n"
    "     // fill content with the bytes of a file in a supported format\n"
    "     return content\n"
    "  end\n\n"
    "  instance audio_3d from_memory\n"
    "     .buffer = sound_data()\n"
    "     .listener_position = cam.eye\n"
    "     .listener_ahead = (cam.look_at - cam.eye).normalized()\n"
    "     .listener_up = cam.up\n"
    "     .position = cam.eye + vec3(0, 0, 30)\n"
    "     method on_error(int32 failure_code, string message) override\n"
    "        print(\"error \" + string(failure_code) + \": \" + message)\n"
    "     end\n"
    "     method on_load() override\n"
    "        .play()\n"
    "     end\n"
    "  end";

// What the four vectors' texts go on to say.
#define KESTRO_AUDIO_3D_VECTOR_ADVICE                                                                              \
    "\n\nSet it before calling :k:meth:`play()<audio_3d.play>`, so that the sound is loaded and processed with "   \
    "the correct binaural effect. After :k:event:`on_load<audio_3d::on_load>` and ``play()`` it may still change: " \
    "the effect of a change is updated in the frame in which it happens."

// The state is a field that is only read, the file name and the buffer fields that are assigned
// through the engine; the vectors, the looping switch and the volume have no field of the
// declaration's and go through the engine both ways, and the buffer length is only read so.
constexpr uint32_t kAccessors = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter;

// Offsets are bytes from the start of the engine object and must follow its layout. The state
// takes 272 to 275, and the file name starts at 280, leaving 276 to 279 undeclared. The buffer
// starts at 296, 16 bytes further on. If a field is inserted or resized in the engine, later
// offsets here have to move with it, because nothing in this table checks them. Rows flagged
// AccessorOnly give no offset, since there is no declared field to point at; adding one to such a
// row would contradict its flag.
constexpr PropertyDecl kAudio3dProperties[] = {
    {.name = "state", .type = "uint32", .offset = 272, .flags = PropertyFlag::ReadOnly},
    {.name = "listener_position", .type = "vec3", .flags = kAccessors,
     .documentation = "The listener's position in world coordinates." KESTRO_AUDIO_3D_VECTOR_ADVICE},
    {.name = "listener_ahead", .type = "vec3", .flags = kAccessors,
     .documentation = "The listener's notion of ahead, as a unit vector." KESTRO_AUDIO_3D_VECTOR_ADVICE},
    {.name = "listener_up", .type = "vec3", .flags = kAccessors,
     .documentation = "The listener's notion of up, as a unit vector." KESTRO_AUDIO_3D_VECTOR_ADVICE},
    {.name = "position", .type = "vec3", .flags = kAccessors,
     .documentation = "The sound's point of origin in world space." KESTRO_AUDIO_3D_VECTOR_ADVICE},
    {.name = "filename", .type = "string", .offset = 280, .flags = PropertyFlag::Setter,
     .documentation = "The file name of the audio file to load and play. On Android a local path refers to files "
                      "inside the application package, and a full path that begins with a forward slash refers to "
                      "files on the device. Mutually exclusive with :k:prop:`buffer<audio_3d.buffer>`.\n\n"
                      "Loading from a file name is asynchronous: wait for :k:event:`on_load<audio_3d::on_load>`."},
    {.name = "buffer", .type = "data", .offset = 296, .flags = PropertyFlag::Setter,
     .documentation = "A ``data`` value that holds a whole file in one of the supported formats. To stream raw PCM "
                      "use :k:class:`streaming_audio_3d<streaming_audio_3d>` instead. Mutually exclusive with "
                      ":k:prop:`filename<audio_3d.filename>`."},
    {.name = "looping", .type = "bool", .flags = kAccessors},
    {.name = "volume", .type = "real32", .flags = kAccessors},
    {.name = "buffer_size_ms", .type = "uint32",
     .flags = PropertyFlag::ReadOnly | PropertyFlag::AccessorOnly | PropertyFlag::Getter,
     .documentation = "Default is 64ms.\n\n"
                      "How many milliseconds of audio the class prepares each time it is asked for 3D audio. Too "
                      "long, and the sound's origin does not follow changes of the listener's location or "
                      "orientation or of the sound's position quickly enough; too short results in over-sampling. "
                      "It seldom needs changing, and changes only through "
                      ":k:meth:`init_filename()<audio_3d.init_filename>` or "
                      ":k:meth:`init_buffer()<audio_3d.init_buffer>`: the sound library asks for that many "
                      "milliseconds of samples to play, and the 3D processing prepares that many milliseconds just "
                      "in time."},
};

#undef KESTRO_AUDIO_3D_VECTOR_ADVICE

// Why a setting of the source comes with the buffer length.
#define KESTRO_AUDIO_3D_INIT_REASON(SOURCE)                                                                        \
    "Setting :k:prop:`filename<audio_3d.filename>` or :k:prop:`buffer<audio_3d.buffer>` makes the sound library "  \
    "load and decode the samples, after which :k:event:`on_load<audio_3d::on_load>` is raised. On its first use "  \
    "the sound library must be told how many milliseconds of samples to request each time it streams, which ties " \
    "the setting of the " SOURCE " to that request size, and that size decides how many 3D samples are prepared."

// The two initialisers take the source through a pointer.
constexpr MethodDecl kAudio3dMethods[] = {
    {.name = "init_filename", .result = "void", .arguments = {{"string", "filename"}, {"uint32", "buffer_size_ms"}},
     .documentation = "Sets :k:prop:`filename<audio_3d.filename>` when "
                      ":k:prop:`buffer_size_ms<audio_3d.buffer_size_ms>` is to change as well. It is not called init "
                      "because the engine uses that name elsewhere.\n\n" KESTRO_AUDIO_3D_INIT_REASON("filename"),
     .symbol = "__ZN6engine8audio_3d13init_filenameEP6stringj"},
    {.name = "init_buffer", .result = "void", .arguments = {{"data", "buffer"}, {"uint32", "buffer_size_ms"}},
     .documentation = "Sets :k:prop:`buffer<audio_3d.buffer>` when "
                      ":k:prop:`buffer_size_ms<audio_3d.buffer_size_ms>` is to change as well. It is not called init "
                      "because the engine uses that name elsewhere.\n\n" KESTRO_AUDIO_3D_INIT_REASON("buffer"),
     .symbol = "__ZN6engine8audio_3d11init_bufferEP4dataj"},
    {.name = "length", .result = "real64",
     .documentation = "Returns the length of the audio to the nearest fractional millisecond.\n\n"
                      "Meaningless until the audio is loaded: loading from :k:prop:`filename<audio_3d.filename>` is "
                      "asynchronous, so wait for :k:event:`on_load<audio_3d::on_load>`."},
    {.name = "play", .result = "bool",
     .documentation = "Plays the sound but keeps its channel open for ever: any later call of ``play()`` kills what "
                      "is playing.\n\n"
                      "A no-op until the audio is loaded (wait for :k:event:`on_load<audio_3d::on_load>`)."},
    {.name = "rewind", .result = "bool",
     .documentation = "Return the play back position to the start of the audio.\n\n"
                      "A no-op until the audio is loaded."},
    {.name = "stop", .result = "bool"},
    {.name = "tell", .result = "real64",
     .documentation = "Fractional milliseconds that the current play back position is in the audio.\n\n"
                      "While loading is still under way it returns zero, which means nothing."},
    {.name = "seek", .result = "bool", .arguments = {{"real64", "ms", "Number of ms into the audio file to seek to"}},
     .documentation = "Set the play back position to some arbitrary position in the audio.\n\n"
                      "A no-op until the audio is loaded."},
};

#undef KESTRO_AUDIO_3D_INIT_REASON

// One slot each, from the end of the stobj table.
constexpr MethodDecl kAudio3dEvents[] = {
    {.name = "on_complete", .result = "void", .vTableOffset = 32},
    {.name = "on_load", .result = "void",
     .documentation = "Loading of an audio source is asynchronous, and ``on_load`` is pivotal to correct behaviour: "
                      ":k:meth:`play()<audio_3d.play>`, :k:meth:`tell()<audio_3d.tell>`, "
                      ":k:meth:`seek()<audio_3d.seek>`, :k:meth:`stop()<audio_3d.stop>`, "
                      ":k:meth:`rewind()<audio_3d.rewind>` and :k:meth:`length()<audio_3d.length>` are no-ops or "
                      "meaningless until it has been raised.",
     .vTableOffset = 40},
    {.name = "on_error", .result = "void",
     .arguments = {{"int32", "failure_code", audio_rows::kFailureCodeDoc},
                   {"string", "message", audio_rows::kErrorMessageDoc}},
     .vTableOffset = 48},
};

// The numbers here close off the tables above. The events sit at 32, 40 and 48, so the first free
// virtual-table byte is 48 + 8 = 56; a fourth event would go at 56 and push the tail to 64. The
// size of 344 is a multiple of the alignment of 8 and equals the tail. The aliases make x, y and z
// stand for components of the member named "position", matched by name, so renaming that property
// means changing the shared alias rows, which serve other classes as well.
constexpr TypeDecl kAudio3d{
    .name = "audio_3d",
    .size = 344,
    .alignment = 8,
    .tail = 344,
    .vTableTail = 56,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kAudio3dProperties,
    .memberAliases = audio_rows::kPositionAliases,
    .constants = audio_rows::kFilePlayerConstants,
    .methods = kAudio3dMethods,
    .events = kAudio3dEvents,
    .documentation = kAudio3dDoc,
};

}  // namespace

// This is the only name here that other translation units can reach, because the tables lie in an
// unnamed namespace. The qualified name defines a variable that must already be declared in the
// units header, so removing or renaming that declaration stops this line from compiling. The span
// owns nothing; it points at a record with static storage, which stays valid for the whole run.
// Its count of 1 matches a single object, so a second class would need an array of records rather
// than just a larger count.
constexpr std::span<const TypeDecl> units::audio_3d{&kAudio3d, 1};

}  // namespace type_library
