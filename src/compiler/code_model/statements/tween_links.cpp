// The editor links of the tween statement: its parts are walked in source order, a tween type
// being written is completed with the easing names before whatever its own node offers, and the
// end of an unfinished line offers what the statement still lacks.
#include "compiler/code_model/statements/tween_links.h"

#include <utility>

#include "compiler/code_model/node_links.h"
#include "compiler/code_model/statements/tween_common.h"

namespace compiler::code_model {
namespace {

constexpr std::array<std::string_view, 56> kTweenTypeNames = {
    "none",          "linear",          "uniform",          "quad_in",         "quad_out",
    "quad_in_out",   "quad_out_in",     "ease_in",          "ease_out",        "ease_both",
    "cubic_in",      "cubic_out",       "cubic_in_out",     "cubic_out_in",    "quart_in",
    "quart_out",     "quart_in_out",    "quart_out_in",     "ease_in_strong",  "ease_out_strong",
    "ease_both_strong", "quint_in",     "quint_out",        "quint_in_out",    "quint_out_in",
    "sine_in",       "sine_out",        "sine_in_out",      "sine_out_in",     "expo_in",
    "expo_out",      "expo_in_out",     "expo_out_in",      "circ_in",         "circ_out",
    "circ_in_out",   "circ_out_in",     "elastic_in",       "elastic_out",     "elastic_in_out",
    "elastic_out_in", "elastic_both",   "back_in",          "back_out",        "back_in_out",
    "back_out_in",   "back_both",       "bounce_in",        "bounce_out",      "bounce_in_out",
    "bounce_out_in", "bounce_both",     "curve_in",         "curve_out",       "curve_sine",
    "curve_cosine",
};

constexpr std::array<std::string_view, 4> kSectionKeywords = {"", "in", "tween", "from"};

using Node = Base<NoCodeGenerator>;

bool isKeyword(const TokenPtr& token, uint32_t id) { return token && token->isKeyword(id); }
bool isOperator(const TokenPtr& token, uint32_t id) { return token && token->isOperator(id); }

void addEasingNames(CompletionList& list, const std::string& prefix) {
    for (const std::string_view name : kTweenTypeNames)
        CompletionList::add(list, prefix, std::string(name), CompletionKind::EnumMember, SortGroup::Constant);
}

// A registrar that puts the easing names in front of every producer its walk registers.
CompletionRegistrar easingWrapper(CompletionRegistrar outer) {
    return [outer = std::move(outer)](const TokenPtr& token, const CompletionProducer& producer) {
        outer(token, [producer](CompletionList& list, const std::string& prefix) {
            addEasingNames(list, prefix);
            if (producer) producer(list, prefix);
        });
    };
}

CompletionProducer keywordProducer(std::string_view keyword) {
    return [keyword = std::string(keyword)](CompletionList& list, const std::string& prefix) {
        CompletionList::add(list, prefix, keyword, CompletionKind::Keyword, SortGroup::Keyword);
    };
}

// A tween type that is a bare easing name: one still being typed (a plain name that names
// nothing yet), or a literal folded from the constant `tween::NAME` behind a synthetic `tween`.
// A whole name that the AST processor qualified stays a `tween::NAME` plain name: that one
// offers the constants of `tween`, which are the easing names, so it is not wrapped (each name
// would come twice).
template <class G>
bool isEasingPosition(const std::shared_ptr<Expression<G>>& expression) {
    if (!expression || !expression->node) return false;
    if (expression->isDotless()) return expression->node->kind == TokenKind::Identifier;
    if (!expression->isLiteral()) return false;
    const TokenPtr original = expression->node->findRole("original");
    return original && original->isOperator(OperatorId::ScopeResolution) && original->children.size() == 2 &&
           original->children.front() && original->children.front()->synthetic;
}

// The position of `child` among the children of `parent`, or the child count when it is none.
size_t positionAmong(const Token& parent, const TokenPtr& child) {
    size_t position = 0;
    for (const TokenPtr& candidate : parent.children) {
        if (candidate == child) return position;
        ++position;
    }
    return position;
}

}  // namespace

const std::array<std::string_view, 56>& tweenTypeNames() { return kTweenTypeNames; }

const std::array<std::string_view, 4>& tweenSectionKeywords() { return kSectionKeywords; }

TweenLineOffer tweenLineOffer(const Token& tween, const TokenPtr& last) {
    if (!last) return {};
    // The statement's first child is what is tweened; the values after it tell the two forms.
    const bool bracketed = tween.children.size() >= 2 && isOperator(*std::next(tween.children.begin()),
                                                                    OperatorId::LeftBracket);
    if (!bracketed) {
        const bool sectionWord = isKeyword(last, KeywordId::In) || isKeyword(last, KeywordId::Tween) ||
                                 isKeyword(last, KeywordId::From);
        return sectionWord ? TweenLineOffer{TweenLineOffer::VisibleNames} : TweenLineOffer{};
    }
    if (isKeyword(last, KeywordId::In) || isKeyword(last, KeywordId::Tween)) return {TweenLineOffer::Bracket};
    if (isKeyword(last, KeywordId::From)) return {TweenLineOffer::VisibleNames};
    if (isOperator(last, OperatorId::Comma) || isOperator(last, OperatorId::LeftBracket))
        return {TweenLineOffer::VisibleNamesHere};
    if (!isOperator(last, OperatorId::RightBracket)) return {};
    const TokenPtr section = last->parent.lock();
    const TokenPtr holder = section ? section->parent.lock() : TokenPtr();
    if (!holder || !holder->isKeyword(KeywordId::Tween)) return {};
    const size_t position = positionAmong(*holder, section);
    if (position < 1 || position >= kSectionKeywords.size()) return {};
    return {TweenLineOffer::SectionKeyword, position};
}

template <class G>
void Tween<G>::collectDefinitionLinks(const LinkSink& sink) const {
    walkDefinitions(this->targetExpression, sink);
    for (const auto* list : {&this->targets, &this->timeouts, &this->tweenTypes}) {
        for (const auto& expression : *list) walkDefinitions(expression, sink);
    }
    walkDefinitions(this->from, sink);
}

template <class G>
void Tween<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    walkCompletions(this->targetExpression, registrar);
    for (const auto* list : {&this->targets, &this->timeouts}) {
        for (const auto& expression : *list) walkCompletions(expression, registrar);
    }
    const CompletionRegistrar easing = easingWrapper(registrar);
    for (const auto& type : this->tweenTypes) walkCompletions(type, isEasingPosition<G>(type) ? easing : registrar);
    walkCompletions(this->from, registrar);
    collectLineLinks(registrar);
}

