// The declaration of the engine class `advertising`: the user's advertising identifier, listed as
// an instance, and whether the user limits ad tracking. The one object is the engine's
// (`system.advertising`), so the class is sealed.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The blank line after each sourcecode directive and the two-space indent are part of the
// reStructuredText: without them the sample drops out of its code block.
constexpr const char kAdvertisingDoc[] =
    "Holds the user's advertising identifier and the user's preference about targeted advertising. Advertising "
    "support is enabled by an option of the ahead-of-time build script.\n\n"
    "iOS\n"
    "---\n\n"
    "No configuration files are needed.\n\n"
    "Windows, OS X and Android\n"
    "-------------------------\n\n"
    "The identifier is always empty, and ad tracking is always reported as limited.\n\n"
    "Usage\n"
    "-----\n\n"
    ".. sourcecode:: kestro\n\n"
    "  if !system.advertising.is_limiting_ad_tracking()\n"
    "      string id = system.advertising.id\n"
    "  end";

// It carries no kStatic, so scripts call it on the object, as in
// `system.advertising.is_limiting_ad_tracking()`.
constexpr MethodDecl kAdvertisingMethods[] = {
    {.name = "is_limiting_ad_tracking", .result = "bool",
     .documentation = "The user's ad-tracking choice: true when the user has chosen to limit ad tracking, else "
                      "false."},
};

// No Getter flag is set, so `id` is declared as a plain field at 272, with 16 bytes left before
// the class ends at 288. ReadOnly bars assignment by scripts.
constexpr PropertyDecl kAdvertisingProperties[] = {
    {.name = "id", .type = "string", .offset = 272, .flags = PropertyFlag::ReadOnly | PropertyFlag::Instance,
     .documentation = "The user's advertising identifier, used across devices for targeted advertising. Check that "
                      "the user does not limit ad tracking before using it:\n\n"
                      ".. sourcecode:: kestro\n\n"
                      "  if !system.advertising.is_limiting_ad_tracking()\n"
                      "      print(system.advertising.id)\n"
                      "  end"},
};

// Without ClassFlag::Lifecycle no constructors are generated for scripts. There are no events, so
// the virtual table tail stays at 32.
constexpr TypeDecl kAdvertising{
    .name = "advertising",
    .size = 288,
    .alignment = 8,
    .tail = 288,
    .vTableTail = 32,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed,
    .properties = kAdvertisingProperties,
    .methods = kAdvertisingMethods,
    .documentation = kAdvertisingDoc,
};

}  // namespace

// The qualified name needs a prior declaration in the included header, so a rename must be made in
// both places.
constexpr std::span<const TypeDecl> units::advertising{&kAdvertising, 1};

}  // namespace type_library
