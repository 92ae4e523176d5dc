// A large project made by a fixed generator, so that every run measures the same input, and its
// parse into the file map that the object model is built from.
// bench/gopls_side_by_side.py carries a Python port of generateProject, which must stay in step
// with it (the test GeneratedProjectPort compares the two): a change here is made there too.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "compiler/object_model/object_model.h"
#include "compiler/parse_file.h"

namespace bench {

// A project of `fileCount` files with `classesPerFile` classes each: every class derives from an
// earlier one (or from the engine's scene object), has properties, constants, methods with bodies and an
// instance member, and every file has top-level statements and a global method. Bodies reach the
// engine's global objects (`window`, `program`, `system` and its `io`). The start file includes
// every other file and handles the program's and the window's global events.
struct GeneratedProject {
    std::vector<std::pair<std::string, std::string>> files;  // path, text
    size_t lines = 0;
};

inline GeneratedProject generateProject(size_t fileCount, size_t classesPerFile) {
    GeneratedProject project;
    std::string start;
    size_t classNumber = 0;
    for (size_t file = 0; file < fileCount; ++file) {
        const std::string path = "gen/file" + std::to_string(file) + ".k";
        std::string text;
        for (size_t i = 0; i < classesPerFile; ++i, ++classNumber) {
            const std::string name = "Class" + std::to_string(classNumber);
            // A tree of scene objects: every class below one of the previous ones, the first below
            // the engine's scene object.
            const std::string base = classNumber == 0 ? "stobj" : "Class" + std::to_string((classNumber - 1) / 3);
            text += "define " + base + " " + name + "\n";
            text += "    constant int32 LIMIT" + std::to_string(classNumber) + " = " + std::to_string(classNumber) +
                    " * 2\n";
            text += "    property int32 size" + std::to_string(classNumber) + " = 1\n";
            text += "    property string label" + std::to_string(classNumber) + " = \"x\"\n";
            text += "    int32 counter = 0\n";
            text += "    instance baseobj part" + std::to_string(classNumber) + "\n";
            text += "        property int32 weight = 2\n";
            text += "    end\n";
            for (size_t m = 0; m < 4; ++m) {
                const std::string method = "step" + std::to_string(m) + "_" + std::to_string(classNumber);
                text += "    method " + method + "(int32 amount, string note) returns int32\n";
                text += "        int32 total = amount + " + std::to_string(m) + "\n";
                text += "        string where = .path()\n";
                text += "        bool known = system.io.file_exists(note + window.title)\n";
                text += "        if total > 10\n";
                text += "            total = total - 1\n";
                text += "        end\n";
                text += "        int32 turn = 0\n";
                text += "        loop turn < 3\n";
                text += "            total = total + 1\n";
                text += "            turn++\n";
                text += "        end\n";
                text += "        return total\n";
                text += "    end\n";
            }
            text += "end\n";
        }
        text += "method helper" + std::to_string(file) + "(int32 value) returns int32\n";
        text += "    if program.exe == \"\"\n";
        text += "        return value\n";
        text += "    end\n";
        text += "    return value * 2\n";
        text += "end\n";
        text += "int32 result" + std::to_string(file) + " = helper" + std::to_string(file) + "(3)\n";
        start += "#include \"" + path + "\"\n";
        project.files.emplace_back(path, std::move(text));
    }
    start += "int32 done = 1\n";
    start += "method on_init() override\n";
    start += "    system.show_events = false\n";
    start += "end\n";
    start += "method on_tick() override\n";
    start += "    window.title = program.product_name\n";
    start += "end\n";
    start += "method on_key_down(int32 key, int32 mod) override\n";
    start += "    if key == key::escape\n";
    start += "        system.quit()\n";
    start += "    end\n";
    start += "end\n";
    project.files.emplace_back("gen/main.k", std::move(start));
    for (const auto& entry : project.files) {
        for (char c : entry.second) project.lines += c == '\n';
    }
    return project;
}

// Parses every file of `project` into `files` as the server's parse task would, with the file each
// directive names in `includes` as the server's build resolves them; false when a file did not
// parse.
inline bool parseProject(const GeneratedProject& project, compiler::ObjectModel::FileMap& files,
                         compiler::IncludeTable& includes) {
    for (const auto& [path, text] : project.files) {
        const compiler::TokenPtr root = compiler::parseFile(path, text);
        if (!root) return false;
        for (const compiler::TokenPtr& child : root->children) {
            if (child->isKeyword(compiler::KeywordId::HashInclude) && !child->children.empty()) {
                includes[child.get()] = child->children.back()->valueText();
            }
        }
        files.emplace(path, root);
    }
    return true;
}

}  // namespace bench
