// Checking of declarations: the declared type, the initial values with their conversions, the
// variables in the enclosing scope with the global highlight, and the deprecated-type warning.
#include "compiler/code_model/statements/local_common.h"
#include "core/log_source.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/code_model/statements/statement_support.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/object_model.h"
#include "compiler/token.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

// Checks a declaration statement and records its type, names and initial values. The parse
// resolves the type, converts the values one by one, declares the variables in the enclosing scope
// and finally warns about a deprecated type. A failed assignment conversion is held back until the
// end, while surplus values stop the parse at once. The walk and the dump work on the lists that
// the parse filled.
KESTRO_LOG_SOURCE(kSource);
constexpr const char* kParseChecker =
    "compiler::code_model::LocalCommon<struct compiler::code_model::NoCodeGenerator>::doParse";

// The elements of a "," list, else the token itself.
std::vector<TokenPtr> elementsOf(const TokenPtr& token) {
    if (token && token->isOperator(OperatorId::Comma)) {
        return std::vector<TokenPtr>(token->children.begin(), token->children.end());
    }
    return {token};
}

// Conversions that take a value as it is, without the assignment operator's help.
bool convertsDirectly(uint32_t kind) {
    return kind == CastKind::Construct || kind == CastKind::LosslessConstruct || kind == CastKind::Perfect;
}

}  // namespace

template <class G>
LocalCommon<G>::~LocalCommon() = default;

template <class G>
Local<G>::~Local() = default;

template <class G>
bool LocalCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    bool result = true;
    for (const ExpressionPtr& value : values) {
        // The walk stands on the left of && so that it runs even when an earlier value has already
        // failed.
        if (value) result = value->checkForwardReferences(stack, defined) && result;
    }
    // Inserted after the values are walked, so a global used in its own initial value does not yet
    // count as defined.
    if (this->isGlobalScope()) defined.insert(names.begin(), names.end());
    return result;
}

template <class G>
void LocalCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    const Token* token = this->node.get();
    writeDumpPosition(out, token);
    out << indent << '\t' << (this->isGlobalScope() ? "Global" : "Local") << " `" << typeText(type) << "`\n";
    writeDumpPosition(out, token);
    out << indent << "\t\tlhs:\n";
    for (const std::string& name : names) {
        writeDumpPosition(out, token);
        out << indent << "\t\t\t" << (name.empty() ? "<undef>" : name) << '\n';
    }
    if (values.empty()) return;
    writeDumpPosition(out, token);
    out << indent << "\t\trhs:\n";
    for (size_t i = 0; i < values.size(); ++i) {
        if (!values[i]) continue;
        // A default value is shown as a marker instead of its expression tree.
        if (i < defaultValues.size() && defaultValues[i]) {
            writeDumpPosition(out, values[i]->node.get());
            out << indent << "\t\t\t=default\n";
        } else {
            values[i]->dump(out, indent + "\t\t");
        }
    }
}

template <class G>
void LocalCommon<G>::addValue(const ResolutionContext& context, const TokenPtr& token, bool& failed) {
    const ExpressionPtr value = BaseCommon<G>::expression(context, token, this);
    // In permissive mode the conversion is skipped when either the declared type or the value's
    // type is unknown. Otherwise it is always attempted.
    if (!ProgramOptions::permissive() || (type && value->ownType)) {
        if (convertsDirectly(value->castKindTo(type))) {
            value->setTargetType(type, false);
        } else {
            try {
                value->setTargetType(BaseCommon<G>::lookForAssignmentOperator(token, type, value), false);
            } catch (const CompilerLineError&) {
                // The variables are still declared, so later statements do not report them.
                failed = true;
            }
        }
    }
    // Reached after a failed conversion too. Each call that returns adds one entry to both lists,
    // which keeps their indexes in step with the names.
    values.push_back(value);
    // A value of another type is not marked as default, even when it converts to the declared
    // type.
    defaultValues.push_back(type && value->ownType == type && value->isDefaultValue());
}

template <class G>
void LocalCommon<G>::warnIfDeprecated() const {
    // The warning needs a resolved type that has a class with a deprecation text. It does not
    // throw, so the declaration stands.
    if (ProgramOptions::permissive() || !type || ProgramOptions::legacy()) return;
    const object_model::ClassPtr typeClass = type->getClass();
    if (!typeClass || typeClass->deprecationText.empty()) return;
    reportWithRelated(4, core::SourceInfo(kSource, __LINE__, kParseChecker), this->location(),
                      core::String("%1 variable declaration should not use")
                          .arg(this->isGlobalScope() ? "Global" : "Local")
                          .str(),
                      typeClass->location(),
                      std::move(core::string::Formatter("...  type `%1` that is deprecated %2")
                                    .arg(type->getName())
                                    .arg(typeClass->deprecationText)));
}

template <class G>
void LocalCommon<G>::doParse(const ResolutionContext& context) {
    type = ObjectModel().resolveDeclaredType(childAt(this->node, 0));
    const std::vector<TokenPtr> nameTokens = elementsOf(childAt(this->node, 1));
    bool failed = false;
    if (const TokenPtr valueList = childAt(this->node, 2)) {
        for (const TokenPtr& element : elementsOf(valueList)) {
            // The values stored so far are the index of this element. For `a, b = 1, 2, 3` the
            // third element finds 2 values for 2 names and is rejected before a or b is declared.
            // Fewer values than names are accepted: `a, b = 1` leaves b without an entry in the
            // list.
            if (values.size() >= nameTokens.size()) {
                reportError(5, core::SourceInfo(kSource, __LINE__, kParseChecker), SourceLocation::fromNode(element),
                            core::String("Too many values"));
                throw CompilerLineError();
            }
            addValue(context, element, failed);
        }
    }
    // With an unresolved type in permissive mode nothing is declared, and names and variables stay
    // empty although the values were checked.
    if (!ProgramOptions::permissive() || type) {
        for (const TokenPtr& nameToken : nameTokens) {
            auto variable = std::make_shared<TypedValue>();
            variable->name = nameToken ? nameToken->valueText() : std::string();
            variable->token = nameToken;
            variable->type = type;
            names.push_back(variable->name);
            variables.push_back(variable);
            // The scope gets the same object that the variables list holds, not a second one.
            this->addVariable(variable);
            if (this->isGlobalScope()) highlight(context, nameToken, HighlightKind::GlobalVariable, true);
        }
    }
    warnIfDeprecated();
    // Thrown only now, so that the variables are in scope and the deprecation warning is out
    // before the statement is given up.
    if (failed) throw CompilerLineError();
}

// Code that includes the header sees these as extern templates and relies on the instantiations
// made here.
template class LocalCommon<NoCodeGenerator>;
template class Local<NoCodeGenerator>;

}  // namespace compiler::code_model
