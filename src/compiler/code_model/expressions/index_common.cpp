// The element access node: its type from the base type's "[]" readers, the typed element of a
// specialised container, and the reader and writer that each access mode needs.
#include "compiler/code_model/expressions/index_common.h"
#include "core/log_source.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

KESTRO_LOG_SOURCE(kSource);
constexpr const char* kOperator = "[]";

core::SourceInfo checker(uint64_t line, const char* function) { return core::SourceInfo(kSource, line, function); }

object_model::TypePtr firstParameterOf(const object_model::MethodPtr& method) {
    return method && !method->arguments.empty() ? method->arguments.front().type.lock() : object_model::TypePtr();
}

bool returnsValue(const object_model::MethodPtr& method) {
    const object_model::TypePtr returns = method->getReturnType();
    return returns && returns->kind != object_model::TypeKind::Void;
}

// The "[]" methods of the type's class and superclasses, one per signature, in signature order.
object_model::MethodCandidates elementMethods(const object_model::TypePtr& type) {
    object_model::MethodCandidates candidates;
    if (const object_model::ClassPtr typeClass = type->getClass()) {
        typeClass->collectMethods(candidates, kOperator, false, object_model::ChainMode::DerivedFirst);
    }
    return candidates;
}

// The first element type of a specialised type; one without elements of its own falls back to
// its generic type's first element, and with none at all the type counts as not specialised.
object_model::TypePtr firstElementOf(const object_model::TypePtr& type) {
    if (!type->elementTypes.empty()) return type->elementTypes.front();
    const object_model::TypePtr generic = type->generic ? type->generic : type;
    return generic->elementTypes.empty() ? object_model::TypePtr() : generic->elementTypes.front();
}

void dumpMethodLine(std::ostream& out, const std::string& indent, const char* role,
                    const object_model::MethodPtr& method) {
    writeDumpPosition(out, method->syntaxNode.get());
    out << indent << "\t\t" << role << ' ' << method->signature() << '\n';
}

}  // namespace

template <class G>
IndexCommon<G>::~IndexCommon() = default;

template <class G>
bool IndexCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    const bool baseDefined = base ? base->checkForwardReferences(stack, defined) : true;
    const bool indexDefined = index ? index->checkForwardReferences(stack, defined) : true;
    return baseDefined && indexDefined;
}

template <class G>
void IndexCommon<G>::doParse(const ResolutionContext& context) {
    const TokenPtr& token = this->node;
    auto child = token->children.begin();
    if (child != token->children.end()) base = BaseCommon<G>::expression(context, *child++, this);
    if (child != token->children.end()) index = BaseCommon<G>::expression(context, *child, this);
    detectType();
}

template <class G>
void IndexCommon<G>::detectType() {
    const object_model::TypePtr baseType = base ? base->type() : object_model::TypePtr();
    if (baseType) {
        for (const auto& [signature, method] : elementMethods(baseType)) {
            if (method && returnsValue(method)) {
                this->ownType = method->getReturnType();
                break;
            }
        }
        if (baseType->hasOwnElementTypes()) {
            element = firstElementOf(baseType);
            typedElement = static_cast<bool>(element);
        }
    }
    if (!this->ownType) {
        reportError(5, checker(__LINE__, "detectType"), SourceLocation::fromToken(*this->node, this->node->fileName()),
                    "Cannot resolve type");
        if (!ProgramOptions::permissive()) throw CompilerLineError();
        this->ownType = builtinType(object_model::TypeKind::Var);
    }
    if (!element) element = this->ownType;
}

template <class G>
void IndexCommon<G>::applyAccess() {
    const bool read = this->access & AccessMode::Read;
    const bool write = this->access & AccessMode::Write;
    const object_model::TypePtr baseType = base ? base->type() : object_model::TypePtr();
    const bool permissive = ProgramOptions::permissive();
    const auto fail = [&](const char* message, uint64_t line) {
        if (message != m_reportedFault) {
            reportError(5, checker(line, "applyAccess"),
                        SourceLocation::fromToken(*this->node, this->node->fileName()), message);
            m_reportedFault = message;
        }
        if (!permissive) throw CompilerLineError();
    };

    if (!write) {
        if (read && !index) {
            fail("Appending operator `[]` cannot be used for a read operation", __LINE__);
        } else if (read && baseType) {
            // Without a base type the missing type has been reported already.
            reader = BaseCommon<G>::findOperatorMethod(this->node, baseType, index, kOperator, 1, {}, false);
            if (!reader) {
                fail("Cannot find a suitable reading operator `[]`", __LINE__);
            } else {
                index->setTargetType(firstParameterOf(reader), true);
            }
        }
    } else if (!index) {
        if (baseType) {
            for (const auto& [signature, method] : elementMethods(baseType)) {
                if (method && !returnsValue(method) && method->arguments.size() == 1) {
                    writer = method;
                    break;
                }
            }
        }
        if (!writer) {
            fail("Cannot find a suitable writing operator `[]`", __LINE__);
        } else if (read) {
            fail("Appending operator `[]` cannot be used for a read-modify-write operation", __LINE__);
        }
    } else {
        if (baseType) writer = BaseCommon<G>::findOperatorMethod(this->node, baseType, index, kOperator, 2, {}, false);
        if (!writer) {
            fail("Cannot find a suitable writing operator `[]`", __LINE__);
        } else {
            const object_model::TypePtr parameter = firstParameterOf(writer);
            // Read-modify-write reads through the reader of exactly the writer's index type.
            if (read && baseType && parameter) {
                reader = BaseCommon<G>::findOperatorMethod(this->node, baseType, index, kOperator, 1, parameter, false);
            }
            index->setTargetType(parameter, true);
        }
    }

    if ((this->access & AccessMode::ReadWrite) == AccessMode::Read) this->setTargetType(element, false);
    if (base) base->setAccess(write ? AccessMode::ReadWrite | AccessMode::Cascade : AccessMode::Read);
}

template <class G>
void IndexCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << "\tIndex ";
    this->dumpAccess(out);
    this->dumpType(out);
    out << '\n';
    if (base) base->dump(out, indent + '\t');
    if (index) index->dump(out, indent + '\t');
    if (reader) dumpMethodLine(out, indent, "getter", reader);
    if (writer) dumpMethodLine(out, indent, "setter", writer);
}

template <class G>
Index<G>::~Index() = default;

template class IndexCommon<NoCodeGenerator>;
template class Index<NoCodeGenerator>;

}  // namespace compiler::code_model
