// The build of a project's object model: the start-file walk that makes the classes and the body
// of `___main`, the structure walk that makes every member, then resolution, the class checks,
// type ids and the values of constants. Everything is registered in the type library's project
// scope, which the server returns to its engine state before each reparse.
#include <algorithm>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/structure_blocks.h"
#include "compiler/object_model/type.h"
#include "compiler/parse_file.h"
#include "compiler/type_library/type_library.h"
#include "core/log_source.h"
#include "kestro_program_options.h"
#include "support/parallel_steps.h"

namespace compiler {
namespace {

using object_model::ClassPtr;
using object_model::MethodPtr;
using ClassT = object_model::Class<object_model::Compiler>;
using ClassResolutionState = object_model::ClassResolutionState<object_model::Compiler>;
using MethodT = object_model::Method<object_model::Compiler>;
using PropertyT = object_model::Property<object_model::Compiler>;
using TypeT = object_model::Type<object_model::Compiler>;
namespace Attribute = object_model::MethodAttribute;

KESTRO_LOG_SOURCE(kSource, "src/compiler/object_model/object_model");

type_library::TypeLibraryImpl& library() {
    type_library::TypeLibraryImpl* installed = type_library::TypeLibraryImpl::instance();
    if (!installed) throw std::runtime_error("No type library is installed");
    return *installed;
}

// A class's vTable getter: `___get_NAME_vTable()`, returning the vTable pointer type; it is kept
// apart from the class's method maps, so no lookup by name finds it.
MethodPtr makeVTableGetter(const ClassPtr& forClass, const ClassPtr& owner) {
    return std::make_shared<MethodT>("___get_" + forClass->name + "_vTable", std::string(),
                                     library().getBuiltinType(object_model::TypeKind::VTablePtr),
                                     std::vector<object_model::Argument>(), owner, object_model::Visibility::Hidden,
                                     Attribute::Generated | Attribute::DoNotTrace, 0, std::string(), std::string(),
                                     false, 0);
}

bool isKeywordOf(const TokenPtr& token, std::initializer_list<uint32_t> ids) {
    if (!token || token->kind != TokenKind::Keyword) return false;
    for (uint32_t id : ids) {
        if (token->id == id) return true;
    }
    return false;
}

// The item that `declaration` declares, or empty when its constructor refused it (it has reported
// why, such as a reserved name): the build goes on without it.
template <class Item>
std::shared_ptr<Item> makeItem(const TokenPtr& declaration, bool& result) {
    try {
        return std::make_shared<Item>(declaration);
    } catch (const CompilerError&) {
        result = false;
        return nullptr;
    }
}

// Whether a declaration stands directly in the body of a `define` or an `instance`.
bool isClassMember(const TokenPtr& declaration) {
    const TokenPtr body = declaration->parent.lock();
    if (!body || body->kind != TokenKind::Body) return false;
    return isKeywordOf(body->parent.lock(), {KeywordId::Define, KeywordId::Instance});
}

// The parts of the steps that run class by class or file by file.
constexpr size_t kClassParts = 8;

// By the roots of the files that the start-file walk reached, their model tokens.
using ScannedRoots = std::unordered_map<const Token*, std::weak_ptr<Token>>;


// Whether the structure walk finds a declaration among the children of `parent` or below them,
// descending where it descends; the bodies of methods without any go to `inert`.
bool findsDeclarations(const Token& parent, std::vector<const Token*>& inert, const ScannedRoots& scanned) {
    bool found = false;
    const bool scannedRoot = parent.kind == TokenKind::File && scanned.count(&parent) > 0;
    for (const TokenPtr& child : parent.children) {
        if (!child) continue;
        if (scannedRoot && listedByAFileToken(*child)) continue;
        if (isStructureBlock(*child)) {
            found = findsDeclarations(*child, inert, scanned) || found;
            continue;
        }
        if (child->kind != TokenKind::Keyword) continue;
        switch (child->id) {
        case KeywordId::Constant:
        case KeywordId::Property: found = true; break;
        case KeywordId::Define:
        case KeywordId::Instance:
            // Their blocks hold members, whose method bodies are looked through too.
            found = true;
            if (!child->children.empty() && child->children.back())
                findsDeclarations(*child->children.back(), inert, scanned);
            break;
        case KeywordId::Method: {
            found = true;
            if (child->children.empty()) break;
            const TokenPtr& body = child->children.back();
            if (body && body->kind == TokenKind::Body && !findsDeclarations(*body, inert, scanned))
                inert.push_back(body.get());
            break;
        }
        default: break;
        }
    }
    return found;
}

}  // namespace

TokenPtr ObjectModel::parentOf(const Token& token) const {
    const auto held = m_heldStatements.find(&token);
    if (held != m_heldStatements.end()) return held->second.lock();
    TokenPtr parent = token.parent.lock();
    // A statement of a file root that a model's file token lists (see scanFile).
    if (parent && parent->kind == TokenKind::File && listedByAFileToken(token)) {
        const auto file = m_fileTokensByRoot.find(parent.get());
        if (file != m_fileTokensByRoot.end()) return file->second.lock();
    }
    return parent;
}

// --- classes left out by a redeclaration ---

std::vector<ClassPtr> ObjectModel::withLeftOut(const type_library::TypeLibraryImpl::ClassMap& classes) const {
    std::vector<ClassPtr> all;
    all.reserve(classes.size() + m_leftOut.size());
    for (const auto& [name, projectClass] : classes) all.push_back(projectClass);
    all.insert(all.end(), m_leftOut.begin(), m_leftOut.end());
    return all;
}

ClassPtr ObjectModel::leftOutClassOf(const TokenPtr& declaration) const {
    const auto found = m_leftOutByDeclaration.find(declaration.get());
    return found != m_leftOutByDeclaration.end() ? found->second : ClassPtr();
}

void ObjectModel::leaveOut(const ClassPtr& declared, const TokenPtr& declaration) {
    type_library::TypeLibraryImpl& registry = library();
    // Where the class that keeps the name is declared, the report is shown too, linking back here:
    // the one typed first in build order may be the one that stays.
    const auto kept = registry.projectClasses().find(declared->name);
    if (kept != registry.projectClasses().end() && kept->second && kept->second->syntaxNode &&
        !kept->second->syntaxNode->builtIn) {
        RelatedList related;
        related.emplace_back(code_model::SourceLocation::fromNode(declaration), core::String("...  declaration left out"));
        reportDiagnostic(5, core::SourceInfo(kSource, __LINE__, "compiler::ObjectModel::leaveOut"),
                         kept->second->location(),
                         core::String("Class `%1` cannot redeclare").arg(declared->name).str(), std::move(related));
    }
    const object_model::TypePtr type = TypeT::create(declared, object_model::TypeKind::Object);
    registry.addLeftOutType(type);
    m_leftOut.push_back(declared);
    m_leftOutByDeclaration.emplace(declaration.get(), declared);
}

void ObjectModel::build() {
    // The reports are kept in their order as they are filed, so that a carry over new parses
    // files them again; whatever ends the build, what it reported so far is filed.
    m_carriable = false;
    m_respelled.clear();
    m_reports.events.clear();
    m_reportingBodies.clear();
    m_constantsReported = false;
    ReportEvents reported;
    try {
        CaptureReportsScope capture;
        try {
            buildPhases();
        } catch (...) {
            reported = std::move(capture.captured());
            throw;
        }
        reported = std::move(capture.captured());
    } catch (...) {
        reported.replay();
        throw;
    }
    reported.replay();
    m_reports = std::move(reported);
    library().markProjectBuilt();
    m_carriable = true;
}

void ObjectModel::buildPhases() {
    bool result = true;
    m_instances.clear();
    m_instanceFacts.clear();
    m_includedFiles.clear();
    m_leftOut.clear();
    m_leftOutByDeclaration.clear();
    m_generated.clear();
    m_heldStatements.clear();
    m_mainDeclaration.reset();
    m_fileTokensByRoot.clear();
    m_rootlessInstanceNames = 0;
    // An error leaves out only what it was found in: every phase runs, so the features of every
    // file that does not depend on that declaration answer as they would without it. Once the
    // pool's work is to stop, the build ends at its next class or phase with ParseStopped.
    buildClasses(result);
    throwIfStopRequested();
    buildStructures(result);
    m_complete = result;
    throwIfStopRequested();
    generateTypeIds();
    throwIfStopRequested();
    if (const MethodPtr main = library().findGlobalMethod("___main()")) main->attributes |= Attribute::Generated;
    resolveConstants();
}

// --- phase 1: classes and the start method ---

void ObjectModel::buildClasses(bool& result) {
    const auto start = m_files->find(*m_startFile);
    if (start == m_files->end()) throw std::runtime_error("Cannot find start file \"" + *m_startFile + "\"");
    const TokenPtr& startRoot = start->second;
    if (!startRoot) throw CompilerError();

    const auto body = std::make_shared<Token>(Token::BareTag{}, TokenKind::Body, startRoot);
    VisitedFiles visited;
    body->appendChild(includeFile(visited, startRoot, result));

    // `___main`'s declaration stands on the start file's first line; the file's token keeps the
    // place the parse gave it. The declaration is the model's own: it names the start file's
    // token as its parent, which does not list it among its children.
    const auto firstLine = std::make_shared<Token>(Token::BareTag{}, TokenKind::Body, startRoot);
    firstLine->position.setLine(1);
    m_mainDeclaration = MethodT::makeDeclarationToken("___main", firstLine, body, true);
    m_mainDeclaration->parent = startRoot;

    // A class whose base does not resolve is reported and goes on as a class without a base.
    std::vector<ClassPtr> classes = withLeftOut(library().projectClasses());
    std::unordered_map<std::string, RelatedList> suggestions;
    m_baseSuggestions = &suggestions;
    try {
        for (const ClassPtr& projectClass : classes) {
            throwIfStopRequested();
            result = projectClass->resolve(*this) && result;
        }
    } catch (...) {
        m_baseSuggestions = nullptr;
        throw;
    }
    m_baseSuggestions = nullptr;
}

TokenPtr ObjectModel::includeFile(VisitedFiles& visited, const TokenPtr& fileRoot, bool& result) {
    const std::string path = fileRoot->valueText();
    visited.insert(path);
    const auto fileToken = std::make_shared<Token>(Token::FileTag{}, path);
    m_fileTokensByRoot.emplace(fileRoot.get(), fileToken);
    scanFile(visited, fileToken, fileRoot, result);
    return fileToken;
}

void ObjectModel::scanFile(VisitedFiles& visited, const TokenPtr& fileToken, const TokenPtr& fileRoot, bool& result) {
    // Listed without being adopted: the statement stays in the file's root, as parsed.
    const auto hold = [&fileToken](const TokenPtr& statement) { fileToken->children.push_back(statement); };
    for (const TokenPtr& child : fileRoot->children) {
        if (!child) continue;
        if (child->isKeyword(KeywordId::HashInclude)) {
            // The directive keeps its children as parsed: the included file's token follows it,
            // and links up to it for the walks that climb from an included statement.
            hold(child);
            const std::string* path = includedPath(*m_includes, *child);
            if (path && !visited.count(*path)) {
                const auto included = m_files->find(*path);
                if (included != m_files->end() && included->second) {
                    const TokenPtr includedFile = includeFile(visited, included->second, result);
                    fileToken->appendChild(includedFile);
                    includedFile->parent = child;
                    m_includedFiles.emplace(child.get(), includedFile);
                }
            }
        } else if (isKeywordOf(child, {KeywordId::Constant, KeywordId::Method})) {
            continue;
        } else if (child->isKeyword(KeywordId::Define)) {
            const auto declared = std::make_shared<ClassT>(child);
            if (ProgramOptions::permissive() && declared->name.empty()) continue;
            declared->setVTableGetter(makeVTableGetter(declared, ClassPtr()));
            // A class that takes a type's name is reported and left out; the type keeps it.
            if (!checkType(declared->name, child)) {
                result = false;
                leaveOut(declared, child);
                continue;
            }
            library().addType(TypeT::create(declared, object_model::TypeKind::Object));
        } else {
            hold(child);
        }
    }
}

// --- phase 2: structures ---

void ObjectModel::buildStructures(bool& result) {
    type_library::TypeLibraryImpl& registry = library();
    {
        // The walk declares in file order; which method bodies it can pass over is found first,
        // file by file at once, while nothing changes the trees, and `___main`'s body (the
        // statements that the model's file tokens list, which the roots' looks pass over) as one
        // more part.
        std::vector<TokenPtr> roots;
        for (const auto& [path, root] : *m_files) {
            if (root) roots.push_back(root);
        }
        const TokenPtr mainBody =
            m_mainDeclaration && !m_mainDeclaration->children.empty() ? m_mainDeclaration->children.back() : TokenPtr();
        std::vector<std::vector<const Token*>> inert(roots.size() + 1);
        const ScannedRoots& scanned = m_fileTokensByRoot;
        support::forEachInParts(roots.size() + 1, kClassParts, [&roots, &inert, &scanned, &mainBody](size_t index) {
            if (index < roots.size()) {
                findsDeclarations(*roots[index], inert[index], scanned);
            } else if (mainBody && !findsDeclarations(*mainBody, inert[index], scanned)) {
                inert[index].push_back(mainBody.get());
            }
        });
        for (const std::vector<const Token*>& bodies : inert) m_inertBodies.insert(bodies.begin(), bodies.end());
        for (const TokenPtr& root : roots) {
            throwIfStopRequested();
            buildStructures(root, TokenPtr(), ClassPtr(), result);
        }
        m_inertBodies.clear();
    }

    // The registry of project classes is copied before each loop that may change it. The classes
    // left out by a redeclaration go through every step of their own, under no name.
    const std::vector<ClassPtr> declared = withLeftOut(registry.projectClasses());

    {
        // Each class adds methods to itself and keeps their declarations, and reads only the
        // library and the chains of superclasses.
        std::vector<ClassPtr> synthesized = declared;
        for (const InstanceClass& instance : m_instances) synthesized.push_back(instance.instanceClass);
        support::forEachInParts(synthesized.size(), kClassParts,
                       [&synthesized](size_t index) {
                           throwIfStopRequested();
                           synthesized[index]->synthesizeSpecialMethods();
                       });
        for (const ClassPtr& each : synthesized) {
            if (each->syntaxNode && !each->generatedDeclarations.empty())
                m_generated[each->syntaxNode.get()] =
                    std::shared_ptr<const std::vector<TokenPtr>>(each, &each->generatedDeclarations);
        }
    }

    {
        std::vector<object_model::ConstantPtr> constants;
        for (const auto& [name, constant] : registry.globalConstants()) constants.push_back(constant);
        for (const auto& constant : constants) result = constant->resolve(*this) && result;
        std::vector<MethodPtr> methods;
        for (const auto& [name, method] : registry.globalFunctions()) methods.push_back(method);
        for (const MethodPtr& method : methods) result = method->resolve(*this) && result;
    }
    result = resolveClasses(declared) && result;

    {
        // The methods are indexed next by their signatures, which each method makes of its name
        // and its arguments' type names once and keeps: all of them are made here at once.
        std::vector<const MethodT*> methods;
        for (const auto& [name, method] : registry.globalFunctions()) methods.push_back(method.get());
        for (const ClassPtr& declaredClass : declared) {
            for (const auto& [name, method] : declaredClass->methodsByName) methods.push_back(method.get());
        }
        for (const InstanceClass& instance : m_instances) {
            for (const auto& [name, method] : instance.instanceClass->methodsByName) methods.push_back(method.get());
        }
        support::forEachInParts(methods.size(), kClassParts, [&methods](size_t index) { methods[index]->getSignature(); });
    }

    registry.indexGlobalMethods([&result](const MethodPtr& added, const MethodPtr& existing) {
        MethodT::reportMethodDuplicates(added, existing);
        result = false;
    });
    const auto indexClass = [&result](const ClassPtr& indexed) {
        result = ClassT::indexMethodsBySignature(indexed->methodsByName, indexed->methodsBySignature,
                                                 &MethodT::reportMethodDuplicates) &&
                 result;
    };
    for (const ClassPtr& declaredClass : declared) indexClass(declaredClass);
    for (const InstanceClass& instance : m_instances) indexClass(instance.instanceClass);

    {
        // The classes' methods are indexed and stay as they are through the checks.
        object_model::OwnAbstractMethods<object_model::Compiler> known;
        for (const ClassPtr& declaredClass : declared) {
            throwIfStopRequested();
            result = declaredClass->checkAbstract(&known) && result;
        }
        for (const InstanceClass& instance : m_instances) {
            throwIfStopRequested();
            result = instance.instanceClass->checkAbstract(&known) && result;
        }
    }
    for (const InstanceClass& instance : m_instances) {
        const ClassPtr& instanceClass = instance.instanceClass;
        const bool ownName = instanceClass->nameInstanceClass(m_rootlessInstanceNames);
        // The type expression names the class that the instance finally has. The names are
        // given here, after the tentative resolutions, so none of them is undone.
        if (const TokenPtr& declaration = instanceClass->syntaxNode; declaration && childAt(declaration, 0)) {
            InstanceFacts& facts = m_instanceFacts[declaration.get()];
            facts.named = true;
            facts.className = instanceClass->name;
        }
        if (!ownName) continue;
        // An instance with members of its own is a class of its own, under its generated name.
        const object_model::TypePtr type = TypeT::create(instanceClass, object_model::TypeKind::Object);
        instanceClass->setVTableGetter(makeVTableGetter(instanceClass, instanceClass));
        registry.addType(type);
        if (instance.property) instance.property->type = type;
    }

    // Owner links of the members that their class does not link when it takes them.
    for (const ClassPtr& projectClass : withLeftOut(registry.projectClasses())) {
        for (const auto& [name, method] : projectClass->methodsByName) method->owner = projectClass;
        for (const auto& [name, constant] : projectClass->constants) constant->owner = projectClass;
    }

    if (!checkInheritanceCycles()) {
        result = false;
        breakInheritanceCycles();
    }
    const std::vector<ClassPtr> all = withLeftOut(registry.projectClasses());
    for (const ClassPtr& projectClass : all) {
        throwIfStopRequested();
        result = projectClass->detectSealedSuper() && result;
    }
    {
        // What the classes inherit is found for all of them at once; the checks change no class's
        // members, only the methods' attributes.
        using InheritedNames = object_model::InheritedNames<object_model::Compiler>;
        const InheritedNames properties(all, InheritedNames::Names::Properties);
        for (const ClassPtr& projectClass : all) {
            throwIfStopRequested();
            result = projectClass->checkProperties(&properties) && result;
        }
        const InheritedNames signatures(all, InheritedNames::Names::Signatures);
        for (const ClassPtr& projectClass : all) {
            throwIfStopRequested();
            result = projectClass->checkMethods(&signatures) && result;
        }
    }

    checkGlobalMethodsAttributes();
    throwIfStopRequested();
    checkSimilarOverloads();
    throwIfStopRequested();
    registry.indexStaticMethods();
}

bool ObjectModel::resolveClasses(const std::vector<ClassPtr>& declared) {
    // The declared classes resolve their members, then each instance its base and its members,
    // in this order.
    std::vector<ClassPtr> classes = declared;
    for (const InstanceClass& instance : m_instances) classes.push_back(instance.instanceClass);
    const size_t firstInstance = declared.size();
    const auto resolve = [this, &classes, firstInstance](size_t index) {
        throwIfStopRequested();
        bool resolved = true;
        if (index >= firstInstance) resolved = classes[index]->resolve(*this) && resolved;
        return classes[index]->resolveMembers(*this) && resolved;
    };

    // A class's resolution changes only the class and its members, and reads the library and
    // classes that nothing changes meanwhile, so the classes are resolved at once, tentatively.
    // A resolution that would report, or register a specialised type (the reports and the type
    // names follow the order of resolution), is given up and undone, and done again below in
    // its place in the order; the others leave nothing for the later ones to see.
    if (support::partsFor(classes.size(), kClassParts) <= 1) {
        bool result = true;
        for (size_t index = 0; index < classes.size(); ++index) result = resolve(index) && result;
        return result;
    }
    enum Outcome : uint8_t { Pending, Resolved, Failed };
    std::vector<Outcome> outcomes(classes.size(), Pending);
    support::forEachInParts(classes.size(), kClassParts, [&](size_t index) {
        const ClassResolutionState before(*classes[index]);
        try {
            const TentativeScope tentative;
            outcomes[index] = resolve(index) ? Resolved : Failed;
        } catch (...) {
            before.restore(*classes[index]);
        }
    });
    bool result = true;
    for (size_t index = 0; index < classes.size(); ++index) {
        if (outcomes[index] == Pending) outcomes[index] = resolve(index) ? Resolved : Failed;
        result = outcomes[index] == Resolved && result;
    }
    return result;
}

void ObjectModel::buildStructures(const TokenPtr& parent, const TokenPtr& collectingBody,
                                  const ClassPtr& enclosingClass, bool& result) {
    type_library::TypeLibraryImpl& registry = library();
    // The walk leaves the list as parsed. A class body's members stay in its block, and the
    // collecting body lists its other statements without taking them out. An instance block runs
    // as the instance's set-up, where a member declaration is no statement: the members stay in
    // the block too, and the instance's facts list them for the walks of the set-up.
    const TokenPtr& classDeclaration = enclosingClass ? enclosingClass->syntaxNode : TokenPtr();
    const bool setUpBlock = !collectingBody && classDeclaration && classDeclaration->isKeyword(KeywordId::Instance) &&
                            parent->kind == TokenKind::Body && parent->parent.lock() == classDeclaration;
    // The facts stay where they are while the walk adds others.
    std::vector<const Token*>* const setUpMembers =
        setUpBlock ? &m_instanceFacts[classDeclaration.get()].members : nullptr;
    const auto walkChild = [&](const TokenPtr& child) {
        if (!child) return;
        // A member declaration or one refused where it is declared: the collecting body does not
        // list it.
        bool declaration = false;
        if (isStructureBlock(*child)) {
            buildStructures(child, TokenPtr(), enclosingClass, result);
        } else if (child->kind == TokenKind::Keyword) {
            switch (child->id) {
            case KeywordId::Constant: {
                const auto constant = std::make_shared<object_model::Constant<object_model::Compiler>>(child);
                if (enclosingClass) {
                    result = enclosingClass->addConstant(constant) && result;
                    if (setUpMembers) setUpMembers->push_back(child.get());
                    // A member is no statement of the class body: the constructor does not list it.
                    declaration = true;
                } else if (ProgramOptions::permissive() && constant->name.empty()) {
                    reportDiagnostic(5, core::SourceInfo(kSource, __LINE__, "compiler::ObjectModel::buildStructures"),
                                     constant->location(), core::String("Incomplete constant"));
                    result = false;
                } else {
                    const auto [entry, added] = registry.addConstant(constant->name, constant);
                    if (!added) {
                        RelatedList related;
                        related.emplace_back(entry->second->location(), core::String("...  previous declaration"));
                        reportDiagnostic(5, core::SourceInfo(kSource, __LINE__, "compiler::ObjectModel::buildStructures"),
                                         constant->location(),
                                         core::String("Constant '%1' cannot redeclare").arg(constant->name).toString(),
                                         std::move(related));
                        result = false;
                    }
                }
                break;
            }
            case KeywordId::Define: {
                const TokenPtr nameToken = childAt(child, 1);
                const auto found = registry.projectClasses().find(nameToken ? nameToken->valueText() : std::string());
                // A declaration whose name another class took first was left out by the class walk,
                // and builds its class under no name.
                ClassPtr defined = found != registry.projectClasses().end() && found->second &&
                                           found->second->syntaxNode == child
                                       ? found->second
                                       : leftOutClassOf(child);
                if (!defined || child->children.empty()) break;
                const auto body = std::make_shared<Token>(Token::BareTag{}, TokenKind::Body, child);
                // The block stays the declaration's last child: its members stay in it.
                const TokenPtr block = child->children.back();
                buildStructures(block, body, defined, result);
                // A block of member declarations only leaves nothing to construct.
                if (!body->children.empty()) defined->setConstructorBody(body);
                break;
            }
            case KeywordId::Instance: {
                const auto instanceClass = std::make_shared<ClassT>(child);
                m_instances.push_back({instanceClass, object_model::PropertyPtr()});
                const size_t entry = m_instances.size() - 1;
                if (!child->children.empty()) {
                    const TokenPtr block = child->children.back();
                    buildStructures(block, TokenPtr(), instanceClass, result);
                }
                if (!instanceClass->methodsByName.empty() || !instanceClass->properties.empty() ||
                    !instanceClass->constants.empty()) {
                    instanceClass->hasOwnMembers = true;
                }
                const bool member = enclosingClass && isClassMember(child);
                if (member) {
                    if (const auto property = makeItem<PropertyT>(child, result)) {
                        m_instances[entry].property = property;
                        result = enclosingClass->addProperty(property) && result;
                    }
                }
                m_instanceFacts[child.get()].member = member;
                break;
            }
            case KeywordId::Method: {
                const auto method = makeItem<MethodT>(child, result);
                if (!method) {
                    // Refused where it is declared: it stays there, out of every body.
                    declaration = true;
                    break;
                }
                if (!enclosingClass) {
                    registry.addGlobalMethodByName(method);
                } else {
                    enclosingClass->addMethod(method);
                    if (setUpMembers) setUpMembers->push_back(child.get());
                    declaration = true;
                }
                const TokenPtr methodBody = child->children.empty() ? TokenPtr() : child->children.back();
                if (methodBody && methodBody->kind == TokenKind::Body && !m_inertBodies.count(methodBody.get())) {
                    buildStructures(methodBody, TokenPtr(), enclosingClass, result);
                }
                break;
            }
            case KeywordId::Property:
                if (enclosingClass) {
                    const auto property = makeItem<PropertyT>(child, result);
                    if (property) {
                        result = enclosingClass->addProperty(property) && result;
                    } else {
                        // Refused where it is declared: no constructor sets it.
                        declaration = true;
                    }
                }
                break;
            default:
                break;
            }
        }
        if (collectingBody && !declaration) {
            // Listed without being adopted: the statement stays in the class's block.
            collectingBody->children.push_back(child);
            m_heldStatements[child.get()] = collectingBody;
        }
    };
    if (parent->kind == TokenKind::File) {
        // A file's root keeps the statements that a model's file token lists (see scanFile): they
        // are met there, below `___main`'s declaration, which the walk meets after the start
        // file's own children, where it stands in the model.
        const bool scannedRoot = m_fileTokensByRoot.count(parent.get()) > 0;
        for (const TokenPtr& child : parent->children)
            if (child && !(scannedRoot && listedByAFileToken(*child))) walkChild(child);
        if (m_mainDeclaration && m_mainDeclaration->parent.lock() == parent) walkChild(m_mainDeclaration);
        return;
    }
    for (const TokenPtr& child : parent->children) walkChild(child);
}

// --- phase 5: constants ---

namespace {

// What the constant passes would act on in a method body. A pass over a body without it changes
// nothing, so the bodies are looked through at once first and the passes visit only those that
// need them.
struct BodyWork {
    // A compile-time constant outside nested method declarations, which resolveCTConstants
    // passes over.
    bool constants = false;
    // A tween statement anywhere below: qualifyTweenConstants walks every token.
    bool tweens = false;
};

void scanBody(const Token& token, bool inMethod, BodyWork& work) {
    if (token.kind == TokenKind::CompileTimeConstant) {
        if (!inMethod) work.constants = true;
    } else if (token.kind == TokenKind::Keyword) {
        inMethod = inMethod || token.id == KeywordId::Method;
        if (token.id == KeywordId::Tween) work.tweens = true;
    }
    for (const TokenPtr& child : token.children) {
        if (work.constants && work.tweens) return;
        if (child) scanBody(*child, inMethod, work);
    }
}

// The parts of the body scan; more than the cores, so that a part with a large body (the start
// method holds every top-level statement) does not leave the others idle.
constexpr size_t kScanParts = 8;

}  // namespace

void ObjectModel::forEachConstantPassMethod(const std::function<void(const MethodPtr&)>& visit) const {
    type_library::TypeLibraryImpl& registry = library();
    for (const auto& [name, method] : registry.globalFunctions()) {
        if (!method->has(Attribute::Generated | Attribute::GlobalEngineMethod)) visit(method);
    }
    for (const ClassPtr& projectClass : withLeftOut(registry.projectClasses())) {
        for (const auto& [name, method] : projectClass->methodsByName) {
            if (!method->has(Attribute::Generated)) visit(method);
        }
    }
}

void ObjectModel::resolveConstants() {
    type_library::TypeLibraryImpl& registry = library();
    FullConstantResolver resolver(m_root, m_startFile);
    AST_Processor processor(&resolver, true);
    // The passes leave the parse's trees as they are: what they make stands in the rewrites.
    m_rewrites.clear();
    processor.rewrites = &m_rewrites;

    // The methods whose bodies the passes visit, in the order they visit them: `___main`, the
    // global methods of the project, then the project classes' own methods.
    std::vector<MethodPtr> methods;
    methods.push_back(registry.findGlobalMethod("___main()"));
    forEachConstantPassMethod([&methods](const MethodPtr& method) { methods.push_back(method); });
    const auto bodyOf = [](const MethodPtr& method) {
        return method && method->syntaxNode && !method->syntaxNode->children.empty()
                   ? method->syntaxNode->children.back()
                   : TokenPtr();
    };

    // Nothing changes the trees while they are scanned; the passes then run here, in order.
    std::vector<BodyWork> work(methods.size());
    support::forEachInParts(methods.size(), kScanParts, [&](size_t index) {
        // Found on the side and stored once: neighbouring entries belong to other parts.
        BodyWork found;
        if (const TokenPtr body = bodyOf(methods[index])) scanBody(*body, false, found);
        work[index] = found;
    });

    const auto visitBodies = [&](bool BodyWork::*needed, const auto& visit) {
        for (size_t index = 0; index < methods.size(); ++index) {
            if (!(work[index].*needed)) continue;
            throwIfStopRequested();
            resolver.setCurrentMethod(methods[index]);
            const TokenPtr body = bodyOf(methods[index]);
            // What a body's passes report is noted by the body, then filed in its place.
            ReportEvents reported;
            std::exception_ptr failure;
            {
                CaptureReportsScope capture;
                try {
                    visit(body);
                } catch (...) {
                    failure = std::current_exception();
                }
                reported = std::move(capture.captured());
            }
            if (!reported.events.empty()) {
                m_reportingBodies.insert(body.get());
                reported.replay();
            }
            if (failure) std::rethrow_exception(failure);
        }
    };
    visitBodies(&BodyWork::constants, [&processor](const TokenPtr& body) { processor.resolveCTConstants(body); });
    // Constant declarations stand outside every method: `#method` and the method branch of the
    // enclosing type read empty there, as in the per-file pass.
    resolver.setCurrentMethod(MethodPtr());
    {
        ReportEvents reported;
        std::exception_ptr failure;
        {
            CaptureReportsScope capture;
            try {
                processor.resolveConstants();
            } catch (...) {
                failure = std::current_exception();
            }
            reported = std::move(capture.captured());
        }
        m_constantsReported = !reported.events.empty() || failure;
        reported.replay();
        if (failure) std::rethrow_exception(failure);
    }
    visitBodies(&BodyWork::tweens, [&processor](const TokenPtr& body) { processor.qualifyTweenConstants(body); });
}

}  // namespace compiler
