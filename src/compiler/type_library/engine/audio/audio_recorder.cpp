// The declaration of the engine class `audio_recorder`: the system's default microphone, recorded
// to disk as a wav file or handed to the script through `on_read` as raw PCM or as OGG pages of
// Opus-encoded audio. Every property is a field of the engine object, read and written in place
// (the state only read), so the class has no accessors. Scripts make their own recorders, so the
// runner adds the generated constructors and destructor. The permission to record is asked for
// through the permissions object now; the class's former method for it stays as a removed member.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Describes a microphone recorder class to the compiler through constant tables that are joined in
// one record and published as a one-element span. Scripts start it through either of two methods
// of the same name: a file name selects recording to disk, and an encoder number selects delivery
// through the read event. The properties set the sample format and the buffer length, which
// together decide how much data an uncompressed read event carries. The numbers must agree with
// the engine object's layout.
constexpr const char kAudioRecorderDoc[] =
    "Connects to the system's default microphone and either records to disk as a wav file "
    "(:k:meth:`start(filename)<audio_recorder.start>`, written out when :k:meth:`stop()<audio_recorder.stop>` is "
    "called) or hands the recorded audio to the script through :k:event:`on_read<audio_recorder::on_read>`: raw PCM "
    "data each time the buffer is full, or whole OGG pages of Opus-encoded audio "
    "(:k:meth:`start(encoder)<audio_recorder.start>`).\n\n"
    "Implemented for all platforms, however the code quality is for demos only. State and errors are not checked "
    "properly, and the code is not particularly robust.\n\n"
    "All platforms\n"
    "-------------\n\n"
    "Use :k:class:`permissions<permissions>` to check whether the audio permission is granted or still unknown, and "
    "ask the user as needed:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance audio_recorder ar_8_bit\n"
    "     .bits_per_sample = 8\n"
    "     if system.permissions.is_audio_permission_granted()\n"
    "        .start_recording()\n"
    "     elseif system.permissions.is_audio_permission_required()\n"
    "        system.permissions.check_audio_permission()\n"
    "     else\n"
    "        print(\"The user has denied permission to record audio\")\n"
    "     end\n\n"
    "     method on_read(data buffer) override\n"
    "        uint32 i = 0\n"
    "        buffer.seek_to_start()\n"
    "        loop i = 0; i < buffer.length(); i++\n"
    "           uint8 sample = buffer.read_uint8()\n"
    "        end\n"
    "     end\n\n"
    "     method start_recording()\n"
    "        bool started = .start(audio_recorder.encoder_none)\n"
    "        print(\"recording started: \" + string(started))\n"
    "     end\n"
    "  end\n\n"
    "  method on_audio_permission_granted() override\n"
    "     ar_8_bit.start_recording()\n"
    "  end\n\n"
    "  method on_audio_permission_denied() override\n"
    "     print(\"The user has denied permission to record audio\")\n"
    "  end\n\n"
    "Always check whether the permission is granted. If it is unknown, call "
    ":k:meth:`check_audio_permission()<permissions.check_audio_permission>` and handle the global granted and "
    "denied events. Android, iOS and OS X show the user a dialog and raise the granted or the denied event "
    "accordingly; Windows simply raises the granted event, so that scripts stay the same on every platform.\n\n"
    "Notes for Android\n"
    "-----------------\n\n"
    "Only 16bit mono 44100Hz is guaranteed to work on android. Other formats may work.\n\n"
    ":k:prop:`buffer_length<audio_recorder.buffer_length>` must be small on Android: running the application at "
    "60 Hz with a buffer length of 17 ms is recommended.\n\n"
    "The application manifest must hold the permission \"android.permission.RECORD_AUDIO\".\n\n"
    "Notes for iOS and OSX\n"
    "---------------------\n\n"
    "The Info.plist must hold the key \"NSMicrophoneUsageDescription\" with a text that explains why the "
    "application needs the microphone.\n\n"
    "Notes for Windows\n"
    "-----------------\n\n"
    "Although Windows has no equivalent permission, scripts must call "
    ":k:meth:`check_audio_permission()<permissions.check_audio_permission>` all the same.";

