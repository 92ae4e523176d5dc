// The platform and compiler the project is analysed for. Each is one process-wide selection of a
// constant row of flags; the compile-time constants ("#jit", "#win32", "#desktop", ...) read the
// selected rows whenever they are evaluated, so a new selection takes effect with the next parse.
// The language server selects the rows from the editor's workspace settings on its main thread
// while no parse runs.
#pragma once

#include <string>

namespace compiler {

// The flags read by "#win32", "#osx", "#ios", "#android", "#linux", "#desktop", "#mobile",
// "#windows_os", "#unix_os", "#apple_os" and "#linux_os".
struct PlatformProfile {
    bool win32 = false;
    bool osx = false;
    bool ios = false;
    bool android = false;
    bool linux = false;
    bool desktop = false;
    bool mobile = false;
    bool windowsOs = false;
    bool unixOs = false;
    bool appleOs = false;
    bool linuxOs = false;
};

// The flags read by "#jit" and "#aot".
struct CompilerProfile {
    bool jit = false;
    bool aot = false;
};

// Selects the row of a "platform" setting: "win32", "osx", "ios" and "android" (exact,
// case-sensitive) their own rows, any other text the default row, whose flags are those of "win32"
// ("#win32", "#desktop" and "#windows_os"; no text makes "#linux" true). Returns whether the
// selection changed: the default row is a row of its own, so "win32" after it is a change.
bool selectPlatform(const std::string& name);
// Selects the row of a "compiler" setting: exactly "JIT" the row with "#jit", any other text the
// row with "#aot". Returns whether the selection changed.
bool selectCompiler(const std::string& name);

// The selected rows. Before any selection: the default platform row and the "JIT" row.
const PlatformProfile& platformProfile();
const CompilerProfile& compilerProfile();

}  // namespace compiler
