// compiler::DeclarationTables: the project's methods and constants by their name tokens, as the
// registry holds them after a build: each project class's methods and constants (the classes a
// redeclaration left out among them), then the global methods and constants; a token's first item
// stays. The document outline reads them.
//
// A model carried over keeps its items but those of the changed files, so the tables go with it:
// the entries of the changed files' items before the carry go, those after it come, and the rest
// stay. That needs tables in which no two items share a token (`distinct`), which a build tells as
// it files them; tables that are not, or a change they cannot take apart, are filed whole again.
//
// Thread rule: made and changed on the analysis's thread, read there.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace object_model {
struct Compiler;
template <class C>
class Method;
template <class C>
class Constant;
}  // namespace object_model

namespace type_library {
class TypeLibraryImpl;
}

namespace compiler {

class Token;

struct DeclarationTables {
    using TokenPtr = std::shared_ptr<Token>;
    using MethodPtr = std::shared_ptr<object_model::Method<object_model::Compiler>>;
    using ConstantPtr = std::shared_ptr<object_model::Constant<object_model::Compiler>>;

    // The items that some files declare, as the registry holds them now, each under its token.
    struct FileItems {
        std::vector<std::pair<TokenPtr, MethodPtr>> methods;
        std::vector<std::pair<TokenPtr, ConstantPtr>> constants;
        // False when an item's place in the registry could not be told (a name it is no longer
        // filed under): only a whole filing is sure then.
        bool known = true;
    };

    // Files every declaration of the registry, as a build does.
    void fileAll(const type_library::TypeLibraryImpl& library);
    // The items of `paths` that fileAll() files, in no particular order, each once.
    static FileItems itemsOf(const type_library::TypeLibraryImpl& library, const std::vector<std::string>& paths);
    // The entries of `items` out, and those of `items` in: false (the tables left as they may be)
    // when the tables are not distinct, an entry is not there to go or another item holds a token.
    bool remove(const FileItems& items);
    bool add(const FileItems& items);

    std::unordered_map<TokenPtr, std::weak_ptr<object_model::Method<object_model::Compiler>>> methods;
    std::unordered_map<TokenPtr, std::weak_ptr<object_model::Constant<object_model::Compiler>>> constants;
    // No two items share a token.
    bool distinct = true;
};

}  // namespace compiler
