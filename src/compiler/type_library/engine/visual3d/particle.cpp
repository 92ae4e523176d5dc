// The declaration of the engine class `particle`: a particle effect made with the Effekseer tool,
// loaded from its file and played in the 3D world, with playback control, a target location for
// its particles, a fixed random seed and the effect file types it can load. Its file and speed
// have no field and go through the engine; its two switches are fields after the visobj part.
// Scripts make particle objects, so the runner adds the generated constructors and destructor;
// the class adds no slot to visobj's virtual table.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr uint32_t kThroughTheEngine = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter;

// The switches take the first two bytes after the visobj part, the later-declared one first.
constexpr PropertyDecl kParticleProperties[] = {
    {.name = "filename", .type = "string", .flags = kThroughTheEngine,
     .documentation = "The effect file. Assigning a file name loads the effect at once; assigning the empty "
                      "string clears it.\n\nSupported file types:\n\n* .efekt"},
    {.name = "speed", .type = "real32", .flags = kThroughTheEngine,
     .documentation = "The playback speed of the effect. It carries over from one played instance of the effect "
                      "to the next."},
    {.name = "looping", .type = "bool", .offset = 737,
     .documentation = "When true, the effect loops while it plays.\n\nDefault: false"},
    {.name = "inherit_rotation", .type = "bool", .offset = 736,
     .documentation = "When true, particles that were already created are rotated and scaled, not only moved, "
                      "when the particle object that emitted them moves.\n\nDefault: true"},
};

constexpr MethodDecl kParticleMethods[] = {
    {.name = "play", .result = "void",
     .documentation = "Starts a new instance of the effect. An instance that is already playing plays out to its "
                      "end."},
    {.name = "stop", .result = "void",
     .documentation = "Stops the playing instance of the effect: all of its particles vanish at once."},
    {.name = "stop_spawning", .result = "void",
     .documentation = "Stops the playing instance from emitting particles; the particles already emitted live out "
                      "their lifetime."},
    {.name = "is_paused", .result = "bool",
     .documentation = "Whether the effect is paused.",
     .attributes = kConstant},
    {.name = "set_paused", .result = "void", .arguments = {{"bool", "paused"}},
     .documentation = "Pauses the effect (true) or resumes it (false). While the effect is paused every particle "
                      "stays frozen, even when the object that carries the effect moves."},
    {.name = "set_target_location", .result = "void", .arguments = {{"vec3", "location"}},
     .documentation = "Sets the target location: an attractor for the particles of effects that were authored to "
                      "use one."},
    {.name = "set_frame", .result = "void", .arguments = {{"real32", "seconds"}},
     .documentation = "Moves the animation of the effect to the given time in seconds. Meant mostly for unit "
                      "tests."},
    {.name = "set_random_seed", .result = "void", .arguments = {{"int32", "seed"}},
     .documentation = "Sets the random seed of the playing effect, so that equal seeds give equal playbacks."},
    {.name = "get_supported_extensions", .result = "string",
     .documentation = "The supported particle file extensions as one list separated by semicolons, as a file "
                      "choosing dialog takes it, for example \"*.efekt\".",
     .attributes = kStatic},
    {.name = "is_supported_extension", .result = "bool", .arguments = {{"string", "filename"}},
     .documentation = "Whether a file of this extension can be loaded. Takes a full file name, or the bare "
                      "extension with or without its leading dot; case is ignored.",
     .attributes = kStatic},
};

constexpr TypeDecl kParticle{
    .name = "particle",
    .size = 1024,
    .alignment = 16,
    .tail = 1024,
    .vTableTail = 224,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kParticleProperties,
    .methods = kParticleMethods,
    .documentation = "Loads and displays an Effekseer particle system.\n"
                     "\n"
                     "Generic properties\n"
                     "------------------\n"
                     "\n"
                     ":k:prop:`Native <visobj.native>` size is ignored.\n"
                     "No model space or screen space bounding box will be set.\n"
                     "It's too expensive to compute as it changes every frame.\n"
                     "\n"
                     "Note too that particles won't work correctly when drawn through two cameras.\n"
                     "This is because billboarding is only computed for one camera.\n"
                     "We will work on that as a future feature.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::particle{&kParticle, 1};

}  // namespace type_library
