// Compile-time constants: the table of the 30 constants with their providers, the replacement of
// a constant token by a literal, and the deprecation warning.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <boost/any.hpp>

#include "compiler/ast_processor.h"
#include "compiler/compile_profiles.h"
#include "compiler/compiler_errors.h"
#include "compiler/diagnostics.h"
#include "core/log.h"
#include "core/log_source.h"
#include "kestro_program_options.h"
#include "support/file_utils.h"

namespace compiler {
namespace {

KESTRO_LOG_SOURCE(kSource);

using Constant = AST_Processor::CTConstant;
using Resolver = AST_Processor::ConstantResolver;

// Paths may come with Windows separators; the name parts are taken from the "/" form so that they
// do not depend on the separators of the system we run on.
core::String slashed(const std::string& path) {
    std::string text = path;
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    return core::String(text);
}

core::String filePath(const TokenPtr& token) { return slashed(token->fileName()); }

core::String absoluteFilePath(const Resolver& resolver, const TokenPtr& token) {
    return fs::FilenameAbsolute(filePath(token), core::String(resolver.projectRoot()));
}

core::String fileDirectory(const Resolver& resolver, const TokenPtr& token) {
    return fs::FilenameDir(absoluteFilePath(resolver, token));
}

core::String absoluteStartFile(const Resolver& resolver) {
    return fs::FilenameAbsolute(slashed(resolver.startFile()), core::String(resolver.projectRoot()));
}

core::String startDirectory(const Resolver& resolver) { return fs::FilenameDir(absoluteStartFile(resolver)); }

// The directory whose name `#project` gives: the project root; without one the start file's
// directory, and without that the directory of the file itself. Never the process's working
// directory, which for a language server is wherever the editor started it.
core::String projectDirectory(const Resolver& resolver, const TokenPtr& token) {
    std::string directory = slashed(resolver.projectRoot()).toStdString();
    if (directory.empty() && !resolver.startFile().empty()) directory = startDirectory(resolver).toStdString();
    if (directory.empty()) directory = fileDirectory(resolver, token).toStdString();
    // "/home/u/proj/" names proj, not the empty element after its last separator.
    while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    return core::String(directory);
}

boost::any text(const core::String& value) { return boost::any(value.toStdString()); }

template <bool PlatformProfile::*Flag>
boost::any platformFlag(const Resolver&, const TokenPtr&) {
    return boost::any(platformProfile().*Flag);
}

template <bool CompilerProfile::*Flag>
boost::any compilerFlag(const Resolver&, const TokenPtr&) {
    return boost::any(compilerProfile().*Flag);
}

boost::any lineOf(const Resolver&, const TokenPtr& token) { return boost::any(int64_t(token->position.line())); }

boost::any file(const Resolver&, const TokenPtr& token) { return boost::any(token->fileName()); }

boost::any filePathOf(const Resolver& resolver, const TokenPtr& token) {
    return text(absoluteFilePath(resolver, token));
}

boost::any fileName(const Resolver&, const TokenPtr& token) { return text(fs::FilenameBase(filePath(token))); }

boost::any directory(const Resolver& resolver, const TokenPtr& token) {
    complainDeprecated(token, core::String("#dir"));
    return text(fileDirectory(resolver, token));
}

boost::any dir(const Resolver& resolver, const TokenPtr& token) { return text(fileDirectory(resolver, token)); }

boost::any dirName(const Resolver& resolver, const TokenPtr& token) {
    return text(fs::FilenameBase(fileDirectory(resolver, token)));
}

boost::any project(const Resolver& resolver, const TokenPtr& token) {
    complainDeprecated(token, core::String("#start_dir_name"));
    return text(fs::FilenameStem(projectDirectory(resolver, token)).toLower());
}

boost::any startFile(const Resolver& resolver, const TokenPtr&) { return boost::any(resolver.startFile()); }

boost::any startFilePath(const Resolver& resolver, const TokenPtr&) { return text(absoluteStartFile(resolver)); }

boost::any startDir(const Resolver& resolver, const TokenPtr&) { return text(startDirectory(resolver)); }

boost::any startDirName(const Resolver& resolver, const TokenPtr&) {
    return text(fs::FilenameBase(startDirectory(resolver)));
}

boost::any method(const Resolver& resolver, const TokenPtr& token) {
    complainDeprecated(token, core::String("#method_name"));
    return boost::any(resolver.methodName());
}

boost::any methodName(const Resolver& resolver, const TokenPtr&) { return boost::any(resolver.methodName()); }

boost::any methodSignature(const Resolver& resolver, const TokenPtr&) {
    return boost::any(resolver.methodSignature());
}

boost::any typeOf(const Resolver& resolver, const TokenPtr& token) { return boost::any(resolver.typeOf(token)); }

boost::any tracingLevel(const Resolver&, const TokenPtr&) {
    const ProgramOptions* options = ProgramOptions::instance();
    return boost::any(int64_t(options ? options->intrusiveCallStackTracingLevel : 0));
}

struct Entry {
    const char* name;
    Constant constant;
};

constexpr bool kEarly = true;
constexpr bool kLate = false;

const Entry kEntries[] = {
    {"#jit", {Constant::Boolean, &compilerFlag<&CompilerProfile::jit>, kEarly}},
    {"#aot", {Constant::Boolean, &compilerFlag<&CompilerProfile::aot>, kEarly}},
    {"#win32", {Constant::Boolean, &platformFlag<&PlatformProfile::win32>, kEarly}},
    {"#osx", {Constant::Boolean, &platformFlag<&PlatformProfile::osx>, kEarly}},
    {"#ios", {Constant::Boolean, &platformFlag<&PlatformProfile::ios>, kEarly}},
    {"#android", {Constant::Boolean, &platformFlag<&PlatformProfile::android>, kEarly}},
    {"#linux", {Constant::Boolean, &platformFlag<&PlatformProfile::linux>, kEarly}},
    {"#desktop", {Constant::Boolean, &platformFlag<&PlatformProfile::desktop>, kEarly}},
    {"#mobile", {Constant::Boolean, &platformFlag<&PlatformProfile::mobile>, kEarly}},
    {"#windows_os", {Constant::Boolean, &platformFlag<&PlatformProfile::windowsOs>, kEarly}},
    {"#unix_os", {Constant::Boolean, &platformFlag<&PlatformProfile::unixOs>, kEarly}},
    {"#apple_os", {Constant::Boolean, &platformFlag<&PlatformProfile::appleOs>, kEarly}},
    {"#linux_os", {Constant::Boolean, &platformFlag<&PlatformProfile::linuxOs>, kEarly}},
    {"#line", {Constant::Integer, &lineOf, kEarly}},
    {"#file", {Constant::String, &file, kEarly}},
    {"#file_path", {Constant::String, &filePathOf, kEarly}},
    {"#file_name", {Constant::String, &fileName, kEarly}},
    {"#directory", {Constant::String, &directory, kEarly}},
    {"#dir", {Constant::String, &dir, kEarly}},
    {"#dir_name", {Constant::String, &dirName, kEarly}},
    {"#project", {Constant::String, &project, kEarly}},
    {"#start_file", {Constant::String, &startFile, kEarly}},
    {"#start_file_path", {Constant::String, &startFilePath, kEarly}},
    {"#start_dir", {Constant::String, &startDir, kEarly}},
    {"#start_dir_name", {Constant::String, &startDirName, kEarly}},
    {"#method", {Constant::String, &method, kLate}},
    {"#method_name", {Constant::String, &methodName, kLate}},
    {"#method_signature", {Constant::String, &methodSignature, kLate}},
    {"#type_of", {Constant::String, &typeOf, kLate}},
    {"#intrusive_call_stack_tracing_level", {Constant::Integer, &tracingLevel, kEarly}},
};

const std::unordered_map<std::string_view, const Constant*>& constantTable() {
    static const std::unordered_map<std::string_view, const Constant*> table = [] {
        std::unordered_map<std::string_view, const Constant*> built;
        for (const Entry& entry : kEntries) built.emplace(entry.name, &entry.constant);
        return built;
    }();
    return table;
}

// A processor without a resolver reads the project's texts as empty.
const Resolver& resolverOf(const AST_Processor& processor) {
    static const AST_Processor::MinimalConstantResolver kNoProject(nullptr, nullptr);
    return processor.resolver ? *processor.resolver : kNoProject;
}

void reportAt(uint32_t level, uint32_t line, const char* function, const TokenPtr& token, const core::String& message) {
    code_model::reportError(level, core::SourceInfo(kSource, line, function),
                            code_model::SourceLocation::fromNode(*token), message);
}

bool toVar(uint32_t type, const boost::any& result, core::Var& value) {
    switch (type) {
    case Constant::String: value = core::Var(boost::any_cast<const std::string&>(result)); return true;
    case Constant::Integer: value = core::Var(boost::any_cast<int64_t>(result)); return true;
    case Constant::Boolean: value = core::Var(boost::any_cast<bool>(result)); return true;
    default: return false;
    }
}

template <typename T>
TokenPtr literalOf(const core::Var& value, const TokenPtr& model) {
    return std::make_shared<Token>(Token::LiteralTag{}, core::cast::to<T>(value, false), model);
}

TokenPtr makeLiteral(const core::Var& value, const TokenPtr& model) {
    switch (value.type()) {
    case core::Var::Bool: return literalOf<bool>(value, model);
    case core::Var::UInt8: return literalOf<uint8_t>(value, model);
    case core::Var::Int8: return literalOf<int8_t>(value, model);
    case core::Var::UInt16: return literalOf<uint16_t>(value, model);
    case core::Var::Int16: return literalOf<int16_t>(value, model);
    case core::Var::UInt32: return literalOf<uint32_t>(value, model);
    case core::Var::Int32: return literalOf<int32_t>(value, model);
    case core::Var::UInt64: return literalOf<uint64_t>(value, model);
    case core::Var::Int64: return literalOf<int64_t>(value, model);
    case core::Var::Real32: return literalOf<float>(value, model);
    case core::Var::Real64: return literalOf<double>(value, model);
    case core::Var::StringType:
        return std::make_shared<Token>(Token::LiteralTag{}, core::cast::to<core::String>(value, false).toStdString(),
                                       model);
    default: return TokenPtr();
    }
}

}  // namespace

const AST_Processor::CTConstant* AST_Processor::findCTConstant(const std::string& text) {
    const auto& table = constantTable();
    const auto found = table.find(text);
    return found == table.end() ? nullptr : found->second;
}

void AST_Processor::resolveCTConstants(const TokenPtr& token) const {
    static constexpr const char* kFunction = "compiler::AST_Processor::resolveCTConstants";
    if (!token) return;
    if (token->kind != TokenKind::CompileTimeConstant) {
        if (token->isKeyword(KeywordId::Method)) return;
        // Replacing a constant swaps the contents of the child object, so the list stays valid;
        // only a statement left out leaves it, and the next one takes its place.
        for (size_t at = 0; at < token->children.size();) {
            if (runOnStatement(token, at, [this](const TokenPtr& child) { resolveCTConstants(child); })) ++at;
        }
        return;
    }
    const std::string name = token->valueText();
    const CTConstant* constant = findCTConstant(name);
    if (!constant) {
        reportAt(5, __LINE__, kFunction, token,
                 core::String("Unknown compile-time constant '%1'").arg(token->text()).toString());
        throw CompilerError();
    }
    if (!fullMode && !constant->early) return;
    const boost::any result = constant->provider(resolverOf(*this), token);
    core::Var value;
    if (!toVar(constant->type, result, value)) {
        reportAt(5, __LINE__, kFunction, token,
                 core::String("Unknown type of a compile-time constant '%1'").arg(token->text()).toString());
        throw CompilerError();
    }
    if (!rewrites) {
        replaceWithLiteral(token, value);
        return;
    }
    // The literal stands in for the constant, which stays where it is as the literal's original.
    if (const TokenPtr literal = makeLiteral(value, token)) {
        literal->parent = token->parent;
        literal->roles["original"] = token;
        (*rewrites)[token.get()] = literal;
    }
}

void complainDeprecated(const TokenPtr& token, const core::String& replacement) {
    const core::String message = core::String("Compile-time constant %1 is deprecated, use %2 instead")
                                     .arg(token->text())
                                     .arg(replacement)
                                     .toString();
    reportAt(4, __LINE__, "compiler::complainDeprecated", token, message);
}

bool replaceWithLiteral(const TokenPtr& token, const core::Var& value) {
    const TokenPtr literal = makeLiteral(value, token);
    if (!literal) return false;
    token->swapAndKeepAsRole("original", literal, true);
    return true;
}

}  // namespace compiler
