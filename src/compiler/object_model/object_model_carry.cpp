// The object model carried over to new parses of its files: when a change left every declaration
// of its file as it was (outline_pairs.h), the model's items and tables take the new parse's
// tokens where they held the old parse's, the constant passes run again over the changed bodies
// and the build's reports are filed again, which is what a build over the new parses would make.
// A global method of a file's root that changed is declared anew in the old one's place, when
// nothing else of the build reads it: no other declaration names a global method, and a
// signature of plain types registers no type. A statement of a root that declares nothing and
// changed is listed where the old one was, and the constant passes run over it again.
#include <algorithm>
#include <cctype>
#include <exception>
#include <string>
#include <string_view>
#include <tuple>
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
#include "compiler/type_library/type_library.h"

namespace compiler {
namespace {

using object_model::ClassPtr;
using object_model::MethodPtr;
using ClassT = object_model::Class<object_model::Compiler>;

void collectTokens(const Token& token, std::unordered_set<const Token*>& into) {
    into.insert(&token);
    for (const TokenPtr& child : token.children) {
        if (child) collectTokens(*child, into);
    }
    for (const auto& [name, role] : token.roles) {
        if (role) collectTokens(*role, into);
    }
}

// A type that a method's resolution finds without registering it: neither a container nor one
// of its specialisations, which the resolution of a signature may be the first to register.
bool plainType(const object_model::TypePtr& type) {
    return type && !type->getGeneric() && type->getElementTypes().empty();
}

// Whether a method's signature names only plain types, which its resolution registered none of.
bool plainSignature(const MethodPtr& method) {
    if (!plainType(method->getReturnType())) return false;
    return std::all_of(method->arguments.begin(), method->arguments.end(),
                       [](const object_model::Argument& argument) { return plainType(argument.type.lock()); });
}

// Widens [first, last] to the lines of the text of `token` and the tokens below it.
void linesBelow(const Token& token, uint32_t& first, uint32_t& last) {
    if (const uint32_t line = token.position.line()) {
        const size_t pieces = token.position.linePieces.size();
        first = std::min(first, line);
        last = std::max(last, line + static_cast<uint32_t>(pieces == 0 ? 0 : pieces - 1));
    }
    for (const TokenPtr& child : token.children) {
        if (child) linesBelow(*child, first, last);
    }
    for (const auto& [name, role] : token.roles) {
        if (role) linesBelow(*role, first, last);
    }
}

// The first and last lines of the text of a declaration.
std::pair<uint32_t, uint32_t> linesOf(const Token& declaration) {
    uint32_t first = declaration.position.line(), last = first;
    linesBelow(declaration, first, last);
    return {first, last};
}

// Every whole occurrence of the name `from` in `text` becomes `to` (a name's letters, digits and
// underscores on neither side).
void renameIn(core::String& text, const std::string& from, const std::string& to) {
    std::string bytes = text.toStdString();
    if (bytes.find(from) == std::string::npos) return;
    const auto partOfName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::string renamed;
    size_t start = 0;
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1)) {
        const size_t end = at + from.size();
        if ((at > 0 && partOfName(bytes[at - 1])) || (end < bytes.size() && partOfName(bytes[end]))) continue;
        renamed.append(bytes, start, at - start).append(to);
        start = end;
        at = end - 1;
    }
    if (start == 0) return;
    renamed.append(bytes, start, std::string::npos);
    text = core::String(renamed);
}

}  // namespace

// The old tokens of the changed files by their new counterparts, and what moves the model's own
// tokens from the old parses to the new ones.
class ObjectModel::CarryOver {
public:
    explicit CarryOver(const std::vector<const OutlinePairs*>& changed) {
        for (const OutlinePairs* pairs : changed) {
            m_tokens.insert(pairs->tokens.begin(), pairs->tokens.end());
            if (pairs->oldLines && pairs->newLines) m_lines.emplace(pairs->oldLines, pairs);
            m_paths.emplace(pairs->path, pairs);
        }
    }
    // Whether every place moved to a line of the new outline.
    bool placesFound() const { return !m_lost; }

    // A place in a changed file moves to the new line of its old one.
    void movePlace(core::SourceInfo& place) const {
        if (place.line == 0) return;
        const auto file = m_paths.find(std::string_view(place.file.c_str()));
        if (file == m_paths.end()) return;
        const uint32_t line = file->second->newLine(static_cast<uint32_t>(place.line));
        if (line == 0) {
            m_lost = true;
            return;
        }
        place.line = line;
    }
    void moveReport(Diagnostic& report) const {
        movePlace(report.location);
        for (auto& [place, text] : report.related) movePlace(place);
    }

    const TokenPtr* counterpart(const Token* old) const {
        const auto found = m_tokens.find(old);
        return found == m_tokens.end() ? nullptr : &found->second;
    }

    // A token of an old parse becomes its counterpart; any other stays.
    void take(TokenPtr& token) const {
        if (!token) return;
        if (const TokenPtr* now = counterpart(token.get())) token = *now;
    }
    void take(std::weak_ptr<Token>& token) const {
        const TokenPtr held = token.lock();
        if (!held) return;
        if (const TokenPtr* now = counterpart(held.get())) token = *now;
    }
    void take(const Token*& token) const {
        if (!token) return;
        if (const TokenPtr* now = counterpart(token)) token = now->get();
    }

