// The two bases of every object-model item: a name, then visibility, declaration token and
// documentation.
#pragma once

#include <memory>
#include <string>

#include "compiler/object_model/items.h"
#include "compiler/diagnostics.h"
#include "compiler/object_model/editor_links.h"
#include "compiler/token.h"
#include "core/log.h"

namespace object_model {

template <class C>
class NamedItemCommon : public std::enable_shared_from_this<NamedItemCommon<C>> {
public:
    NamedItemCommon() = default;
    explicit NamedItemCommon(const std::string& itemName) : name(itemName) {}
    virtual ~NamedItemCommon() = default;

    std::string name;
};

template <class C>
class NamedItem : public NamedItemCommon<C> {
public:
    NamedItem() = default;
    NamedItem(const std::string& itemName, uint64_t itemVisibility)
        : NamedItemCommon<C>(itemName), visibility(itemVisibility) {}

    virtual void clearDocumentation() { documentation.clear(); }

    // The declaration token's place in its own file; empty without a declaration token.
    core::SourceInfo location() const {
        return compiler::code_model::SourceLocation::fromNode(syntaxNode);
    }
    bool isBuiltIn() const { return syntaxNode && syntaxNode->builtIn; }

    uint64_t visibility = Visibility::Public;
    compiler::TokenPtr syntaxNode;
    std::string documentation;
};

}  // namespace object_model
