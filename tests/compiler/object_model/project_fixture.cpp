// Loading fixture projects from folders and describing what their build made.
#include "project_fixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"

namespace om_testing::projects {
namespace {

std::string place(const core::SourceInfo& where) {
    const std::string file = where.file.c_str();
    return (file.empty() ? std::string("-") : file) + ":" + std::to_string(where.line) + ":" +
           std::to_string(where.column);
}

std::string typeName(const TypePtr& type) { return type ? type->getName() : std::string("<none>"); }

std::string hexId(uint64_t id) {
    // The longest text is "0x", 16 hex digits and the terminator, 19 bytes in all, so 24 are
    // enough for any 64-bit id.
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(id));
    return text;
}

// A method as name(types) with its attributes and return type.
std::string describe(const MethodPtr& method) {
    std::string text;
    method->dump(text, false, true, false, true, true);
    return text;
}

// Writes one header line for the class and a deeper indented line for each member. The base and
// the type may be null and then print a placeholder, while optional traits print just when they
// are set.
void describeClass(std::ostringstream& out, const ClassPtr& described) {
    const TypePtr type = described->getType();
    const ClassPtr base = described->getSuperclass();
    out << "  " << described->name << " : " << (base ? base->name : std::string("<no base>"));
    out << "  id " << (type ? hexId(type->id) : std::string("<no type>"));
    if (described->visibility) out << "  visibility " << described->visibility;
    if (described->isInstance) out << "  instance '" << described->instanceName << "'";
    if (described->abstract) out << "  abstract";
    out << "\n";
    if (described->vTableGetter) out << "    vtable " << describe(described->vTableGetter) << "\n";
    for (const auto& [name, constant] : described->constants) {
        out << "    constant " << typeName(constant->getType()) << " " << name << " = "
            << constant->value.toString().toStdString() << "\n";
    }
    for (const auto& [name, property] : described->properties) {
        out << "    property " << typeName(property->getType()) << " " << name << "\n";
    }
    for (const auto& [name, method] : described->methodsByName) {
        out << "    method " << describe(method);
        // Compares pointers: a method listed under this class may belong to another class
        // ("other") or to no class ("none"), and the summary shows both cases.
        if (method->getOwner() != described) out << "  (owner " << (method->getOwner() ? "other" : "none") << ")";
        out << "\n";
    }
    // The test for null comes first because outline() reads its token without checking it.
    if (described->constructorBody) out << "    constructor body " << outline(described->constructorBody) << "\n";
}

}  // namespace

// Adds the files to those the project already has and does not build them. Subfolders are not
// searched, and a folder that cannot be opened throws from the iterator.
void Project::load(const std::string& folder) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".k") paths.push_back(entry.path());
    }
    // The order of a directory iterator is unspecified; sorting makes the order of the add() calls
    // the same on every file system.
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        // Binary mode keeps line ends as they are in the file, so the parser gets the same bytes
        // on every platform.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // The bare file name becomes the key in `files`, which lets "main.k" in any folder match
        // the default `startFile`.
        add(path.filename().string(), text.str());
    }
}

// Reads what build() left in `outcome`, `capture`, `library` and `model`. Call it after build(),
// because `outcome` starts out empty and an empty outcome prints as "built".
std::string Project::summary() const {
    std::ostringstream out;
    out << "outcome: " << (outcome.empty() ? std::string("built") : outcome) << "\n";
    out << "reports:\n";
    for (const compiler::Diagnostic& report : capture.diagnostics()) {
        out << "  " << report.level << " " << place(report.location) << " " << report.message.toStdString();
        if (!report.code.isEmpty()) out << "  [" << report.code.toStdString() << "]";
        out << "\n";
        for (const auto& [where, text] : report.related) out << "      " << place(where) << " " << text.toStdString() << "\n";
    }
    out << "classes:\n";
    for (const auto& [name, projectClass] : library.projectClasses()) describeClass(out, projectClass);
    // The model exists from the moment build() makes it, even if the build then throws, so a
    // failed build still lists the instances it reached.
    if (model) {
        out << "instances:\n";
        for (const auto& instance : model->instanceClasses()) {
            out << "  '" << instance.instanceClass->instanceName << "' class " << instance.instanceClass->name;
            if (instance.property) {
                const ClassPtr owner = instance.property->getOwner();
                out << ", property " << (owner ? owner->name : std::string("?")) << "::" << instance.property->name
                    << " of type " << typeName(instance.property->getType());
            }
            // What the block runs: its statements, without the member declarations among them.
            const std::string setUp = setUpOutline(*model, instance.instanceClass->syntaxNode);
            // An instance without a block gives an empty text and prints nothing here, while a
            // block with nothing but member declarations prints as "body".
            if (!setUp.empty()) out << ", block " << setUp;
            out << "\n";
        }
    }
    // The last child of the method's syntax node is taken as its body, and outline() shows that
    // body as line numbers.
    if (const MethodPtr main = library.findGlobalMethod("___main()")) {
        out << "___main: " << describe(main) << "\n  " << outline(main->syntaxNode->children.back()) << "\n";
    }
    out << "global methods:\n";
    for (const auto& [signature, method] : library.globalMethods()) {
        // Methods without a syntax node are left out, and so is "___main()", which has its own
        // section above.
        if (method->syntaxNode && signature != "___main()") out << "  " << describe(method) << "\n";
    }
    out << "global constants:\n";
    for (const auto& [name, constant] : library.globalConstants()) {
        out << "  " << typeName(constant->getType()) << " " << name << " = " << constant->value.toString().toStdString()
            << "\n";
    }
    return out.str();
}

}  // namespace om_testing::projects
