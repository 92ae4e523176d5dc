// The declaration of the engine class `check_recache_guard`: a guard object for tools. While one
// exists, the engine checks the time stamps of every resource being loaded, or forces its
// recaching, even when the resource is already in memory. Scripts make guards, below baseobj and
// outside the scene tree, so the runner adds the generated constructors in baseobj's form and the
// destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr const char kCheckRecacheGuardDoc[] =
    "Wrap calls that load resources inside one of these objects to force time-stamp checking on all the "
    "resources being loaded, or to force their recaching. This is useful for tools, because by default no "
    "dependency time stamps are compared for a resource that is already resident in memory.\n\n"
    "For tools only.\n\n"
    ".. sourcecode:: kestro\n\n"
    "  scope\n"
    "     instance check_recache_guard crg\n"
    "     end\n"
    "     print(\"loading the model with its time stamps checked\")\n"
    "     .model.filename = \"models/chair.kmod\"\n"
    "     print(\"the model is loaded\")\n"
    "  end";

constexpr TypeDecl kCheckRecacheGuard{
    .name = "check_recache_guard",
    .size = 136,
    .alignment = 8,
    .tail = 136,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .documentation = kCheckRecacheGuardDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::check_recache_guard{&kCheckRecacheGuard, 1};

}  // namespace type_library