    // A token that the model made beside the parses (a generated declaration, a constructor body,
    // a stand-in): its parent, its line and what it holds of the old parses move to the new
    // ones; the model's tokens below it move the same way. A file's model token is moved on its
    // own (moveFileToken), not as part of another.
    void moveModelToken(Token& token) const {
        take(token.parent);
        if (const SourceLine* line = token.position.lineRef.record()) {
            const auto table = m_lines.find(line->table());
            if (table != m_lines.end()) {
                const uint32_t now = table->second->newLine(line->number());
                if (now == 0) {
                    m_lost = true;
                } else {
                    token.position.lineRef.set(table->second->newLines->line(now));
                }
            }
        }
        const auto moveHeld = [this](TokenPtr& held) {
            if (!held) return;
            if (const TokenPtr* now = counterpart(held.get())) {
                held = *now;
            } else if (held->kind != TokenKind::File) {
                moveModelToken(*held);
            }
        };
        for (TokenPtr& child : token.children) moveHeld(child);
        for (const auto& entry : token.roles) {
            TokenPtr role = entry.second;
            moveHeld(role);
            if (role != entry.second) token.roles[entry.first] = role;
        }
    }
    void moveModelToken(const TokenPtr& token) const {
        if (token && !counterpart(token.get())) moveModelToken(*token);
    }
    // A file's model token lists its file's statements and follows its directive.
    void moveFileToken(Token& token) const {
        take(token.parent);
        for (TokenPtr& child : token.children) take(child);
    }

    void moveClass(const ClassPtr& declared) const {
        if (!declared || !m_moved.insert(declared.get()).second) return;
        take(declared->syntaxNode);
        moveModelToken(declared->constructorBody);
        for (const TokenPtr& generated : declared->generatedDeclarations) moveModelToken(generated);
        for (const auto& [name, method] : declared->methodsByName) moveMethod(method);
        for (const auto& [name, property] : declared->properties) moveProperty(property);
        for (const auto& [name, constant] : declared->constants) moveConstant(constant);
    }
    void moveMethod(const MethodPtr& method) const {
        if (!method || !m_moved.insert(method.get()).second) return;
        take(method->syntaxNode);
        for (TokenPtr& argument : method->argumentTokens) take(argument);
    }
    void moveProperty(const object_model::PropertyPtr& property) const {
        if (!property || !m_moved.insert(property.get()).second) return;
        take(property->syntaxNode);
        take(property->getterToken);
        take(property->setterToken);
    }
    void moveConstant(const object_model::ConstantPtr& constant) const {
        if (!constant || !m_moved.insert(constant.get()).second) return;
        take(constant->syntaxNode);
        take(constant->valueToken);
    }

    // The entry of `table` under an old token goes under its counterpart.
    template <class Table, class Move>
    void rekey(Table& table, const Move& move) const {
        for (const auto& [old, now] : m_tokens) {
            auto node = table.extract(old);
            if (node.empty()) continue;
            node.key() = now.get();
            move(node.mapped());
            table.insert(std::move(node));
        }
    }

private:
    std::unordered_map<const Token*, TokenPtr> m_tokens;
    // By the old line table and by the path of each changed file, its pairs.
    std::unordered_map<const LineTable*, const OutlinePairs*> m_lines;
    std::unordered_map<std::string_view, const OutlinePairs*> m_paths;
    mutable std::unordered_set<const void*> m_moved;
    mutable bool m_lost = false;
};

bool ObjectModel::refoldConstants(AST_Processor& processor, FullConstantResolver& resolver) {
    type_library::TypeLibraryImpl* const installed = type_library::TypeLibraryImpl::instance();
    if (!installed) return false;
    // The constants that the pass folds (FullConstantResolver::pendingConstants): the global ones
    // and those of the classes that have a type; the project's took their values from it.
    const auto forget = [this](const object_model::ConstantPtr& constant) {
        const TokenPtr& declaration = constant ? constant->syntaxNode : TokenPtr();
        if (!declaration || declaration->builtIn) return;
        if (!declaration->children.empty()) m_rewrites.erase(declaration->children.back().get());
        constant->setValue(core::Var());
    };
    for (const auto& [name, constant] : installed->globalConstants()) forget(constant);
    for (const auto& [typeName, type] : installed->types()) {
        if (!type || !type->typeClass) continue;
        for (const auto& [name, constant] : type->typeClass->constants) forget(constant);
    }
    resolver.setCurrentMethod(MethodPtr());
    CaptureReportsScope capture;
    try {
        processor.resolveConstants();
    } catch (...) {
        return false;
    }
    return capture.captured().events.empty();
}

void ObjectModel::movePlaces(const std::string& path, const PlaceMove& place) {
    const auto move = [&](core::SourceInfo& at) {
        if (std::string_view(at.file.c_str()) != path) return;
        std::tie(at.line, at.column) = place(at.line, at.column);
    };
    for (ReportEvents::Event& event : m_reports.events) {
        if (event.report) {
            move(event.report->location);
            for (auto& [at, text] : event.report->related) move(at);
        }
        if (event.log) move(event.log->location);
    }
}

bool ObjectModel::reportedIn(const std::string& path, const Token& declaration) const {
    const auto [first, last] = linesOf(declaration);
    const auto within = [&path, first = first, last = last](const core::SourceInfo& place) {
        return place.line >= first && place.line <= last && std::string_view(place.file.c_str()) == path;
    };
    for (const ReportEvents::Event& event : m_reports.events) {
        if (event.log && within(event.log->location)) return true;
        if (!event.report) continue;
        if (within(event.report->location)) return true;
        for (const auto& [place, text] : event.report->related) {
            if (within(place)) return true;
        }
    }
    return false;
}

