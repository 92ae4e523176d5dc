// The element access base[index] and the append form base[]: no built-in meaning, the base
// type's "[]" methods read (index), write (index, value) or append (value). The node types
// itself by the reader's result, converts the index to the chosen method's parameter and passes
// the access on to the base, which an element write modifies in place.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/expression_common.h"

namespace compiler::code_model {

template <class G>
class IndexCommon : public LValue<G> {
public:
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    IndexCommon() = default;
    ~IndexCommon() override;

    // The base's walk and, with an index, the index's walk; both run.
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;
    bool isIndex() const override { return true; }
    bool isTypedElementAccess() const override { return typedElement; }
    // Chooses the reader and writer for the access mode, converts the index to the chosen
    // method's parameter and gives the base read or read-modify-write-cascade access.
    void applyAccess() override;

    // What an element of the base holds: the specialised container's first element type, else
    // the node's own type.
    object_model::TypePtr elementType() const { return element; }

    ExpressionPtr base;
    ExpressionPtr index;  // empty for the append form
    object_model::MethodPtr reader;
    object_model::MethodPtr writer;
    bool typedElement = false;
    object_model::TypePtr element;

protected:
    void detectType();

private:
    // The fault that an access check reported last: the access may be set again (a statement
    // casts a typed element and sets its access once more), and each fault is reported once.
    const char* m_reportedFault = nullptr;
};

// The node the factories make; the editor-link walks come here.
template <class G>
class Index : public IndexCommon<G> {
public:
    ~Index() override;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class IndexCommon<NoCodeGenerator>;
extern template class Index<NoCodeGenerator>;

}  // namespace compiler::code_model
