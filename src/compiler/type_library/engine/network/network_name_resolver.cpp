// The declaration of the engine class `network_name_resolver`: a script hands it a host name, the
// lookup runs asynchronously, and one of the class's two events brings back the addresses found or
// the error, with the request it answers. It adds no field to stobj. Scripts make their own
// resolvers, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr const char kRequestDoc[] =
    "The value that was passed to :k:meth:`resolve()<network_name_resolver.resolve>`.";

constexpr MethodDecl kNetworkNameResolverMethods[] = {
    {.name = "resolve", .result = "void", .arguments = {{"string", "request", "The host name to resolve."}},
     .documentation = "Resolves the host name asynchronously. When the lookup has finished, either "
                      ":k:event:`on_resolved<network_name_resolver.on_resolved>` or "
                      ":k:event:`on_error<network_name_resolver.on_error>` is posted."},
};

// The events carry argument records of their own: `request` is documented otherwise than in
// resolve().
constexpr MethodDecl kNetworkNameResolverEvents[] = {
    {.name = "on_error", .result = "void",
     .arguments = {{"string", "request", kRequestDoc}, {"int32", "value"}, {"string", "category"},
                   {"string", "message"}},
     .vTableOffset = 32},
    {.name = "on_resolved", .result = "void",
     .arguments = {{"string", "request", kRequestDoc},
                   {"map", "results",
                    "The addresses found: each key is an IP address, in IPv4 or IPv6 form, and each value a bool, "
                    "true for an IPv4 address and false for an IPv6 address."}},
     .vTableOffset = 40},
};

constexpr TypeDecl kNetworkNameResolver{
    .name = "network_name_resolver",
    .size = 272,
    .alignment = 8,
    .tail = 272,
    .vTableTail = 48,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .methods = kNetworkNameResolverMethods,
    .events = kNetworkNameResolverEvents,
};

}  // namespace

constexpr std::span<const TypeDecl> units::network_name_resolver{&kNetworkNameResolver, 1};

}  // namespace type_library