// A member of a class's block declared anew: the old one goes, the new one (made, and a method
// resolved) comes in its class. A change from a method to a property is two of them.
struct ObjectModel::MemberCarry {
    ClassPtr owner;
    MethodPtr oldMethod, newMethod;
    object_model::PropertyPtr oldProperty, newProperty;
    object_model::ConstantPtr oldConstant, newConstant;
    // The methods of the classes below that override a method declared anew under the same
    // signature, which are checked again.
    std::vector<std::pair<const ClassT*, MethodPtr>> overriders;
    // The classes below that declare methods of a changed method's name, whose similar overloads
    // of that name are checked again.
    std::vector<std::pair<const ClassT*, std::string>> similarBelow;
};

namespace {

// Whether a property of a class names `name` for its getter or its setter, which the property's
// resolution looks up among its class's methods.
bool namesAccessor(const object_model::PropertyPtr& property, const std::string& name) {
    const TokenPtr& declaration = property ? property->syntaxNode : TokenPtr();
    if (!declaration || declaration->children.empty()) return false;
    const TokenPtr& block = declaration->children.back();
    if (!block || block->kind != TokenKind::Body) return false;
    for (const TokenPtr& accessor : block->children) {
        if (!accessor || !(accessor->isKeyword(KeywordId::Getter) || accessor->isKeyword(KeywordId::Setter))) continue;
        const TokenPtr& nameToken = accessor->children.empty() ? accessor : accessor->children.front();
        if (nameToken && nameToken->valueText() == name) return true;
    }
    return false;
}

// What the build reads of a class's method besides the class itself, which a carry keeps as it
// was: its name (a reserved one may be a special method's), its static index and the abstract
// checks of the classes below.
bool memberApart(const MethodPtr& method) {
    namespace Attribute = object_model::MethodAttribute;
    return !method->has(Attribute::Generated | Attribute::Static | Attribute::Abstract) &&
           method->name.rfind("___", 0) != 0;
}

// Takes `item` out of its class's map, under its name; false when the map holds another there.
template <class Map, class Item>
bool takeOut(Map& map, const Item& item) {
    const auto entry = map.find(item->name);
    if (entry == map.end() || entry->second != item) return false;
    map.erase(entry);
    return true;
}

// The generated constructor of a class, made of its block's statements (its properties among
// them), or null.
MethodPtr constructorOf(const ClassT& owner) {
    const auto [first, last] = owner.methodsByName.equal_range("___constructor");
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second->syntaxNode && !entry->second->syntaxNode->children.empty() &&
            entry->second->syntaxNode->children.back() == owner.constructorBody)
            return entry->second;
    }
    return MethodPtr();
}

}  // namespace

