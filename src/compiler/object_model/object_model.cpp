// Type resolution with suggestions, the object model's reports and searches for similar names,
// and the project-wide checks of class names, global method attributes and similar overloads.
#include "compiler/object_model/object_model.h"
#include "core/log_source.h"

#include <algorithm>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/parse_file.h"
#include "compiler/type_library/type_library.h"
#include "core/string_distance.h"
#include "kestro_program_options.h"

namespace compiler {
namespace {

// Looks names up in the installed type library and turns what goes wrong into diagnostics. A
// written type is resolved from its token, depth first through generic elements, and may register
// a new specialised type; a failed lookup gathers the nearest names as related notes. Those
// searches share one pattern: a collector holds the best distance so far and the candidates at
// that distance, and addDidYouMean words them. The project-wide checks read the library's methods
// and classes and report through the two reportDiagnostic overloads. The constant resolver at the
// end answers from the same library and from the method last set on it, so that method must be set
// before its questions are asked.
KESTRO_LOG_SOURCE(kSource, "src/compiler/object_model/object_model");

// Asked for anew at each use and not stored. The result can be null, so callers test it first and
// then mostly behave as if nothing were declared.
type_library::TypeLibraryImpl* library() { return type_library::TypeLibraryImpl::instance(); }

using code_model::SourceLocation;

// Offers one candidate name to a collector; `entry` builds its related entry when it is kept.
// A name beyond the best distance is left as soon as that is known.
template <class Entry>
void offer(ObjectModel::SuggestionCollector& collector, const std::string& name, Entry&& entry) {
    // The best distance so far is the limit, so the result has to be exact only up to it; anything
    // larger fails both tests below and the name is dropped.
    const uint64_t distance = core::string::levenshteinDistanceWithin(collector.wanted, name, collector.bestDistance);
    // For the wanted name "speed" the limit starts at 5 / 2 = 2. "spend" at distance 1 empties the
    // list and lowers the limit to 1, "speeds" at distance 1 then joins it, and a later name at
    // distance 2 is ignored.
    if (distance < collector.bestDistance) {
        collector.bestDistance = distance;
        collector.candidates.clear();
    }
    // Also true right after the limit was lowered above, so this one line adds both the first name
    // at a new best distance and the later ties.
    if (distance == collector.bestDistance) collector.candidates.push_back(entry());
}

// Only methods whose names are lower-case letters, digits and "_" are suggested.
bool suggestibleMethodName(const std::string& name) {
    // One capital letter is enough to rule a name out; an empty name passes, as all_of holds for
    // an empty range.
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// The types that a search for similar type names offers: none of a private class, and classes
// alone when only classes are asked for.
bool suggestibleType(const object_model::Type<object_model::Compiler>& type) {
    // A type without a class has nothing that could be private, so it is offered.
    return !(type.typeClass && type.typeClass->isPrivate);
}
// Narrows suggestibleType instead of replacing it, so private classes stay hidden in a search for
// classes too.
bool suggestibleClass(const object_model::Type<object_model::Compiler>& type) {
    return suggestibleType(type) && type.kind == object_model::TypeKind::Object;
}

// " (removed X)" or " (deprecated X)" or nothing.
std::string lifecycleSuffix(const std::string& removal, const std::string& deprecation) {
    // Removal wins when both texts are present: an item that is removed is not also shown as
    // deprecated.
    if (!removal.empty()) return " (removed " + removal + ")";
    if (!deprecation.empty()) return " (deprecated " + deprecation + ")";
    return std::string();
}

// A method's suggestion entry: its signature, and whether it is removed or deprecated.
RelatedList::value_type methodEntry(const object_model::MethodPtr& method) {
    // The removal text counts only together with the Removed attribute. Without the attribute an
    // empty text is passed on, and the suffix falls back to the deprecation text.
    const bool removed = method->has(object_model::MethodAttribute::Removed);
    return RelatedList::value_type(
        method->location(),
        core::String("'%1'%2")
            .arg(method->signature())
            .arg(lifecycleSuffix(removed ? method->removalText : std::string(), method->deprecationText))
            .str());
}

// The model stores addresses, not copies, so a model without files needs an empty map that
// outlives it. A function-local static lasts until the program ends and is shared by the models
// made that way.
const ObjectModel::FileMap& noFiles() {
    static const ObjectModel::FileMap empty;
    return empty;
}

// A static for the same reason as noFiles(): its address is kept in m_includes.
const IncludeTable& noIncludes() {
    static const IncludeTable empty;
    return empty;
}

// Stands for both the root and the start file of a model without files, so m_root and m_startFile
// then point to the same string.
const std::string& noText() {
    static const std::string empty;
    return empty;
}

}  // namespace

// Const references also bind to temporaries, but only the addresses are kept: an argument that
// dies before the model leaves a dangling pointer behind.
ObjectModel::ObjectModel(const FileMap& files, const IncludeTable& includes, const std::string& root,
                         const std::string& startFile)
    : m_files(&files), m_includes(&includes), m_root(&root), m_startFile(&startFile) {
    // The analysis reads the engine items' declaration tokens and plain notes, which the
    // rendering of the standard library sets.
    if (const type_library::TypeLibraryImpl* installed = library()) installed->renderStandardLibrary();
}

// Delegates, so a model without files also has the standard library rendered.
ObjectModel::ObjectModel() : ObjectModel(noFiles(), noIncludes(), noText(), noText()) {}

object_model::ConstantPtr ObjectModel::findConstant(const std::string& name) {
    const type_library::TypeLibraryImpl* installed = library();
    return installed ? installed->findConstant(name) : object_model::ConstantPtr();
}

// Empty in three cases: no library, no type of that name, or a type that has no class.
object_model::ClassPtr ObjectModel::defaultBase() {
    const type_library::TypeLibraryImpl* installed = library();
    const object_model::TypePtr root = installed ? installed->findType("baseobj") : object_model::TypePtr();
    return root ? root->typeClass : object_model::ClassPtr();
}

// --- type resolution ---

object_model::TypePtr ObjectModel::resolveType(const TokenPtr& token, bool classesOnly) const {
    // Named by hand because the reports are made inside a lambda, where __func__ would give the
    // name of the lambda's call operator.
    constexpr const char* kFunction = "compiler::ObjectModel::resolveType";
    // Reports and returns the empty type in one expression, so a failing path is a single return.
    // __LINE__ expands inside the lambda, so the failures of this method share one checker line;
    // the message tells them apart.
    const auto fail = [&token](const core::String& message, RelatedList related = {}) {
        reportDiagnostic(5, core::SourceInfo(kSource, __LINE__, kFunction), SourceLocation::fromNode(token), message,
                         std::move(related));
        return object_model::TypePtr();
    };
    if (!token) return fail(core::String("Incomplete type"));

    // The name under which the library is searched. A token that is neither an identifier nor an
    // index leaves it empty, which ends in "Incomplete type" below.
    std::string writtenName;
    object_model::TypePtr generic;
    std::vector<object_model::TypePtr> elements;
    bool incomplete = false;
    bool childFailed = false;
    const bool isIndex = token->isOperator(OperatorId::Index);
    if (token->kind == TokenKind::Identifier) {
        writtenName = token->valueText();
    } else if (isIndex) {
        // Counts children, failed ones included, so the punctuation stays right. Children `array`,
        // `real` and `string` give "array[", then "array[real", then "array[real,string", and the
        // closing bracket follows the loop.
        size_t position = 0;
        for (const TokenPtr& child : token->children) {
            const object_model::TypePtr resolved = resolveType(child, classesOnly);
            if (position >= 2) writtenName += ',';
            // A resolved child adds its type's own name, not its spelling in the source, so nested
            // generics are written in one uniform way. A failed child adds its token's text, to
            // keep the later message readable.
            writtenName += resolved ? resolved->getName() : (child ? child->valueText() : std::string());
            if (position == 0) writtenName += '[';
            ++position;
            // The loop goes on after a failure, so that the remaining children are resolved and
            // can report their own errors.
            if (!resolved) {
                childFailed = true;
                continue;
            }
            // Only noted here: a type already registered under the full name, or one equal to the
            // generic itself, is still returned below before this flag is looked at.
            if (resolved->containsVoid()) incomplete = true;
            if (!generic) {
                generic = resolved;
            } else {
                elements.push_back(resolved);
            }
        }
        writtenName += ']';
    }

    // In strict mode one failed child rules out both the lookup and a specialisation, and control
    // drops to the reports at the end. Permissive compilation goes on with the children that did
    // resolve.
    const bool strictFailure = childFailed && !ProgramOptions::permissive();
    if (!strictFailure) {
        // Covers plain names and also generics specialised earlier, which were registered under
        // this same written name.
        if (object_model::TypePtr found = library() ? library()->findType(writtenName) : object_model::TypePtr()) {
            const object_model::ClassPtr& foundClass = found->typeClass;
            // Private and removed classes are found but refused with a message of their own, so
            // they do not end in "Cannot resolve type" with suggestions. A type without a class
            // passes both tests.
            if (foundClass && foundClass->isPrivate) {
                return fail(core::String("Type `%1` is private").arg(writtenName).str());
            }
            if (foundClass && !foundClass->removalText.empty()) {
                return fail(core::String("Type `%1` is removed %2").arg(writtenName).arg(foundClass->removalText).str());
            }
            return found;
        }
        // Reached only after the lookup failed. An index always has at least the closing bracket
        // in its name, hence the separate test for the other tokens.
        if (!isIndex && writtenName.empty()) return fail(core::String("Incomplete type"));
        if (isIndex && generic && !elements.empty()) {
            const size_t wanted = generic->elementTypes.size();
            // With a generic of one element type and two written elements, permissive compilation
            // accepts 2 >= 1, while strict compilation refuses 2 == 1 and ends in "Cannot resolve
            // type".
            const bool countFits = ProgramOptions::permissive() ? elements.size() >= wanted : elements.size() == wanted;
            if (countFits) {
                // Compares type objects, not names. Writing out the generic's own elements gives
                // the generic itself and registers nothing.
                if (elements == generic->elementTypes) return generic;
                if (incomplete) return fail(core::String("Incomplete type"));
                // A specialisation is registered in the order of resolution: tentative work that
                // would register one is done again in its place.
                if (isTentative()) throw TentativeWorkAbandoned();
                // Takes the elements as resolved, which in permissive mode may be more than the
                // generic declares.
                auto specialised = std::make_shared<object_model::Type<object_model::Compiler>>(generic, elements);
                // From here on the lookup above finds this name, so writing the same type again
                // gives the registered object and not another specialisation.
                if (library()) library()->addTypeName(writtenName, specialised);
                // The new name may be nearer to a missing name than those remembered for it, so
                // the remembered suggestions are dropped and searched again when needed.
                if (m_baseSuggestions) m_baseSuggestions->clear();
                // Another thread may have registered the same name first; either type serves.
                return specialised;
            }
        }
    }
    // Comes before the suggestions: for a type that contains void the name is not the problem, so
    // similar names would not help.
    if (incomplete) return fail(core::String("Incomplete type"));
    // The report gives tentative work up: it is done again in its place in the order, where the
    // names it suggests are read. Meanwhile other resolutions may be naming their instances.
    if (isTentative()) throw TentativeWorkAbandoned();
    RelatedList related;
    // Searches the type names and words the result into `related`. It is a lambda because it runs
    // either for each report or once per missing name.
    const auto suggest = [&] { addDidYouMean(listTypeCandidates(forEachType(writtenName, classesOnly)), related); };
    if (!m_baseSuggestions) {
        // Outside the resolution of bases nothing is remembered, and each failure searches anew.
        suggest();
    } else if (const auto [known, added] = m_baseSuggestions->try_emplace((classesOnly ? "c" : "t") + writtenName);
               added) {
        // The letter before the name in the key keeps a search among classes apart from one among
        // all types, since the two can suggest different names for the same text.
        suggest();
        // Stored as a copy, since `related` itself is moved into the report below.
        known->second = related;
    } else {
        related = known->second;
    }
    return fail(core::String("Cannot resolve type `%1`").arg(writtenName).str(), std::move(related));
}

// The error has already been reported when CompilerError is thrown, so whoever catches it need not
// report it again. In permissive mode the caller gets the empty type and must test for it.
object_model::TypePtr ObjectModel::resolveDeclaredType(const TokenPtr& token, bool classesOnly) const {
    object_model::TypePtr type = resolveType(token, classesOnly);
    if (!type && !ProgramOptions::permissive()) throw CompilerError();
    return type;
}

object_model::TypeMap ObjectModel::forEachType(const std::string& wanted, bool classesOnly) {
    const type_library::TypeLibraryImpl* installed = library();
    if (!installed) return object_model::TypeMap();
    // The limit is half the length, rounded down: a name of 7 characters allows distance 3, and a
    // name of one character allows 0, so only the same name would match.
    return installed->nearestTypeNames(wanted, wanted.size() / 2, classesOnly ? suggestibleClass : suggestibleType);
}

RelatedList ObjectModel::listTypeCandidates(const object_model::TypeMap& candidates) {
    RelatedList entries;
    for (const auto& [name, type] : candidates) {
        // A type without a class has no declaration to point to and gets an empty location.
        entries.emplace_back(type->typeClass ? type->typeClass->location() : core::SourceInfo(),
                             core::String("`%1`").arg(type->getName()).str());
    }
    return entries;
}

void ObjectModel::addDidYouMean(const RelatedList& entries, RelatedList& related) {
    for (size_t i = 0; i < entries.size(); ++i) {
        // Three entries A, B and C read "did you mean: A,", "B or" and "C?"; two read "did you
        // mean: A or" and "B?"; a single one reads "did you mean: A?". The test for the last entry
        // comes first, so a single entry ends in "?". An empty list adds nothing.
        const char* ending = i + 1 == entries.size() ? "?" : i + 2 == entries.size() ? " or" : ",";
        related.emplace_back(entries[i].first, core::String("...  %1%2%3")
                                                   .arg(i == 0 ? "did you mean: " : "")
                                                   .arg(entries[i].second)
                                                   .arg(ending)
                                                   .str());
    }
}

// --- reports ---

void ObjectModel::reportDiagnostic(uint32_t level, const core::SourceInfo& checker, const core::SourceInfo& location,
                                   const core::String& message, RelatedList related) {
    code_model::report(level, core::String(), checker, location, message, std::move(related));
}

// `setting` is a pointer to a getter of ProgramOptions, such as
// &ProgramOptions::diagSimilarOverloads; the option it reads decides whether and at which level
// the report is made.
void ObjectModel::reportDiagnostic(DiagnosticSetting (ProgramOptions::*setting)() const,
                                   const core::SourceInfo& checker, const core::SourceInfo& location,
                                   const core::String& message, RelatedList related) {
    code_model::reportIfEnabled(setting, checker, location, message, std::move(related));
}

// --- similar names ---

void ObjectModel::addRelatedInfo(SuggestionCollector& collector, const object_model::MethodPtr& method) {
    // Filtered before any distance is measured, so a name that may not be suggested cannot lower
    // the limit and push out the others.
    if (!suggestibleMethodName(method->name)) return;
    offer(collector, method->name, [&method] { return methodEntry(method); });
}

void ObjectModel::offerGlobalMethods(SuggestionCollector& collector,
                                     const std::function<bool(const object_model::MethodPtr&)>& accept) {
    const type_library::TypeLibraryImpl* installed = library();
    if (!installed) return;
    // Held for the whole search, because the entry numbers used below are indexes into this very
    // table.
    const std::shared_ptr<const type_library::TypeLibraryImpl::MethodNames> methods = installed->globalMethodNames();
    const auto method = [&methods](uint32_t entry) -> const object_model::MethodPtr& {
        return *methods->methods[entry];
    };
    // Offering every method in turn keeps those at the smallest distance, appended to the
    // candidates when it equals the best distance so far and in their place when it is smaller.
    const core::string::NearNames::Nearest nearest =
        methods->names.nearest(collector.wanted, collector.bestDistance, [&](uint32_t entry) {
            // The name test runs before the caller's `accept`, which is therefore not asked about
            // methods that may not be suggested.
            return suggestibleMethodName(method(entry)->name) && accept(method(entry));
        });
    // Nothing was near enough, so the collector keeps what earlier offers put there.
    if (nearest.entries.empty()) return;
    // The search was limited to the best distance, so its result is either smaller, which replaces
    // the candidates, or equal, which adds to them.
    if (nearest.distance < collector.bestDistance) {
        collector.bestDistance = nearest.distance;
        collector.candidates.clear();
    }
    for (const uint32_t entry : nearest.entries) collector.candidates.push_back(methodEntry(method(entry)));
}

void ObjectModel::addRelatedInfo(SuggestionCollector& collector, const std::string& name,
                                 const core::SourceInfo& location) {
    offer(collector, name,
          [&] { return RelatedList::value_type(location, core::String("'%1'").arg(name).str()); });
}

// Takes the name without its dot: the distance is measured on the bare name and the dot appears
// only in the text.
void ObjectModel::addRelatedInfoMember(SuggestionCollector& collector, const std::string& member,
                                       const core::SourceInfo& location) {
    offer(collector, member,
          [&] { return RelatedList::value_type(location, core::String("'.%1'").arg(member).str()); });
}

// Unlike methods, properties are offered whatever characters their names hold, and the removal
// text alone marks one as removed.
void ObjectModel::addRelatedInfo(SuggestionCollector& collector, const object_model::PropertyPtr& property,
                                 const core::SourceInfo& location) {
    offer(collector, property->name, [&] {
        return RelatedList::value_type(
            location, core::String("'.%1'%2")
                          .arg(property->name)
                          .arg(lifecycleSuffix(property->removalText, property->deprecationText))
                          .str());
    });
}

void ObjectModel::addRelatedInfo(SuggestionCollector& collector, const object_model::TypePtr& type,
                                 const core::SourceInfo& location) {
    // Used for both the distance and the text, so what is measured is also what the user reads.
    const std::string name = type->getName();
    offer(collector, name, [&] { return RelatedList::value_type(location, core::String("`%1`").arg(name).str()); });
}

// Ranked by the target type's name alone, without the words around it, so a cast competes on equal
// terms with the other candidates in the collector.
void ObjectModel::addRelatedInfoCast(SuggestionCollector& collector, const object_model::TypePtr& target,
                                     const core::SourceInfo& location) {
    const std::string name = target->getName();
    offer(collector, name, [&] {
        return RelatedList::value_type(location, core::String("explicit cast to type `%1`").arg(name).str());
    });
}

// --- project-wide checks ---

bool ObjectModel::checkType(const std::string& className, const TokenPtr& declaration) {
    const object_model::TypePtr existing = library() ? library()->findType(className) : object_model::TypePtr();
    // Also the way out when no library is installed: with no types known, no name can be taken.
    if (!existing) return true;
    const core::SourceInfo checker(kSource, __LINE__, "compiler::ObjectModel::checkType");
    // Only a project class declared earlier is a previous declaration; a built-in type keeps its
    // own text even though the rendered library gave it a declaration token.
    const TokenPtr& previous = existing->typeClass ? existing->typeClass->syntaxNode : TokenPtr();
    // A type without a class has no previous token and goes to the second message, as a built-in
    // one does.
    if (previous && !previous->builtIn) {
        RelatedList related;
        related.emplace_back(existing->typeClass->location(), core::String("...  previous declaration"));
        reportDiagnostic(5, checker, SourceLocation::fromNode(declaration),
                         core::String("Class `%1` cannot redeclare").arg(className).str(), std::move(related));
    } else {
        reportDiagnostic(
            5, checker, SourceLocation::fromNode(declaration),
            core::String("Class `%1` cannot redeclare type `%2`").arg(className).arg(existing->getName()).str());
    }
    return false;
}

void ObjectModel::checkGlobalMethodsAttributes() {
    type_library::TypeLibraryImpl* installed = library();
    if (!installed) return;
    // The key is passed along because the event with the same signature is looked up by it.
    for (const auto& [signature, method] : installed->globalMethods()) checkGlobalMethodAttributes(signature, method);
}

// The attribute and the existence of an event with the same signature give four cases: neither is
// fine, an event without `override` is a missing attribute, `override` without an event is not
// allowed, and both together lead to the checks on the event itself.
void ObjectModel::checkGlobalMethodAttributes(const std::string& signature, const object_model::MethodPtr& method) {
    using object_model::MethodAttribute::Abstract;
    using object_model::MethodAttribute::Override;
    type_library::TypeLibraryImpl* installed = library();
    if (!installed) return;
    const core::SourceInfo checker(kSource, __LINE__, "compiler::ObjectModel::checkGlobalMethodsAttributes");
    // The runtime's own methods (`___init()`, `___shutdown()`, and `___main()`, which the
    // build makes from the top-level statements and marks generated only after these checks)
    // carry the attributes the compiler gave them, never ones a user wrote.
    if (method->has(object_model::MethodAttribute::Generated) || signature == "___main()") return;
    // Matched by full signature, so a method with an event's name but other arguments counts as
    // having no event.
    const object_model::MethodPtr event = installed->findGlobalEvent(signature);
    const bool isOverride = method->has(Override);
    if (!isOverride && event) {
        RelatedList related;
        related.emplace_back(event->location(), core::String("...  as it is previously declared as a global event"));
        reportDiagnostic(&ProgramOptions::diagMissingAttributeOverride, checker, method->location(),
                         core::String("Method '%1' is missing attribute `override`").arg(signature).str(),
                         std::move(related));
    } else if (isOverride && !event) {
        // Searches by name although the lookup went by signature. An event of the same name with
        // other arguments therefore has distance 0, displaces the rest, and shows the user the
        // signature to write.
        SuggestionCollector collector(method->name);
        for (const auto& [typeName, type] : installed->types()) {
            if (!type || type->kind != object_model::TypeKind::Object || !type->typeClass) continue;
            for (const auto& [eventSignature, candidate] : type->typeClass->methodsBySignature) {
                // Both attributes are needed: an event declaration that is not static belongs to
                // instances and cannot be handled by a global method.
                if (candidate->has(object_model::MethodAttribute::EventDeclaration) &&
                    candidate->has(object_model::MethodAttribute::Static)) {
                    addRelatedInfo(collector, candidate);
                }
            }
        }
        RelatedList related;
        addDidYouMean(collector.candidates, related);
        reportDiagnostic(
            &ProgramOptions::diagNotAllowedAttributeOverride, checker, SourceLocation::fromNode(method->syntaxNode),
            core::String("Method '%1' is not allowed to have attribute `override` as it is not a global event handler")
                .arg(signature)
                .str(),
            std::move(related));
    } else if (isOverride && event) {
        // Reported at a fixed level, so unlike the two cases above it does not depend on an
        // option.
        if (event->has(object_model::MethodAttribute::Removed)) {
            reportDiagnostic(5, checker, method->location(),
                             core::String("Method '%1' cannot override a global event that is removed %2")
                                 .arg(signature)
                                 .arg(event->removalText)
                                 .str());
        }
        // The check changes the method here: it takes over DoNotTrace from its event. Code that
        // reads this attribute of an overriding method sees it only after the check has run.
        if (event->has(object_model::MethodAttribute::DoNotTrace)) {
            method->attributes |= object_model::MethodAttribute::DoNotTrace;
        }
    }
    // Independent of the cases above, so one method can be reported for `override` and for
    // `abstract`.
    if (method->has(Abstract)) {
        reportDiagnostic(&ProgramOptions::diagNotAllowedAttributeAbstract, checker, method->location(),
                         core::String("Global method '%1' cannot have attribute `abstract`").arg(signature).str());
    }
}

namespace {

// Same type object or both numeric at every position; an expired type is never similar.
bool similarArguments(const object_model::Method<object_model::Compiler>& a,
                      const object_model::Method<object_model::Compiler>& b) {
    // Both methods must have the same number of arguments, since the loop runs over the first
    // one's and indexes the second one's. similarOverloadsPass ensures this by grouping on the
    // count.
    for (size_t i = 0; i < a.arguments.size(); ++i) {
        const object_model::TypePtr left = a.arguments[i].type.lock();
        const object_model::TypePtr right = b.arguments[i].type.lock();
        if (!left || !right) return false;
        // With numeric types `int` and `real`, the lists (int, string) and (real, string) are
        // similar; (int) and (string) are not. One differing position settles it.
        if (left != right && !(left->isNumeric && right->isNumeric)) return false;
    }
    return true;
}

// Walks the methods name by name, splits each name by argument count, and compares pairs within a
// count. `global` selects which methods are exempt and which of two similar ones is reported.
void similarOverloadsPass(const object_model::MethodMultimap& methods, bool global) {
    const core::SourceInfo checker(kSource, __LINE__, "compiler::ObjectModel::checkSimilarOverloads");
    for (auto group = methods.begin(); group != methods.end();) {
        const auto last = methods.upper_bound(group->first);
        // Equal counts keep the order in which they were inserted, so the reports follow the order
        // of `methods`.
        std::multimap<size_t, object_model::MethodPtr> byCount;
        for (auto entry = group; entry != last; ++entry) byCount.emplace(entry->second->arguments.size(), entry->second);
        group = last;
        for (auto countGroup = byCount.begin(); countGroup != byCount.end();) {
            const auto countEnd = byCount.upper_bound(countGroup->first);
            // Methods without arguments have nothing to compare, and a lone method has no partner.
            // Of the counts 0, 0, 1, 2 and 2, only the two methods with 2 arguments are compared.
            const bool compare = countGroup->first > 0 && std::next(countGroup) != countEnd;
            for (auto newer = countGroup; compare && newer != countEnd; ++newer) {
                const object_model::MethodPtr& m = newer->second;
                const object_model::ClassPtr mClass = m->getOwner();
                // The engine's own methods are not reported, but they stay in the inner loop as
                // `older`, so a project method can still be reported as similar to one of them.
                if (global ? m->has(object_model::MethodAttribute::GlobalEngineMethod) : (mClass && mClass->engine)) {
                    continue;
                }
                // Runs over the whole group and not just the rest of it, so each pair is met in
                // both orders. The tests below hold for at most one order, which keeps a pair from
                // being reported twice.
                for (auto older = countGroup; older != countEnd; ++older) {
                    const object_model::MethodPtr& o = older->second;
                    if (o == m || !similarArguments(*m, *o)) continue;
                    bool reported = false;
                    if (global) {
                        const std::string oFile = o->syntaxNode ? o->syntaxNode->fileName() : std::string();
                        const std::string mFile = m->syntaxNode ? m->syntaxNode->fileName() : std::string();
                        // The method in the file that sorts later is reported: of "a" and "b", the
                        // one in "b". Two overloads in one file are not reported, and a method
                        // without a token has an empty file name, which sorts before the others.
                        reported = oFile < mFile;
                    } else {
                        const object_model::ClassPtr oClass = o->getOwner();
                        // The subclass's method is reported and the superclass's goes into the
                        // note. Overloads of one class, or of classes that do not inherit from
                        // each other, are left alone.
                        reported = mClass && oClass && mClass != oClass && mClass->inheritsFrom(oClass);
                    }
                    if (!reported) continue;
                    RelatedList related;
                    related.emplace_back(o->location(), core::String("...  '%1'").arg(o->signature()).str());
                    ObjectModel::reportDiagnostic(
                        &ProgramOptions::diagSimilarOverloads, checker, m->location(),
                        core::String("Method '%1' is similar to its overload").arg(m->signature()).str(),
                        std::move(related));
                }
            }
            countGroup = countEnd;
        }
    }
}

}  // namespace

void ObjectModel::checkSimilarOverloads() {
    const ProgramOptions* options = ProgramOptions::instance();
    type_library::TypeLibraryImpl* installed = library();
    // Tested before any grouping, so a diagnostic that is switched off costs no walk over the
    // classes.
    if (!options || !installed || options->diagSimilarOverloads().level <= 0) return;
    similarOverloadsPass(installed->globalFunctions(), true);
    for (const auto& [className, projectClass] : installed->projectClasses()) {
        // Looked at once per class, so a requested stop takes effect between classes and leaves
        // the remaining ones unchecked.
        throwIfStopRequested();
        // The visible instance methods: one per signature, the root-most kept unless removed.
        similarOverloadsPass(projectClass->groupMethodsByName(false, object_model::ChainMode::BaseFirst), false);
    }
}

void ObjectModel::checkSimilarGlobalOverloads(const std::string& name) {
    const ProgramOptions* options = ProgramOptions::instance();
    type_library::TypeLibraryImpl* installed = library();
    if (!options || !installed || options->diagSimilarOverloads().level <= 0) return;
    // The pass takes a whole multimap, so the methods of this name are copied into one of their
    // own. An unknown name gives an empty range and no reports.
    const auto [first, last] = installed->globalFunctions().equal_range(name);
    similarOverloadsPass(object_model::MethodMultimap(first, last), true);
}

void ObjectModel::checkSimilarClassOverloads(const object_model::Class<object_model::Compiler>& projectClass,
                                             const std::string& name) {
    const ProgramOptions* options = ProgramOptions::instance();
    if (!options || options->diagSimilarOverloads().level <= 0) return;
    // A named local on purpose: the iterators taken from it below are valid only as long as it
    // lives.
    const object_model::MethodMultimap visible = projectClass.groupMethodsByName(false, object_model::ChainMode::BaseFirst);
    const auto [first, last] = visible.equal_range(name);
    similarOverloadsPass(object_model::MethodMultimap(first, last), false);
}

// --- the resolver of compile-time constants ---

std::string ObjectModel::FullConstantResolver::methodName() const { return m_method ? m_method->name : std::string(); }

// Empty before a method is set. Afterwards it answers for the last one set, even when the question
// comes from outside that method's body.
std::string ObjectModel::FullConstantResolver::methodSignature() const {
    return m_method ? m_method->signature() : std::string();
}

std::string ObjectModel::FullConstantResolver::typeOf(const TokenPtr& token) const {
    const auto childText = [](const TokenPtr& of, size_t index) {
        const TokenPtr child = childAt(of, index);
        return child ? child->valueText() : std::string();
    };
    // Starts at the token itself and climbs through the parents; the first matching declaration
    // wins, so an `instance` inside a `define` gives the instance's type.
    for (TokenPtr current = token; current; current = current->parent.lock()) {
        if (current->isKeyword(KeywordId::Define)) return childText(current, 1);
        if (current->isKeyword(KeywordId::Instance)) {
            // The type's name sits one level deeper than a class's: the first child of the
            // declaration's first child.
            return childText(childAt(current, 0), 0);
        }
        // Answered from the current method and not from the tree, so the walk does not go on to an
        // enclosing `define`. A method without an owner class gives an empty name.
        if (current->isKeyword(KeywordId::Method)) {
            const object_model::ClassPtr owner = m_method ? m_method->getOwner() : object_model::ClassPtr();
            return owner ? owner->name : std::string();
        }
    }
    return std::string();
}

// Keys are "::NAME" for a global constant and "CLASS::NAME" for a class's, so equal names in
// different places stay apart.
std::map<std::string, AST_Processor::ConstantResolver::PendingConstant>
ObjectModel::FullConstantResolver::pendingConstants() const {
    std::map<std::string, PendingConstant> pending;
    const type_library::TypeLibraryImpl* installed = library();
    if (!installed) return pending;
    const auto add = [&pending](std::string key, const object_model::ConstantPtr& constant) {
        // The callback holds its own shared pointer, so the constant stays alive until its value
        // is written back. emplace keeps the first entry, so a class met again under another type
        // name adds nothing new.
        pending.emplace(std::move(key),
                        PendingConstant{constant->name, constant->syntaxNode,
                                        [constant](const core::Var& value) { constant->setValue(value); }});
    };
    for (const auto& [name, constant] : installed->globalConstants()) {
        if (constant && !constant->hasValue()) add("::" + name, constant);
    }
    for (const auto& [typeName, type] : installed->types()) {
        if (!type || !type->typeClass) continue;
        const object_model::Class<object_model::Compiler>& owner = *type->typeClass;
        for (const auto& [name, constant] : owner.constants) {
            if (constant && !constant->hasValue()) add(owner.name + "::" + name, constant);
        }
    }
    return pending;
}

AST_Processor::ConstantResolver::ConstantLookup ObjectModel::FullConstantResolver::findConstant(
    const std::string& typeName, const std::string& name) const {
    ConstantLookup lookup;
    object_model::ConstantPtr constant;
    if (typeName.empty()) {
        // The qualification is needed: inside this class the bare name would find the resolver's
        // own findConstant.
        constant = ObjectModel::findConstant(name);
    } else {
        const type_library::TypeLibraryImpl* installed = library();
        const object_model::TypePtr type = installed ? installed->findType(typeName) : object_model::TypePtr();
        // An unknown type, or one without a class, returns the lookup as constructed, with no
        // outcome chosen here.
        if (!type || !type->typeClass) return lookup;
        constant = type->typeClass->findConstant(name);
    }
    if (!constant) {
        lookup.outcome = ConstantLookup::NotDeclared;
    } else if (!constant->hasValue()) {
        // Kept apart from NotDeclared so that the caller can tell a constant still waiting for its
        // value from a name that does not exist.
        lookup.outcome = ConstantLookup::NoValue;
    } else {
        lookup.outcome = ConstantLookup::Found;
        lookup.value = constant->value;
    }
    return lookup;
}

}  // namespace compiler

namespace object_model {

// Wraps the single note in a list and passes it on, so code in this namespace needs no RelatedList
// of its own.
void reportDiagnostic(uint32_t level, const core::SourceInfo& checker, const core::SourceInfo& location,
                      const core::String& message, const core::SourceInfo& relatedLocation, const char* relatedText) {
    compiler::RelatedList related;
    related.emplace_back(relatedLocation, core::String(relatedText));
    compiler::ObjectModel::reportDiagnostic(level, checker, location, message, std::move(related));
}

void reportIfEnabledWithThreeRelated(DiagnosticSetting (ProgramOptions::*setting)() const,
                                     const core::SourceInfo& checker, const core::SourceInfo& location,
                                     const core::String& message, const core::SourceInfo& firstLocation,
                                     const core::string::Formatter& first, const core::SourceInfo& secondLocation,
                                     const core::string::Formatter& second, const core::SourceInfo& thirdLocation,
                                     const core::string::Formatter& third) {
    // The three texts are formatted before the option is consulted, so that work is done even when
    // the diagnostic turns out to be off.
    compiler::RelatedList related;
    related.emplace_back(firstLocation, first.toString());
    related.emplace_back(secondLocation, second.toString());
    related.emplace_back(thirdLocation, third.toString());
    compiler::ObjectModel::reportDiagnostic(setting, checker, location, message, std::move(related));
}

}  // namespace object_model