// Five 4-byte fields one after the other; only the state cannot be written.
constexpr PropertyDecl kAudioRecorderProperties[] = {
    {.name = "state", .type = "uint32", .offset = 272, .flags = PropertyFlag::ReadOnly,
     .documentation = "Placeholder, not yet implemented."},
    {.name = "channels", .type = "uint32", .offset = 276,
     .documentation = "Number of channels to record.\n\n1 for mono, 2 for stereo.\n\nDefault: 1"},
    {.name = "samples_per_second", .type = "uint32", .offset = 280,
     .documentation = "The number of samples per second.\n\nDefault: 44100"},
    {.name = "bits_per_sample", .type = "uint32", .offset = 284,
     .documentation = "The bits used per sample.  Typical values are 8 or 16.\n\nDefault: 8"},
    {.name = "buffer_length", .type = "real32", .offset = 288,
     .documentation = "The length of the buffer in milliseconds, which sets how often the microphone calls back "
                      "with a full buffer. It makes no difference when saving to a file; with the "
                      ":k:event:`on_read<audio_recorder::on_read>` event it sets how often the event is raised and "
                      "how long each buffer is.\n\n"
                      "Default: 16.6 (i.e. once per frame at 60Hz)"},
};

// The two start rows are overloads told apart only by their argument type, string against uint32,
// so both rows are needed and neither type can change to match the other. The encoder constants
// are declared as uint32 to fit the second one. Both forms are ended by the same stop, which takes
// longer after a file recording because the file is written then. The last row keeps its old name
// with a note that points to the replacement; its removed attribute sets it apart from the
// callable methods.
constexpr MethodDecl kAudioRecorderMethods[] = {
    {.name = "start", .result = "bool", .arguments = {{"string", "filename"}},
     .documentation = "Starts the microphone and records to disk at the given file name. Only PCM wav data is "
                      "supported for now; the file is written to disk when :k:meth:`stop()<audio_recorder.stop>` is "
                      "called.\n\n"
                      "Returns false if no record audio permission has been granted or any other error occurs."},
    {.name = "start", .result = "bool", .arguments = {{"uint32", "encoder"}},
     .documentation = "Starts the microphone and sends the data to the script through the "
                      ":k:event:`on_read<audio_recorder::on_read>` event.\n\n"
                      "With :k:const:`encoder_none<audio_recorder::encoder_none>` raw PCM data is sent each time the "
                      "buffer is full; with :k:const:`encoder_ogg_opus<audio_recorder::encoder_ogg_opus>` whole OGG "
                      "packets of Opus-encoded audio are sent.\n\n"
                      "Returns false if no record audio permission has been granted or any other error occurs."},
    {.name = "stop", .result = "bool",
     .documentation = "Stops the microphone. If :k:meth:`start()<audio_recorder.start>` was called with a file name, "
                      "the call blocks while the file is written to disk.\n\n"
                      "Returns false if no record audio permission has been granted or any other error occurs."},
    {.name = "check_record_audio_permission", .result = "void",
     .note = "in 5.15, use :k:meth:`permissions.check_audio_permission()<permissions.check_audio_permission>` and "
             "handle granted/denied events.",
     .attributes = kRemoved},
};