bool ObjectModel::prepareMembers(const std::vector<const OutlinePairs*>& changed, std::vector<MemberCarry>& members) {
    type_library::TypeLibraryImpl* const installed = type_library::TypeLibraryImpl::instance();
    // By class, how many statements its constructor lists after the changes.
    std::unordered_map<const ClassT*, std::ptrdiff_t> listed;
    const auto list = [&listed](const ClassPtr& owner, std::ptrdiff_t change) {
        listed.try_emplace(owner.get(), owner->constructorBody ? owner->constructorBody->children.size() : 0)
            .first->second += change;
    };
    for (const OutlinePairs* pairs : changed) {
        for (const OutlinePairs::MemberChange& change : pairs->members) {
            // A class of a `define`, the one its name stands for.
            ClassPtr owner;
            const auto [firstClass, lastClass] = installed->fileClasses().equal_range(pairs->path);
            for (auto entry = firstClass; entry != lastClass && !owner; ++entry) {
                if (entry->second && entry->second->syntaxNode == change.declaration) owner = entry->second;
            }
            if (!owner || !change.declaration->isKeyword(KeywordId::Define) || (owner->sealed && owner->abstract))
                return false;
            const auto named = installed->projectClasses().find(owner->name);
            if (named == installed->projectClasses().end() || named->second != owner) return false;
            MemberCarry member;
            member.owner = owner;
            if (change.old && change.old->isKeyword(KeywordId::Method)) {
                // One that overrides nothing (its root keeps the `virtual` mark the check gave
                // it), whose signature registered no type, whose body's passes were silent and
                // which no report of the build is about.
                for (const auto& [name, method] : owner->methodsByName) {
                    if (method->syntaxNode == change.old) member.oldMethod = method;
                }
                const MethodPtr& old = member.oldMethod;
                if (!old || !memberApart(old) || m_reportingBodies.count(change.old->children.back().get()) ||
                    !plainSignature(old))
                    return false;
                std::vector<MethodPtr> overridden;
                owner->collectSameSignature(overridden, old->getSignature(), true);
                if (!overridden.empty()) return false;
            } else if (change.old && change.old->isKeyword(KeywordId::Constant)) {
                // A constant of a type its resolution registered none for, when the fold of the
                // constants' values, which runs again over them all, reported nothing.
                for (const auto& [name, constant] : owner->constants) {
                    if (constant->syntaxNode == change.old) member.oldConstant = constant;
                }
                if (!member.oldConstant || !plainType(member.oldConstant->getType()) || m_constantsReported) return false;
            } else if (change.old) {
                // A property that the constructor sets, of a type its resolution registered none
                // for.
                for (const auto& [name, property] : owner->properties) {
                    if (property->syntaxNode == change.old) member.oldProperty = property;
                }
                if (!member.oldProperty || !plainType(member.oldProperty->getType()) ||
                    !m_heldStatements.count(change.old.get()))
                    return false;
                list(owner, -1);
            }
            if (change.old && reportedIn(pairs->path, *change.old)) return false;
            try {
                const TentativeScope tentative;
                if (change.now && change.now->isKeyword(KeywordId::Method)) {
                    member.newMethod = std::make_shared<object_model::Method<object_model::Compiler>>(change.now);
                    if (!member.newMethod->resolve(*this)) return false;
                    member.newMethod->getSignature();
                    if (!memberApart(member.newMethod)) return false;
                } else if (change.now && change.now->isKeyword(KeywordId::Constant)) {
                    member.newConstant = std::make_shared<object_model::Constant<object_model::Compiler>>(change.now);
                    if (member.newConstant->name.empty() || m_constantsReported) return false;
                } else if (change.now) {
                    member.newProperty = std::make_shared<object_model::Property<object_model::Compiler>>(change.now);
                    if (member.newProperty->name.empty()) return false;
                    list(owner, 1);
                }
            } catch (const TentativeWorkAbandoned&) {
                return false;
            } catch (const CompilerError&) {
                return false;
            }
            for (const MethodPtr& method : {member.oldMethod, member.newMethod}) {
                if (!method) continue;
                for (const auto& [name, property] : owner->properties) {
                    if (namesAccessor(property, method->name)) return false;
                }
            }
            members.push_back(std::move(member));
        }
    }
    if (members.empty()) return true;
    // A constructor made of the block's statements stays one: a class that comes to list none,
    // or to list one, is left to a build (its special methods change), and so is one whose
    // constructor's passes reported.
    for (const auto& [owner, count] : listed) {
        if (!owner->constructorBody || count <= 0 || m_reportingBodies.count(owner->constructorBody.get()) ||
            !constructorOf(*owner))
            return false;
    }
    // The classes below a changed one read its methods and properties: their overrides, their
    // similar overloads, their abstract checks and the checks of their properties' names. Those
    // that declare no method (or property) of a changed method's (or property's) name find what
    // they found; an abstract method above the changed class, which its methods may come to
    // override, is left to a build. Its constants they read only through the fold, which runs
    // again over all of them.
    std::unordered_map<const ClassT*, std::vector<const ClassT*>> below;
    const auto noteBase = [&below](const ClassPtr& declared) {
        if (declared && declared->superclass) below[declared->superclass.get()].push_back(declared.get());
    };
    for (const auto& [name, declared] : installed->projectClasses()) noteBase(declared);
    for (const ClassPtr& declared : m_leftOut) noteBase(declared);
    for (const InstanceClass& instance : m_instances) noteBase(instance.instanceClass);
    object_model::OwnAbstractMethods<object_model::Compiler> abstractAbove;
    for (MemberCarry& member : members) {
        // What the classes below read of a changed member: a property's name, which the checks of
        // their properties of that name read (one that declares one leaves the change to a
        // build); a method's signature, which their overrides of it read (one that overrides the
        // old or the new one does the same, unless the method keeps its signature: an argument
        // renamed or the result retyped keeps what they found but the `virtual` mark that their
        // overrides put on it, so those are checked again); and a method's name, which their
        // similar overloads of that name read (checked again).
        const bool sameSignature = member.oldMethod && member.newMethod &&
                                   member.oldMethod->getSignature() == member.newMethod->getSignature();
        std::vector<std::string> properties, signatures, names;
        for (const object_model::PropertyPtr& property : {member.oldProperty, member.newProperty}) {
            if (property) properties.push_back(property->name);
        }
        for (const MethodPtr& method : {member.oldMethod, member.newMethod}) {
            if (!method) continue;
            signatures.push_back(method->getSignature());
            if (names.empty() || names.front() != method->name) names.push_back(method->name);
        }
        if (properties.empty() && signatures.empty()) continue;
        std::vector<const ClassT*> walk{member.owner.get()};
        std::unordered_set<const void*> met{member.owner.get()};
        for (size_t index = 0; index < walk.size(); ++index) {
            const auto found = below.find(walk[index]);
            if (found == below.end()) continue;
            for (const ClassT* derived : found->second) {
                if (!met.insert(derived).second) continue;
                walk.push_back(derived);
                for (const std::string& name : properties) {
                    if (derived->properties.count(name)) return false;
                }
                for (const std::string& signature : signatures) {
                    const auto overriding = derived->methodsBySignature.find(signature);
                    if (overriding == derived->methodsBySignature.end()) continue;
                    if (!sameSignature) return false;
                    member.overriders.emplace_back(derived, overriding->second);
                    break;
                }
                for (const std::string& name : names) {
                    if (derived->methodsByName.count(name)) member.similarBelow.emplace_back(derived, name);
                }
            }
        }
        const bool methods = member.oldMethod || member.newMethod;
        if (methods && walk.size() > 1 && member.owner->superclass &&
            abstractAbove.inChain(member.owner->superclass.get()))
            return false;
    }
    return true;
}

void ObjectModel::unlistMembers(const std::vector<MemberCarry>& members) {
    for (const MemberCarry& member : members) {
        if (!member.oldProperty) continue;
        TokenList& statements = member.owner->constructorBody->children;
        statements.erase(std::remove(statements.begin(), statements.end(), member.oldProperty->syntaxNode),
                         statements.end());
        m_heldStatements.erase(member.oldProperty->syntaxNode.get());
    }
}

