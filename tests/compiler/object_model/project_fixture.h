// Small projects written as source text for the object model's build: the files are parsed as
// the server parses them and built against a fixture library that has the root class, `stobj`
// and a few engine classes with particular traits (sealed, deprecated, without their own static
// constructor).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/scoped_setting.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/object_model.h"
#include "compiler/parse_file.h"
#include "kestro_program_options.h"
#include "library_fixture.h"

namespace om_testing::projects {

using compiler::KeywordId;
using compiler::TokenKind;
using compiler::TokenPtr;
namespace Attribute = object_model::MethodAttribute;

// Every token under `token` (itself included) for which `wanted` holds, in tree order.
inline void collect(const TokenPtr& token, const std::function<bool(const TokenPtr&)>& wanted, std::vector<TokenPtr>& into) {
    if (!token) return;
    if (wanted(token)) into.push_back(token);
    for (const TokenPtr& child : token->children) collect(child, wanted, into);
}

// A statement tree in brief: files and includes by name, every other statement by its line. An
// include shows the file it brought in (whose token follows it in the including file's) inside
// it, and not its file name.
inline std::string outline(const TokenPtr& token) {
    std::string text;
    if (token->kind == TokenKind::File) {
        text = "file " + token->valueText();
    } else if (token->kind == TokenKind::Body) {
        text = "body";
    } else {
        return std::to_string(token->position.line());
    }
    if (token->children.empty()) return text;
    std::vector<std::string> items;
    for (const TokenPtr& child : token->children) {
        if (child->isKeyword(KeywordId::HashInclude)) {
            items.push_back("#include");
        } else if (child->kind == TokenKind::File && token->kind == TokenKind::File && !items.empty() &&
                   items.back() == "#include") {
            items.back() += " [" + outline(child) + "]";
        } else {
            items.push_back(outline(child));
        }
    }
    text += " [";
    for (size_t index = 0; index < items.size(); ++index) text += (index ? ", " : "") + items[index];
    return text + "]";
}

// What an instance's block runs, in brief as outline() gives it: the block's statements without
// the member declarations that the model lists for the instance (they stay in the block).
inline std::string setUpOutline(const compiler::ObjectModel& model, const TokenPtr& declaration) {
    const TokenPtr block = compiler::childAt(declaration, 2);
    if (!block || block->kind != TokenKind::Body) return std::string();
    const compiler::ObjectModel::InstanceFacts* facts = model.instanceFacts(*declaration);
    std::vector<std::string> items;
    for (const TokenPtr& child : block->children) {
        const bool member =
            facts && std::find(facts->members.begin(), facts->members.end(), child.get()) != facts->members.end();
        if (!member) items.push_back(outline(child));
    }
    std::string text = "body";
    if (items.empty()) return text;
    text += " [";
    for (size_t index = 0; index < items.size(); ++index) text += (index ? ", " : "") + items[index];
    return text + "]";
}

// Meticulous or permissive compilation for the life of the object.
class Compilation : public testing_support::ScopedSetting<bool> {
public:
    explicit Compilation(bool permissive) : ScopedSetting(&ProgramOptions::compilationPermissive, permissive) {}
};

// A project: files parsed as the server parses them, built into an object model.
class Project {
public:
    Project() {
        // Engine classes are types, not project classes. Those that may be derived from have
        // their own static constructor and destructor; `bareobj` has neither.
        const ClassPtr stobj = engineClass("stobj", library.root, 3);
        for (const ClassPtr& engine : {library.root, stobj, engineClass("lockedobj", library.root, 5),
                                       engineClass("legacyobj", library.root, 6)}) {
            engine->addMethod(makeMethod("___bconstructor", {}, engine, Attribute::Static));
            engine->addMethod(makeMethod("___destructor", {}, engine));
            engine->indexMethods();
        }
        library.type("lockedobj")->getClass()->setSealed();
        library.type("legacyobj")->getClass()->deprecationText = "since 2.0";
        engineClass("bareobj", library.root, 7);
        // The program's events that a script may handle with a global method.
        for (const char* event : {"___main", "on_init"}) {
            library.registerGlobalEvents(makeMethod(event, {}, ClassPtr(), Attribute::EventDeclaration | Attribute::Static));
        }
    }
    ~Project() {
        // A cycle that the build left in place would keep its classes alive.
        for (const auto& [name, projectClass] : library.projectClasses()) projectClass->superclass.reset();
    }

    void add(const std::string& path, const std::string& text) {
        const TokenPtr root = compiler::parseFile(path, text);
        EXPECT_TRUE(root) << path;
        // As the server's build resolves them: each directive names its file as written.
        const auto isDirective = [](const TokenPtr& token) { return token->isKeyword(KeywordId::HashInclude); };
        if (const auto replaced = files.find(path); replaced != files.end()) {
            std::vector<TokenPtr> gone;
            collect(replaced->second, isDirective, gone);
            for (const TokenPtr& directive : gone) includes.erase(directive.get());
        }
        std::vector<TokenPtr> directives;
        collect(root, isDirective, directives);
        for (const TokenPtr& directive : directives) {
            if (!directive->children.empty()) includes[directive.get()] = directive->children.back()->valueText();
        }
        files[path] = root;
    }

    // "" when the build ended normally, else what it threw.
    std::string build() {
        capture.clear();
        model = std::make_unique<compiler::ObjectModel>(files, includes, root, startFile);
        try {
            model->build();
        } catch (const compiler::CompilerError&) {
            return outcome = "CompilerError";
        } catch (const std::runtime_error& error) {
            return outcome = error.what();
        }
        return outcome = model->complete() ? "" : "built with errors";
    }

    // Every *.k file of a folder, under its file name.
    void load(const std::string& folder);
    // What a build made, for a golden file: the outcome, the reports with their related entries,
    // the project classes with their members and ids, the instances, `___main` and the global
    // constants.
    std::string summary() const;

    ClassPtr projectClass(const std::string& name) const {
        const auto found = library.projectClasses().find(name);
        return found == library.projectClasses().end() ? ClassPtr() : found->second;
    }
    MethodPtr main() const { return library.findGlobalMethod("___main()"); }
    // "LEVEL LINE:COLUMN MESSAGE / related..." per report.
    std::vector<std::string> reports() const {
        std::vector<std::string> lines;
        for (const compiler::Diagnostic& report : capture.diagnostics()) {
            std::string line = std::to_string(report.level) + " " + std::to_string(report.location.line) + " " +
                               report.message.toStdString();
            for (const auto& [place, text] : report.related) {
                line += " / " + std::to_string(place.line) + " " + text.toStdString();
            }
            lines.push_back(line);
        }
        return lines;
    }

    FixtureLibrary library;
    testing_support::DiagnosticCapture capture;
    compiler::ObjectModel::FileMap files;
    compiler::IncludeTable includes;
    std::string root = "/project";
    std::string startFile = "main.k";
    std::unique_ptr<compiler::ObjectModel> model;
    std::string outcome;

private:
    ClassPtr engineClass(const std::string& name, const ClassPtr& base, uint64_t id) {
        const auto engine = std::make_shared<ClassT>(name, base);
        const TypePtr type = TypeT::create(engine, object_model::TypeKind::Object);
        library.addTypeName(name, type);
        library.setTypeId(type, id);
        return engine;
    }
};

}  // namespace om_testing::projects
