#include "compiler/compile_profiles.h"

#include <atomic>
#include <iterator>
#include <string_view>

namespace compiler {
namespace {

struct PlatformRow {
    std::string_view name;  // empty for the default row
    PlatformProfile profile;
};

// Field order: win32, osx, ios, android, linux, desktop, mobile, windowsOs, unixOs, appleOs, linuxOs.
constexpr PlatformRow kPlatformRows[] = {
    {"win32", {true, false, false, false, false, true, false, true, false, false, false}},
    {"osx", {false, true, false, false, false, true, false, false, true, true, false}},
    {"ios", {false, false, true, false, false, false, true, false, true, true, false}},
    {"android", {false, false, false, true, false, false, true, false, true, false, true}},
    // In force before the first setting and for any text not above: a Windows desktop, "win32" itself.
    {"", {true, false, false, false, false, true, false, true, false, false, false}},
};
constexpr const PlatformProfile* kDefaultPlatform = &kPlatformRows[std::size(kPlatformRows) - 1].profile;

constexpr CompilerProfile kJitCompiler{true, false};
constexpr CompilerProfile kAotCompiler{false, true};

// Written by the server's main thread, read by parse tasks; whole rows are swapped as pointers.
std::atomic<const PlatformProfile*> g_platform{kDefaultPlatform};
std::atomic<const CompilerProfile*> g_compiler{&kJitCompiler};

const PlatformProfile* platformRowOf(const std::string& name) {
    for (const PlatformRow& row : kPlatformRows) {
        if (!row.name.empty() && row.name == name) return &row.profile;
    }
    return kDefaultPlatform;
}

}  // namespace

bool selectPlatform(const std::string& name) {
    const PlatformProfile* selected = platformRowOf(name);
    return g_platform.exchange(selected, std::memory_order_acq_rel) != selected;
}

bool selectCompiler(const std::string& name) {
    const CompilerProfile* selected = name == "JIT" ? &kJitCompiler : &kAotCompiler;
    return g_compiler.exchange(selected, std::memory_order_acq_rel) != selected;
}

const PlatformProfile& platformProfile() { return *g_platform.load(std::memory_order_acquire); }

const CompilerProfile& compilerProfile() { return *g_compiler.load(std::memory_order_acquire); }

}  // namespace compiler
