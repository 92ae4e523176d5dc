// compiler::Server: the resolution of method bodies and the lookups in the editor links, each a
// forward to the current analysis with the document's URI turned into its path.
#include <string>
#include <utility>
#include <vector>

#include "compiler/object_model/editor_links.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/server.h"

namespace compiler {

namespace {

using Node = code_model::BaseCommon<code_model::NoCodeGenerator>;

}  // namespace

void Server::resolveOne(const std::string& path) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::resolveOne");
    m_analysis->resolveOne(path);
}

void Server::resolvePassive() {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::resolvePassive");
    m_analysis->resolvePassive();
}

std::shared_ptr<Node> Server::lookupTokenLink(const std::shared_ptr<Token>& token) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::lookupTokenLink");
    return m_analysis->lookupTokenLink(token);
}

object_model::MethodPtr Server::lookupMethodDeclaration(const std::shared_ptr<Token>& token) const {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::lookupMethodDeclaration");
    return m_analysis->lookupMethodDeclaration(token);
}

object_model::ConstantPtr Server::lookupConstantDeclaration(const std::shared_ptr<Token>& token) const {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::lookupConstantDeclaration");
    return m_analysis->lookupConstantDeclaration(token);
}

std::shared_ptr<code_model::TypedValue> Server::lookupVariableDeclaration(const std::shared_ptr<Token>& token) const {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::lookupVariableDeclaration");
    return m_analysis->lookupVariableDeclaration(token);
}

std::pair<std::shared_ptr<Token>, std::shared_ptr<Token>> Server::lookupDefinitionLink(const std::string& uri,
                                                                                       uint64_t line, uint64_t column) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::lookupDefinitionLink");
    return m_analysis->lookupDefinitionLink(uriToPath(uri), line, column);
}

std::shared_ptr<HoverGenerator> Server::lookupHoverLink(const std::string& uri, uint64_t line, uint64_t column) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::lookupHoverLink");
    return m_analysis->lookupHoverLink(uriToPath(uri), line, column);
}

CompletionList Server::completeAt(const std::string& uri, uint64_t line, uint64_t column) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::completeAt");
    return m_analysis->completeAt(uriToPath(uri), line, column);
}

std::vector<std::shared_ptr<Token>> Server::findReferences(const std::string& uri, uint64_t line, uint64_t column,
                                                           bool everywhere, bool withDeclaration,
                                                           std::vector<const Token*>* files) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::findReferences");
    // The library's tokens carry its bare name, which elsewhere would mean a file of the project
    // root; the editor knows it under the file beside the executable.
    const std::string stdlibPath = m_documents.standardLibraryPath();
    return m_analysis->findReferences(uriToPath(uri), line, column, everywhere, withDeclaration, stdlibPath, files);
}

}  // namespace compiler