bool ObjectModel::redeclareMembers(const std::vector<MemberCarry>& members,
                                   std::vector<std::pair<MethodPtr, TokenPtr>>& visits) {
    type_library::TypeLibraryImpl* const installed = type_library::TypeLibraryImpl::instance();
    if (!installed) return false;
    try {
        const TentativeScope tentative;
        // Every change filed first, as the build files every member before it checks them; the
        // methods before the properties, whose accessors their resolution looks up.
        for (const MemberCarry& member : members) {
            ClassT& owner = *member.owner;
            if (member.oldMethod) {
                const auto [first, last] = owner.methodsByName.equal_range(member.oldMethod->name);
                const auto entry =
                    std::find_if(first, last, [&member](const auto& each) { return each.second == member.oldMethod; });
                if (entry == last) return false;
                owner.methodsByName.erase(entry);
                const auto indexed = owner.methodsBySignature.find(member.oldMethod->getSignature());
                if (indexed == owner.methodsBySignature.end() || indexed->second != member.oldMethod) return false;
                owner.methodsBySignature.erase(indexed);
            }
            if (!member.newMethod) continue;
            // Among the methods of its name in the order of their declarations, which is the
            // order of the structure walk.
            const auto [first, last] = owner.methodsByName.equal_range(member.newMethod->name);
            auto at = first;
            while (at != last && at->second->syntaxNode &&
                   at->second->syntaxNode->position.before(member.newMethod->syntaxNode->position))
                ++at;
            owner.methodsByName.emplace_hint(at, member.newMethod->name, member.newMethod);
            if (!owner.methodsBySignature.emplace(member.newMethod->getSignature(), member.newMethod).second) return false;
            member.newMethod->owner = member.owner;
        }
        for (const MemberCarry& member : members) {
            ClassT& owner = *member.owner;
            if (member.oldConstant && !takeOut(owner.constants, member.oldConstant)) return false;
            if (member.oldProperty && !takeOut(owner.properties, member.oldProperty)) return false;
            if (member.newConstant) {
                if (!owner.addConstant(member.newConstant) || !member.newConstant->resolve(*this)) return false;
                member.newConstant->owner = member.owner;
            }
            if (!member.newProperty) continue;
            if (!owner.addProperty(member.newProperty) || !member.newProperty->resolve(*this)) return false;
            // Listed by the constructor among the block's statements, in their order.
            TokenList& statements = owner.constructorBody->children;
            const TokenPtr& declaration = member.newProperty->syntaxNode;
            auto at = statements.begin();
            while (at != statements.end() && *at && (*at)->position.before(declaration->position)) ++at;
            statements.insert(at, declaration);
            m_heldStatements[declaration.get()] = owner.constructorBody;
            visits.emplace_back(constructorOf(owner), declaration);
        }
        for (const MemberCarry& member : members) {
            if (member.newMethod) {
                if (!member.owner->checkMethod(member.newMethod->getSignature(), member.newMethod)) return false;
                checkSimilarClassOverloads(*member.owner, member.newMethod->name);
            }
            if (member.newProperty && !member.owner->checkProperty(member.newProperty->name, member.newProperty))
                return false;
            for (const auto& [derived, method] : member.overriders) {
                if (!derived->checkMethod(method->getSignature(), method)) return false;
            }
            for (const auto& [derived, name] : member.similarBelow) {
                // The check runs over the project's classes by their names.
                const auto named = installed->projectClasses().find(derived->name);
                if (named != installed->projectClasses().end() && named->second.get() == derived)
                    checkSimilarClassOverloads(*derived, name);
            }
        }
        std::unordered_set<const void*> checked;
        for (const MemberCarry& member : members) {
            if (!checked.insert(member.owner.get()).second) continue;
            // The properties' numbers follow the order of their declarations, as the walk adds
            // them.
            std::vector<object_model::PropertyPtr> properties;
            for (const auto& [name, property] : member.owner->properties) properties.push_back(property);
            std::sort(properties.begin(), properties.end(), [](const auto& a, const auto& b) {
                return a->syntaxNode && b->syntaxNode && a->syntaxNode->position.before(b->syntaxNode->position);
            });
            for (size_t index = 0; index < properties.size(); ++index) properties[index]->index = index;
            member.owner->abstract = false;
            if (!member.owner->checkAbstract()) return false;
        }
    } catch (const TentativeWorkAbandoned&) {
        return false;
    } catch (const CompilerError&) {
        return false;
    }
    return true;
}

