// The method text of the statement and body dumps.
#include "compiler/code_model/statements/statement_support.h"

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"

namespace compiler::code_model {
namespace {

// Builds the one-line text by which dumps name a method. methodPrintForm joins the owner's type
// name, the signature, the words of kPrintedAttributes whose bits the method has, the return type
// and the removal text, in that order. The attribute words follow the table's order, so moving a
// row changes the dump, and each word brings its own leading space because nothing is put between
// them.
struct AttributeWord {
    uint32_t bit;
    const char* word;
};

// The attributes a dump names, in the order it names them.
constexpr AttributeWord kPrintedAttributes[] = {
    {object_model::MethodAttribute::EventDeclaration, " event_declaration"},
    {object_model::MethodAttribute::Virtual, " virtual"},
    {object_model::MethodAttribute::Override, " override"},
    {object_model::MethodAttribute::Static, " static"},
    {object_model::MethodAttribute::Abstract, " abstract"},
};

}  // namespace

std::string methodPrintForm(const object_model::Method<object_model::Compiler>* method) {
    if (!method) return "<undef>()";
    std::string text;
    // The owner and its type are tested separately: without either of them the text starts
    // directly with the signature, without a leading "::".
    if (const object_model::ClassPtr owner = method->getOwner()) text = owner->getType() ? owner->getType()->getName() + "::" : "";
    text += method->getSignature();
    for (const AttributeWord& attribute : kPrintedAttributes) {
        if (method->has(attribute.bit)) text += attribute.word;
    }
    const object_model::TypePtr returns = method->getReturnType();
    if (returns && returns->kind != object_model::TypeKind::Void) text += " returns " + returns->getName();
    if (method->has(object_model::MethodAttribute::Removed)) text += " removed " + method->removalText;
    return text;
}

}  // namespace compiler::code_model