template <class G>
void Tween<G>::collectLineLinks(const CompletionRegistrar& registrar) const {
    const TokenPtr& own = this->node;
    const TokenPtr start = own ? own->realToken() : TokenPtr();
    if (!start) return;
    // The statement's own token is made by the packer; the first real token below it stands on
    // the statement's line, and the scan ends where that line does.
    const uint64_t line = start->position.line();
    for (TokenPtr token = start; token && token->position.line() == line; token = token->next().lock()) {
        if (token->kind != TokenKind::NewLine) continue;
        const TokenPtr last = token->previousSignificant();
        const TweenLineOffer offer = tweenLineOffer(*own, last);
        switch (offer.kind) {
        case TweenLineOffer::Nothing:
            break;
        case TweenLineOffer::VisibleNames:
            registrar(token, emptyPrefixVisibleNamesProducer(*this));
            break;
        case TweenLineOffer::VisibleNamesHere:
            registrar(last, emptyPrefixVisibleNamesProducer(*this));
            break;
        case TweenLineOffer::Bracket:
            registrar(token, keywordProducer("["));
            break;
        case TweenLineOffer::SectionKeyword:
            registrar(token, keywordProducer(kSectionKeywords[offer.section]));
            break;
        }
    }
}

template void Tween<NoCodeGenerator>::collectDefinitionLinks(const LinkSink&) const;
template void Tween<NoCodeGenerator>::collectCompletionLinks(const CompletionRegistrar&) const;
template void Tween<NoCodeGenerator>::collectLineLinks(const CompletionRegistrar&) const;

}  // namespace compiler::code_model