bool ObjectModel::carryOver(const FileMap& files, const IncludeTable& includes,
                            const std::vector<const OutlinePairs*>& changed) {
    type_library::TypeLibraryImpl* const installed = type_library::TypeLibraryImpl::instance();
    if (!m_carriable || !installed) return false;
    // `___main`'s body holds the statements of the files' roots.
    const TokenPtr mainBody =
        m_mainDeclaration && !m_mainDeclaration->children.empty() ? m_mainDeclaration->children.back() : TokenPtr();
    for (const OutlinePairs* pairs : changed) {
        for (const auto& [oldBody, newBody] : pairs->bodies) {
            if (m_reportingBodies.count(oldBody.get())) return false;
        }
        const bool statementsChanged = !pairs->statements.empty() || !pairs->removed.empty() || !pairs->added.empty();
        if (statementsChanged && mainBody && m_reportingBodies.count(mainBody.get())) return false;
    }
    // An instance class with members of its own and a base is named after its declaration's line
    // (`___BASE___FILE_LINE___N`, see Class::nameInstanceClass): one that moved takes the name a
    // build would give it, and so do its type, the registry's entries, the texts made of the
    // name and the reports that name it; the type ids, which follow the names' order, are
    // numbered again.
    struct Rename {
        ClassPtr renamed;
        std::string from, to;
    };
    std::vector<Rename> renames;
    for (const InstanceClass& instance : m_instances) {
        if (!instance.instanceClass || !instance.instanceClass->hasOwnMembers) continue;
        const ClassPtr& renamed = instance.instanceClass;
        const TokenPtr& declaration = renamed->syntaxNode;
        if (!declaration) continue;
        for (const OutlinePairs* pairs : changed) {
            const TokenPtr now = pairs->counterpart(declaration.get());
            if (!now || now->position.line() == declaration->position.line()) continue;
            // Without a base the name is a count of the build's, which no line changes.
            if (!renamed->superclass) continue;
            const std::string& name = renamed->name;
            const std::string line = "_" + std::to_string(declaration->position.line()) + "___";
            const size_t counter = name.rfind("___");
            if (counter == std::string::npos || counter + 3 < line.size()) return false;
            const size_t at = counter + 3 - line.size();
            if (name.compare(at, line.size(), line) != 0) return false;
            renames.push_back({renamed, name,
                               name.substr(0, at) + "_" + std::to_string(now->position.line()) + "___" +
                                   name.substr(counter + 3)});
        }
    }
    // A tree too deep for prefix ids is reported by the numbering, which a carry would report again.
    if (!renames.empty() && !object_model::Type<object_model::Compiler>::prefixIds()) return false;
    // A global method declared anew replaces the old one, which the build filed with a signature
    // of plain types, whose body's passes were silent, and which no report of the build is about:
    // none is placed in its lines or points there.
    struct Redeclaration {
        MethodPtr old;
        TokenPtr now;
    };
    std::vector<Redeclaration> redeclarations;
    // A global constant declared anew replaces the old one, when the pass that folds the
    // constants' values reported nothing (it runs again over them all) and no report of the build
    // is about the old one.
    struct Redefinition {
        object_model::ConstantPtr old;
        TokenPtr now;
    };
    std::vector<Redefinition> redefinitions;
    // The declarations of the root that changed, went (no new one) or came (no old one).
    const auto kindOf = [](const TokenPtr& declaration, uint32_t id) { return declaration && declaration->isKeyword(id); };
    for (const OutlinePairs* pairs : changed) {
        std::vector<std::pair<TokenPtr, TokenPtr>> constants = pairs->redefined;
        std::vector<std::pair<TokenPtr, TokenPtr>> methods = pairs->redeclared;
        for (const TokenPtr& removed : pairs->removed) {
            if (kindOf(removed, KeywordId::Constant)) constants.emplace_back(removed, TokenPtr());
            if (kindOf(removed, KeywordId::Method)) methods.emplace_back(removed, TokenPtr());
        }
        for (const TokenPtr& added : pairs->added) {
            if (kindOf(added, KeywordId::Constant)) constants.emplace_back(TokenPtr(), added);
            if (kindOf(added, KeywordId::Method)) methods.emplace_back(TokenPtr(), added);
        }
        if (!constants.empty() && m_constantsReported) return false;
        const auto [firstConstant, lastConstant] = installed->fileConstants().equal_range(pairs->path);
        for (const auto& [oldDeclaration, newDeclaration] : constants) {
            object_model::ConstantPtr old;
            if (oldDeclaration) {
                for (auto entry = firstConstant; entry != lastConstant && !old; ++entry) {
                    if (entry->second->syntaxNode == oldDeclaration) old = entry->second;
                }
                if (!old || reportedIn(pairs->path, *oldDeclaration)) return false;
            }
            redefinitions.push_back({old, newDeclaration});
        }
        const auto [firstMethod, lastMethod] = installed->fileMethods().equal_range(pairs->path);
        for (const auto& [oldDeclaration, newDeclaration] : methods) {
            MethodPtr old;
            if (oldDeclaration) {
                for (auto entry = firstMethod; entry != lastMethod && !old; ++entry) {
                    if (entry->second->syntaxNode == oldDeclaration) old = entry->second;
                }
                if (!old || old->has(object_model::MethodAttribute::Generated) ||
                    m_reportingBodies.count(oldDeclaration->children.back().get()) || !plainSignature(old) ||
                    reportedIn(pairs->path, *oldDeclaration))
                    return false;
            }
            redeclarations.push_back({old, newDeclaration});
        }
    }
    // The members of classes' blocks that changed, came or went.
    std::vector<MemberCarry> members;
    if (!prepareMembers(changed, members)) return false;
    // From here on the model is its old self no longer: a failure leaves it to be dropped.
    m_carriable = false;
    m_files = &files;
    m_includes = &includes;
    const CarryOver carry(changed);
    // The properties that went or changed leave their constructors' lists before those move.
    unlistMembers(members);

    // The items declared in the changed files: the instances first, while their declarations
    // are the old parse's tokens (an instance's property may be one that no class took).
    type_library::TypeLibraryImpl& registry = *installed;
    for (InstanceClass& instance : m_instances) {
        if (!instance.instanceClass || !carry.counterpart(instance.instanceClass->syntaxNode.get())) continue;
        carry.moveClass(instance.instanceClass);
        carry.moveProperty(instance.property);
    }
    for (const OutlinePairs* pairs : changed) {
        const std::string& path = pairs->path;
        const auto [firstClass, lastClass] = registry.fileClasses().equal_range(path);
        for (auto entry = firstClass; entry != lastClass; ++entry) carry.moveClass(entry->second);
        const auto [firstMethod, lastMethod] = registry.fileMethods().equal_range(path);
        for (auto entry = firstMethod; entry != lastMethod; ++entry) carry.moveMethod(entry->second);
        const auto [firstConstant, lastConstant] = registry.fileConstants().equal_range(path);
        for (auto entry = firstConstant; entry != lastConstant; ++entry) carry.moveConstant(entry->second);
    }

    // The model's tables by the old tokens, and the model's tokens that hold them.
    carry.rekey(m_instanceFacts, [&carry](InstanceFacts& facts) {
        for (const Token*& member : facts.members) carry.take(member);
    });
    carry.rekey(m_includedFiles, [&carry](std::weak_ptr<Token>& file) {
        if (const TokenPtr held = file.lock()) carry.moveFileToken(*held);
    });
    carry.rekey(m_leftOutByDeclaration, [](ClassPtr&) {});
    carry.rekey(m_generated, [](std::shared_ptr<const std::vector<TokenPtr>>&) {});
    carry.rekey(m_heldStatements, [](std::weak_ptr<Token>&) {});
    carry.rekey(m_fileTokensByRoot, [&carry](std::weak_ptr<Token>& file) {
        if (const TokenPtr held = file.lock()) carry.moveFileToken(*held);
    });
    if (m_mainDeclaration) carry.take(m_mainDeclaration->parent);

    // The stand-ins: those made in the changed bodies go, to be made again below; those of the
    // declarations (a constant's folded copy) move with them.
    std::unordered_set<const Token*> oldBodies;
    std::unordered_set<const Token*> newBodies;
    for (const OutlinePairs* pairs : changed) {
        for (const auto& [oldBody, newBody] : pairs->bodies) {
            collectTokens(*oldBody, oldBodies);
            newBodies.insert(newBody.get());
        }
        for (const auto& [oldDeclaration, newDeclaration] : pairs->redeclared) {
            collectTokens(*oldDeclaration, oldBodies);
            newBodies.insert(newDeclaration->children.back().get());
        }
        for (const TokenPtr& added : pairs->added) {
            if (const TokenPtr* body = methodBodyOf(*added)) newBodies.insert(body->get());
        }
        for (const auto& [oldStatement, newStatement] : pairs->statements) collectTokens(*oldStatement, oldBodies);
        for (const TokenPtr& removed : pairs->removed) collectTokens(*removed, oldBodies);
        for (const auto& [oldDeclaration, newDeclaration] : pairs->redefined) collectTokens(*oldDeclaration, oldBodies);
        for (const OutlinePairs::MemberChange& member : pairs->members) {
            if (member.old) collectTokens(*member.old, oldBodies);
            if (const TokenPtr* body = member.now ? methodBodyOf(*member.now) : nullptr) newBodies.insert(body->get());
        }
    }
    for (const Token* old : oldBodies) m_rewrites.erase(old);
    carry.rekey(m_rewrites, [&carry](TokenPtr& standIn) { carry.moveModelToken(standIn); });

    // The global methods declared anew, as the build declares, resolves, files and checks them,
    // tentatively: one that would report or register a type gives the carry up.
    for (const Redeclaration& redeclared : redeclarations) {
        try {
            const TentativeScope tentative;
            if (!redeclared.now) {
                if (!registry.replaceGlobalMethod(redeclared.old, MethodPtr())) return false;
                continue;
            }
            const auto method = std::make_shared<object_model::Method<object_model::Compiler>>(redeclared.now);
            if (!method->resolve(*this) || !registry.replaceGlobalMethod(redeclared.old, method)) return false;
            checkGlobalMethodAttributes(method->getSignature(), method);
            checkSimilarGlobalOverloads(method->name);
        } catch (const TentativeWorkAbandoned&) {
            return false;
        } catch (const CompilerError&) {
            return false;
        }
    }
    for (const Redefinition& redefined : redefinitions) {
        try {
            const TentativeScope tentative;
            if (!redefined.now) {
                if (!registry.replaceConstant(redefined.old, object_model::ConstantPtr())) return false;
                continue;
            }
            const auto constant = std::make_shared<object_model::Constant<object_model::Compiler>>(redefined.now);
            if (constant->name.empty() || !registry.replaceConstant(redefined.old, constant) || !constant->resolve(*this))
                return false;
        } catch (const TentativeWorkAbandoned&) {
            return false;
        }
    }

    // The constant passes over the changed bodies, as the build runs them: each body of a method
    // that the build's passes visit, with that method as the current one, and each changed
    // statement that `___main`'s body holds (those of the files the start file reaches), with
    // `___main` as the current one. A pass changes only the tokens below the one it visits.
    std::vector<std::pair<MethodPtr, TokenPtr>> visits;
    // The class members declared anew, and the properties among them visited with their
    // constructor as the current method.
    if (!members.empty() && !redeclareMembers(members, visits)) return false;
    if (const MethodPtr main = registry.findGlobalMethod("___main()")) {
        const auto visitStatement = [this, &main, &visits](const TokenPtr& statement) {
            const TokenPtr root = statement->parent.lock();
            if (root && m_fileTokensByRoot.count(root.get())) visits.emplace_back(main, statement);
        };
        for (const OutlinePairs* pairs : changed) {
            for (const auto& [oldStatement, newStatement] : pairs->statements) visitStatement(newStatement);
            for (const TokenPtr& added : pairs->added) {
                if (listedByAFileToken(*added)) visitStatement(added);
            }
        }
    }
    // A root whose statements came or went: its model token lists its statements again, as the
    // start-file walk lists them (see scanFile), each directive followed by the file it brought in.
    for (const OutlinePairs* pairs : changed) {
        if (pairs->removed.empty() && pairs->added.empty()) continue;
        const auto file = m_files->find(pairs->path);
        if (file == m_files->end() || !file->second) return false;
        const auto scanned = m_fileTokensByRoot.find(file->second.get());
        const TokenPtr fileToken = scanned == m_fileTokensByRoot.end() ? TokenPtr() : scanned->second.lock();
        if (!fileToken) continue;
        // The files brought in are held by the list alone: the old one is let go of after.
        const TokenList before = std::exchange(fileToken->children, TokenList());
        for (const TokenPtr& child : file->second->children) {
            if (!child || !listedByAFileToken(*child)) continue;
            fileToken->children.push_back(child);
            if (!child->isKeyword(KeywordId::HashInclude)) continue;
            const auto included = m_includedFiles.find(child.get());
            if (included == m_includedFiles.end()) continue;
            if (const TokenPtr includedFile = included->second.lock()) fileToken->children.push_back(includedFile);
        }
    }
    // The methods whose bodies changed are those of the changed files: their global methods and
    // their classes' (those left out by a redeclaration and the instances' classes among them),
    // which the build's passes visit but the generated ones.
    const auto visitMethod = [&newBodies, &visits](const MethodPtr& method) {
        if (method && !method->has(object_model::MethodAttribute::Generated) && method->syntaxNode &&
            !method->syntaxNode->children.empty() && newBodies.count(method->syntaxNode->children.back().get()) > 0)
            visits.emplace_back(method, method->syntaxNode->children.back());
    };
    for (const OutlinePairs* pairs : changed) {
        const auto [firstMethod, lastMethod] = registry.fileMethods().equal_range(pairs->path);
        for (auto entry = firstMethod; entry != lastMethod; ++entry) visitMethod(entry->second);
        const auto [firstClass, lastClass] = registry.fileClasses().equal_range(pairs->path);
        for (auto entry = firstClass; entry != lastClass; ++entry) {
            const ClassPtr& declared = entry->second;
            const auto named = registry.projectClasses().find(declared->name);
            const bool visited = (named != registry.projectClasses().end() && named->second == declared) ||
                                 std::find(m_leftOut.begin(), m_leftOut.end(), declared) != m_leftOut.end();
            if (!visited) continue;
            for (const auto& [name, method] : declared->methodsByName) visitMethod(method);
        }
    }
    {
        FullConstantResolver resolver(m_root, m_startFile);
        AST_Processor processor(&resolver, true);
        processor.rewrites = &m_rewrites;
        bool reported = false;
        const auto pass = [&](const auto& visit) {
            for (const auto& [method, token] : visits) {
                resolver.setCurrentMethod(method);
                CaptureReportsScope capture;
                try {
                    visit(token);
                } catch (...) {
                    reported = true;
                }
                reported = reported || !capture.captured().events.empty();
            }
        };
        pass([&processor](const TokenPtr& body) { processor.resolveCTConstants(body); });
        const bool constantsChanged =
            !redefinitions.empty() || std::any_of(members.begin(), members.end(), [](const MemberCarry& member) {
                return member.oldConstant || member.newConstant;
            });
        if (constantsChanged && !refoldConstants(processor, resolver)) return false;
        pass([&processor](const TokenPtr& body) { processor.qualifyTweenConstants(body); });
        if (reported) return false;
    }

    // The instance classes' new names.
    if (!renames.empty()) {
        std::vector<std::pair<std::string, std::string>> names;
        for (const Rename& rename : renames) {
            const ClassPtr& renamed = rename.renamed;
            renamed->name = rename.to;
            if (const auto type = renamed->getType()) type->forgetName();
            for (const auto& [name, method] : renamed->methodsByName) method->forgetTexts();
            if (renamed->vTableGetter) {
                renamed->vTableGetter->name = "___get_" + rename.to + "_vTable";
                renamed->vTableGetter->forgetTexts();
            }
            if (const auto facts = m_instanceFacts.find(renamed->syntaxNode.get()); facts != m_instanceFacts.end())
                facts->second.className = rename.to;
            names.emplace_back(rename.from, rename.to);
        }
        registry.renameTypes(names);
        generateTypeIds();
    }

    // The build's reports, their places in the changed files moved with the lines and the names
    // of the renamed classes as a build over the new parses gives them.
    for (ReportEvents::Event& event : m_reports.events) {
        if (event.report) {
            carry.moveReport(*event.report);
            for (const Rename& rename : renames) {
                renameIn(event.report->message, rename.from, rename.to);
                for (auto& [place, text] : event.report->related) renameIn(text, rename.from, rename.to);
            }
        }
        if (event.log) {
            carry.movePlace(event.log->location);
            for (const Rename& rename : renames) renameIn(event.log->message, rename.from, rename.to);
        }
    }
    if (!carry.placesFound()) return false;
    m_reports.replay();
    registry.markProjectBuilt();
    m_respelled.clear();
    m_carriable = true;
    return true;
}

}  // namespace compiler
