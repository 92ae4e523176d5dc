// The declaration of the engine class `qzvfile`: a package file of resources. A script names the
// file, adds resources to it (by path, by path and file name, or by path and a block of data),
// each with load flags, removes resources, writes and closes the file and asks for its manifest.
// The class carries no texts but that of the load flags. Scripts make package files, so the
// runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr PropertyDecl kQzvfileProperties[] = {
    {.name = "filename", .type = "string", .offset = 272, .flags = PropertyFlag::Setter},
};

constexpr ArgumentDecl kFlags{"int32", "flags",
                              "A bitwise or of the load constants:\n\n"
                              "- qzvfile.load_now\n"
                              "- qzvfile.load_on_demand\n"
                              "- qzvfile.load_always_on_demand\n"
                              "- qzvfile.load_first"};
constexpr ArgumentDecl kFullpath{"string", "fullpath"};

constexpr MethodDecl kQzvfileMethods[] = {
    {.name = "add_resource", .result = "void", .arguments = {kFlags, kFullpath}},
    {.name = "add_resource_file", .result = "void", .arguments = {kFlags, kFullpath, {"string", "filename"}}},
    {.name = "add_resource_string", .result = "void", .arguments = {kFlags, kFullpath, {"data", "resource_data"}}},
    {.name = "remove_resource", .result = "void", .arguments = {kFullpath}},
    {.name = "write", .result = "void"},
    {.name = "close", .result = "void"},
    {.name = "manifest", .result = "list", .attributes = kConstant},
};

// `load_first` adds no bit, like `load_now`; the storage bits stand apart.
constexpr auto flag = int32Constant;
constexpr ConstantDecl kQzvfileConstants[] = {
    flag("load_now", 0),
    flag("load_on_demand", 1),
    flag("load_always_on_demand", 2),
    flag("load_first", 0),
    flag("compressed", 256),
    flag("encrypted", 512),
};

constexpr TypeDecl kQzvfile{
    .name = "qzvfile",
    .size = 296,
    .alignment = 8,
    .tail = 296,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kQzvfileProperties,
    .constants = kQzvfileConstants,
    .methods = kQzvfileMethods,
};

}  // namespace

constexpr std::span<const TypeDecl> units::qzvfile{&kQzvfile, 1};

}  // namespace type_library