// Shared by no other row, this text stands apart to keep the event table short. Its samples divide
// by sample width because the length counts bytes: at the default 44100 samples per second and
// 16.6 ms, a mono buffer holds about 732 samples, which is about 732 bytes at 8 bits and 1464 at
// 16. Looping to the full length with 16-bit reads would run to twice the data. With Opus, the
// bytes are encoded pages and neither loop applies.
constexpr const char kOnReadDoc[] =
    "With :k:const:`encoder_none<audio_recorder::encoder_none>` the event is raised each time the audio buffer, as "
    "sized by :k:prop:`buffer_length<audio_recorder.buffer_length>`, is full, with the raw PCM data in the "
    "``buffer`` parameter. The data must be read according to the bits per sample.\n\n"
    "At 8 bits per sample, one unsigned byte per sample:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance audio_recorder ar_8_bit\n"
    "     .bits_per_sample = 8\n"
    "     if system.permissions.is_audio_permission_granted()\n"
    "        bool started = .start(audio_recorder.encoder_none)\n"
    "     end\n\n"
    "     method on_read(data buffer) override\n"
    "        uint32 i = 0\n"
    "        buffer.seek_to_start()\n"
    "        loop i = 0; i < buffer.length(); i++\n"
    "           uint8 sample = buffer.read_uint8()\n"
    "        end\n"
    "     end\n"
    "  end\n\n"
    "At 16 bits per sample, one signed 16-bit value per sample, over half the data length:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance audio_recorder ar_16_bit\n"
    "     .bits_per_sample = 16\n"
    "     if system.permissions.is_audio_permission_granted()\n"
    "        bool started = .start(audio_recorder.encoder_none)\n"
    "     end\n\n"
    "     method on_read(data buffer) override\n"
    "        uint32 i = 0\n"
    "        buffer.seek_to_start()\n"
    "        loop i = 0; i < buffer.length() / 2; i++\n"
    "           int16 sample = buffer.read_int16_le()\n"
    "        end\n"
    "     end\n"
    "  end\n\n"
    "With :k:const:`encoder_ogg_opus<audio_recorder::encoder_ogg_opus>` the event comes less often: "
    "``buffer_length`` decides when data is passed to the Opus encoder, but the event is raised only when a full OGG "
    "page is ready. The first data delivered hold the OGG stream headers.";

// One slot each, from the end of the stobj table.
constexpr MethodDecl kAudioRecorderEvents[] = {
    {.name = "on_read", .result = "void", .arguments = {{"data", "buffer"}}, .documentation = kOnReadDoc,
     .vTableOffset = 32},
    {.name = "on_error", .result = "void", .arguments = {{"string", "message"}}, .vTableOffset = 40},
};

// The states, then the encoders of `start`; the two share their values.
constexpr auto value = uint32Constant;
// The names carry the distinction between the two groups, since 0 is both state_unknown and
// encoder_none, and 1 is both state_ready and encoder_ogg_opus. State numbers also differ from
// those of the file players: state_error is 3 here but 4 there, so the shared rows cannot be used
// in place of these. The short name works with two or three arguments because it copies a callable
// object; a plain function pointer would lose any default argument.
constexpr ConstantDecl kAudioRecorderConstants[] = {
    value("state_unknown", 0),
    value("state_ready", 1),
    value("state_recording", 2),
    value("state_error", 3),
    value("encoder_none", 0, "Data returned will be raw PCM data."),
    value("encoder_ogg_opus", 1,
          "The data delivered are OGG Opus data packets: the first holds the OGG header data, the others are full "
          "OGG pages filled with Opus-encoded audio."),
};

// The five 4-byte fields run from 272 to 292, while the object is 304 bytes long, so the property
// table does not account for its last 12 bytes and the size cannot be worked out from it. The
// events occupy 32 and 40, which puts the end of the virtual table at 40 + 8 = 48. Another event
// would start there and raise the tail to 56.
constexpr TypeDecl kAudioRecorder{
    .name = "audio_recorder",
    .size = 304,
    .alignment = 8,
    .tail = 304,
    .vTableTail = 48,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kAudioRecorderProperties,
    .constants = kAudioRecorderConstants,
    .methods = kAudioRecorderMethods,
    .events = kAudioRecorderEvents,
    .documentation = kAudioRecorderDoc,
};

}  // namespace

// Publishes the record under the name declared in the units header. The span only refers to it, so
// the record must keep static storage.
constexpr std::span<const TypeDecl> units::audio_recorder{&kAudioRecorder, 1};

}  // namespace type_library
