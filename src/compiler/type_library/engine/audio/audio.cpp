// The declaration of the engine class `audio`: a player of a supported audio file, named by its
// file name or handed over whole as a data value, that also speaks a text or a string of phonemes
// with its current voice. Every property lives in a field of the engine object: the state is only
// read, the others are assigned through the engine's setters. Scripts make their own players, so
// the runner adds the generated constructors and destructor. Recording has moved to
// `audio_recorder`; the former recording methods stay as removed members.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/engine/audio/audio_rows.h"

namespace type_library {
namespace {

// The three removed recording methods share this one text, so their advice cannot drift apart. It
// is given as their note and not as documentation, and it begins in lower case with the version,
// as the notes of the removed skeleton methods do. Being a constant at namespace scope, it stays
// valid for as long as the rows that refer to it.
constexpr const char kAudioRecorderNote[] = "in 4.23, use :k:class:`audio_recorder<audio_recorder>` instead.";

// The text gives the order of use: set either filename or buffer, wait for on_load, then call
// play. Both examples therefore call play inside on_load, since a call made right after the
// assignment would do nothing. Speech takes another path, where say or say_phoneme fills the
// buffer and play follows. The same loading rule is repeated in several method rows and in the
// on_load event, so a change to it has to reach them all. Links to methods and properties use a
// dot, as in audio.play, but links to events use a double colon, as in audio::on_load. The code
// samples depend on their blank lines and indentation.
constexpr const char kAudioDoc[] =
    "Plays a supported audio file, named by :k:prop:`filename<audio.filename>` or handed over whole as a ``data`` "
    "value in :k:prop:`buffer<audio.buffer>`; the two are mutually exclusive.\n\n"
    "It also speaks: with the current :k:prop:`voice<audio.voice>`, tuned by "
    ":k:prop:`voice_stretch<audio.voice_stretch>` and :k:meth:`set_voice_target()<audio.set_voice_target>`, "
    ":k:meth:`say()<audio.say>` and :k:meth:`say_phoneme()<audio.say_phoneme>` turn a text or a string of phonemes "
    "into an audio buffer that :k:meth:`play()<audio.play>` then plays. They can save that buffer to a file, and "
    "they return the timing of every phoneme.\n\n"
    "Supported file formats\n"
    "----------------------\n\n"
    "- wav - 8/16 bit mono/stereo PCM only supported.\n"
    "- mp3 - Only mono or stereo.\n"
    "- ogg - limited to mono or stereo.\n"
    "- ADPCM (Adaptive Differential Pulse Code Modulation) - 4 bit is not supported. Only stereo or mono.\n"
    "- mod - Signed 16 bit stereo PCM only.\n\n"
    "Loading\n"
    "-------\n\n"
    "Loading is asynchronous, and :k:event:`on_load<audio::on_load>` is pivotal: ``play()``, ``tell()``, "
    "``seek()``, ``stop()``, ``rewind()`` and ``length()`` are no-ops or meaningless until it has been raised. "
    "Every instance and every subclass of audio should therefore provide it.\n\n"
    "Examples\n"
    "--------\n\n"
    "Playing a file once it is loaded:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance audio sound\n"
    "     .filename = \"media/sound.wav\"\n"
    "     method on_error(int32 failure_code, string message) override\n"
    "        print(\"error \" + string(failure_code) + \": \" + message)\n"
    "     end\n"
    "     method on_load() override\n"
    "        .play()\n"
    "     end\n"
    "  end\n\n"
    "Playing a file held in a data value:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method sound_data() returns data\n"
    "     data content\n"
    "     // fill content with the bytes of a file in a supported format\n"
    "     return content\n"
    "  end\n\n"
    "  instance audio from_memory\n"
    "     .buffer = sound_data()\n"
    "     method on_error(int32 failure_code, string message) override\n"
    "        print(\"error \" + string(failure_code) + \": \" + message)\n"
    "     end\n"
    "     method on_load() override\n"
    "        .play()\n"
    "     end\n"
    "  end";

// The state is only read; everything else is read from its field and written through a setter.
constexpr PropertyDecl kAudioProperties[] = {
    {.name = "state", .type = "uint32", .offset = 272, .flags = PropertyFlag::ReadOnly},
    {.name = "filename", .type = "string", .offset = 280, .flags = PropertyFlag::Setter,
     .documentation = "The file name of the audio file to load and play. On Android a local path refers to files "
                      "inside the application package (apk), and a full path that begins with a forward slash "
                      "refers to files on the device. Mutually exclusive with :k:prop:`buffer<audio.buffer>`.\n\n"
                      "Loading from a file name is asynchronous: wait for :k:event:`on_load<audio::on_load>` to be "
                      "raised."},
    {.name = "buffer", .type = "data", .offset = 296, .flags = PropertyFlag::Setter,
     .documentation = "A ``data`` value that holds a whole file in one of the supported formats. To stream raw PCM "
                      "use :k:class:`streaming_audio<streaming_audio>` instead. Mutually exclusive with "
                      ":k:prop:`filename<audio.filename>`."},
    {.name = "voice", .type = "string", .offset = 320, .flags = PropertyFlag::Setter,
     .documentation = "Selects the current voice and loads it if needed; when the named voice does not exist, the "
                      "default voice is used. The value is the name of a built-in or already loaded voice, or a "
                      "file name.\n\n"
                      ".. note::\n\n"
                      "  Files cannot be inside of the APK on Android."},
    {.name = "looping", .type = "bool", .offset = 336, .flags = PropertyFlag::Setter},
    {.name = "pan", .type = "real32", .offset = 340, .flags = PropertyFlag::Setter},
    {.name = "pitch", .type = "real32", .offset = 344, .flags = PropertyFlag::Setter},
    {.name = "volume", .type = "real32", .offset = 348, .flags = PropertyFlag::Setter},
    {.name = "voice_stretch", .type = "real32", .offset = 352, .flags = PropertyFlag::Setter,
     .documentation = "Controls the feature \"duration_stretch\" of the current voice."},
};

// A name alone does not identify a row here: say and say_phoneme each appear twice, once with the
// text or phonemes only and once with a file name added, so the argument list is part of the
// identity. Positions and lengths are real64 milliseconds, unlike the skeleton's animation length
// in seconds: the middle of a three second sound is seek(1500.0), half of a length() of 3000. A
// zero from tell is ambiguous, as it can mean the start of the sound or a load still under way.
// The recording rows keep their results and arguments next to kRemoved, so the old signatures
// remain known.
constexpr MethodDecl kAudioMethods[] = {
    {.name = "length", .result = "real64",
     .documentation = "Returns the length of the audio in milliseconds.\n\n"
                      "Meaningless until the audio is loaded: loading from :k:prop:`filename<audio.filename>` is "
                      "asynchronous, so wait for :k:event:`on_load<audio::on_load>`."},
    {.name = "play", .result = "bool",
     .documentation = "Plays the sound but keeps its channel open for ever: any later call of ``play()`` kills what "
                      "is playing.\n\n"
                      "A no-op until the audio is loaded (wait for :k:event:`on_load<audio::on_load>`)."},
    {.name = "play_and_forget", .result = "bool",
     .documentation = "Unlike :k:meth:`play()<audio.play>`, starts a new sound effect and then forgets its channel: "
                      "later calls of ``play()`` or ``play_and_forget()`` do not affect what it started."},
    {.name = "rewind", .result = "bool",
     .documentation = "Return the play back position to the start of the audio.\n\n"
                      "A no-op until the audio is loaded."},
    {.name = "stop", .result = "bool"},
    {.name = "tell", .result = "real64",
     .documentation = "Return the current play back position of the audio in fractional milliseconds.\n\n"
                      "While loading from :k:prop:`filename<audio.filename>` is still under way it returns zero, "
                      "which means nothing."},
    {.name = "seek", .result = "bool", .arguments = {{"real64", "ms", "Number of ms into the audio file to seek to"}},
     .documentation = "Set the play back position to some arbitrary position in the audio.\n\n"
                      "A no-op until the audio is loaded."},
    {.name = "say", .result = "list", .arguments = {{"string", "text"}},
     .documentation = "Generates an audio buffer with the text pronounced by the current "
                      ":k:prop:`voice<audio.voice>`; call :k:meth:`play()<audio.play>` afterwards to hear it.\n\n"
                      "Returns a list of timings, one map per phoneme with the items \"name\" (a string: the "
                      "phoneme) and \"end\" (a float: its timing)."},
    {.name = "say", .result = "list", .arguments = {{"string", "text"}, {"string", "filename"}},
     .documentation = "Generates the same audio buffer as ``say(text)`` and saves it to the given file. Returns the "
                      "same list of timings."},
    {.name = "say_phoneme", .result = "list", .arguments = {{"string", "phonemes"}},
     .documentation = "Generates an audio buffer with the given phonemes pronounced by the current "
                      ":k:prop:`voice<audio.voice>`; call :k:meth:`play()<audio.play>` afterwards to hear it.\n\n"
                      "Returns the list of timings described under :k:meth:`say()<audio.say>`."},
    {.name = "say_phoneme", .result = "list", .arguments = {{"string", "phonemes"}, {"string", "filename"}},
     .documentation = "Generates the same audio buffer as ``say_phoneme(phonemes)`` and saves it to the given file. "
                      "Returns the same list of timings."},
    {.name = "set_voice_target", .result = "void", .arguments = {{"real32", "mean"}, {"real32", "stddev"}},
     .documentation = "Sets the features \"int_f0_target_mean\" and \"int_f0_target_stddev\" of the current voice."},
    {.name = "start_recording", .result = "bool", .arguments = {{"string", "filename"}}, .note = kAudioRecorderNote,
     .attributes = kRemoved},
    {.name = "stop_recording", .result = "bool", .note = kAudioRecorderNote, .attributes = kRemoved},
    {.name = "is_recording", .result = "bool", .note = kAudioRecorderNote, .attributes = kRemoved},
};

// One slot each, from the end of the stobj table.
constexpr MethodDecl kAudioEvents[] = {
    {.name = "on_complete", .result = "void", .vTableOffset = 32},
    {.name = "on_load", .result = "void",
     .documentation = "Loading of an audio source is asynchronous, and ``on_load`` is pivotal to correct behaviour "
                      "and results: :k:meth:`play()<audio.play>`, :k:meth:`tell()<audio.tell>`, "
                      ":k:meth:`seek()<audio.seek>`, :k:meth:`stop()<audio.stop>`, :k:meth:`rewind()<audio.rewind>` "
                      "and :k:meth:`length()<audio.length>` are no-ops or meaningless until it has been raised.",
     .vTableOffset = 40},
    {.name = "on_error", .result = "void",
     .arguments = {{"int32", "failure_code", audio_rows::kFailureCodeDoc},
                   {"string", "message", audio_rows::kErrorMessageDoc}},
     .vTableOffset = 48},
};

// The virtual table tail follows from the events: on_complete, on_load and on_error take eight
// bytes each at 32, 40 and 48, and 48 plus 8 gives 56. Another event would go at 56 and move the
// tail to 64; leaving the tail as it is would let a later slot overlap it. The object's size is 47
// times its alignment of 8, and the last declared property, voice_stretch, ends at 356, so the
// bytes from there to 376 have no property row. The constants come from audio_rows, so an edit
// there also changes this class.
constexpr TypeDecl kAudio{
    .name = "audio",
    .size = 376,
    .alignment = 8,
    .tail = 376,
    .vTableTail = 56,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kAudioProperties,
    .constants = audio_rows::kFilePlayerConstants,
    .methods = kAudioMethods,
    .events = kAudioEvents,
    .documentation = kAudioDoc,
};

}  // namespace

// The span publishes one class. The overloads, events and constants are reached through kAudio and
// do not add to the count, and the classes that the documentation points to, audio_recorder and
// streaming_audio, are not part of it. Since the span is constexpr, the address of kAudio must be
// a constant expression, which its static storage provides; a declaration built at run time could
// not be used here.
constexpr std::span<const TypeDecl> units::audio{&kAudio, 1};

}  // namespace type_library
