// compiler::DeclarationTables: the whole filing of a build, and the change of a carry's files.
#include "compiler/server/analysis/declaration_tables.h"

#include <algorithm>
#include <map>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"

namespace compiler {

namespace {

// Whether two weak and shared pointers hold the same item.
template <class Item>
bool sameItem(const std::weak_ptr<Item>& filed, const std::shared_ptr<Item>& item) {
    return !filed.owner_before(item) && !item.owner_before(filed);
}

// Files an item under its token unless its token holds one; a token that holds another item
// makes the tables not distinct.
template <class Table, class Item>
void file(Table& table, bool& distinct, const typename Table::key_type& token, const std::shared_ptr<Item>& item) {
    const auto [entry, filed] = table.emplace(token, item);
    if (!filed && !sameItem(entry->second, item)) distinct = false;
}

template <class Item>
bool filedItem(const std::shared_ptr<Item>& item) {
    return item && item->syntaxNode && !item->isBuiltIn();
}

template <class Map, class Table>
void fileEach(const Map& items, Table& table, bool& distinct) {
    for (const auto& [key, item] : items) {
        if (filedItem(item)) file(table, distinct, item->syntaxNode, item);
    }
}

template <class Items>
void collect(const std::map<std::string, typename Items::value_type::second_type>& items, Items& into) {
    for (const auto& [key, item] : items) {
        if (filedItem(item)) into.emplace_back(item->syntaxNode, item);
    }
}

// Sorts the pairs by token and leaves each once; false when a token comes with two items.
template <class Pairs>
bool eachOnce(Pairs& pairs) {
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first.get() < b.first.get(); });
    for (size_t at = 1; at < pairs.size(); ++at) {
        if (pairs[at].first == pairs[at - 1].first && pairs[at].second != pairs[at - 1].second) return false;
    }
    pairs.erase(std::unique(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                pairs.end());
    return true;
}

template <class Table, class Pairs>
bool removeFrom(Table& table, const Pairs& pairs) {
    for (const auto& [token, item] : pairs) {
        const auto found = table.find(token);
        if (found == table.end() || !sameItem(found->second, item)) return false;
        table.erase(found);
    }
    return true;
}

template <class Table, class Pairs>
bool addTo(Table& table, const Pairs& pairs) {
    for (const auto& [token, item] : pairs) {
        const auto [entry, filed] = table.emplace(token, item);
        if (!filed && !sameItem(entry->second, item)) return false;
    }
    return true;
}

}  // namespace

void DeclarationTables::fileAll(const type_library::TypeLibraryImpl& library) {
    // The tables take every declaration of a large project: room for them all is made first.
    size_t methodCount = library.globalMethods().size();
    size_t constantCount = library.globalConstants().size();
    for (const auto& [name, projectClass] : library.projectClasses()) {
        if (!projectClass) continue;
        methodCount += projectClass->methodsBySignature.size();
        constantCount += projectClass->constants.size();
    }
    methods.reserve(methods.size() + methodCount);
    constants.reserve(constants.size() + constantCount);
    const auto fileClass = [this](const object_model::ClassPtr& projectClass) {
        if (!projectClass) return;
        fileEach(projectClass->methodsBySignature, methods, distinct);
        fileEach(projectClass->constants, constants, distinct);
    };
    for (const auto& [name, projectClass] : library.projectClasses()) fileClass(projectClass);
    // A class that a redeclaration left out keeps its members' declarations where it stands.
    for (const object_model::TypePtr& type : library.leftOutTypes()) fileClass(type->typeClass);
    fileEach(library.globalMethods(), methods, distinct);
    fileEach(library.globalConstants(), constants, distinct);
}

DeclarationTables::FileItems DeclarationTables::itemsOf(const type_library::TypeLibraryImpl& library,
                                                        const std::vector<std::string>& paths) {
    FileItems items;
    const auto leftOut = [&library](const object_model::ClassPtr& declared) {
        const std::vector<object_model::TypePtr>& types = library.leftOutTypes();
        return std::any_of(types.begin(), types.end(),
                           [&declared](const object_model::TypePtr& type) { return type && type->typeClass == declared; });
    };
    for (const std::string& path : paths) {
        // The classes fileAll() walks: those filed under their names, and those left out.
        const auto [firstClass, lastClass] = library.fileClasses().equal_range(path);
        for (auto entry = firstClass; entry != lastClass; ++entry) {
            const object_model::ClassPtr& declared = entry->second;
            if (!declared) continue;
            const auto named = library.projectClasses().find(declared->name);
            if (named != library.projectClasses().end() && named->second == declared) {
                // Filed under its name.
            } else if (!leftOut(declared)) {
                // Another class of its name was filed: this one is in neither walk, unless its
                // name changed since, which only a whole filing tells.
                if (named == library.projectClasses().end()) items.known = false;
                continue;
            }
            collect(declared->methodsBySignature, items.methods);
            collect(declared->constants, items.constants);
        }
        // The global methods and constants that the registry files under their signatures and names.
        const auto [firstMethod, lastMethod] = library.fileMethods().equal_range(path);
        for (auto entry = firstMethod; entry != lastMethod; ++entry) {
            const MethodPtr& method = entry->second;
            if (!filedItem(method)) continue;
            const auto filed = library.globalMethods().find(method->getSignature());
            if (filed == library.globalMethods().end()) {
                items.known = false;
            } else if (filed->second == method) {
                items.methods.emplace_back(method->syntaxNode, method);
            }
        }
        const auto [firstConstant, lastConstant] = library.fileConstants().equal_range(path);
        for (auto entry = firstConstant; entry != lastConstant; ++entry) {
            const ConstantPtr& constant = entry->second;
            if (!filedItem(constant)) continue;
            const auto filed = library.globalConstants().find(constant->name);
            if (filed == library.globalConstants().end()) {
                items.known = false;
            } else if (filed->second == constant) {
                items.constants.emplace_back(constant->syntaxNode, constant);
            }
        }
    }
    if (!eachOnce(items.methods) || !eachOnce(items.constants)) items.known = false;
    return items;
}

bool DeclarationTables::remove(const FileItems& items) {
    return distinct && items.known && removeFrom(methods, items.methods) && removeFrom(constants, items.constants);
}

bool DeclarationTables::add(const FileItems& items) {
    return distinct && items.known && addTo(methods, items.methods) && addTo(constants, items.constants);
}

}  // namespace compiler
