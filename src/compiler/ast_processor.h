// compiler::AST_Processor: the semantic stage after the tokenizer and the packer passes. Over the
// packed token tree of one file (or a part of it) it limits the nesting depth, replaces
// compile-time constants such as `#file_name` by literal tokens, folds constant expressions and
// reports the `#error`, `#info` and `#warning` directives; once the object model exists it also
// gives declared constants their values and qualifies tween constants.
//
// A processor is a small value built on the caller's stack for one run: it owns nothing and keeps
// no state between calls. In the per-file mode (fullMode false) the constants that need the object
// model stay unresolved and constant references are not folded; the object model's constant phase
// runs it with fullMode set.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "compiler/token.h"
#include "core/string.h"
#include "core/var.h"

namespace boost {
class any;
}

namespace compiler {

// What the object model's constant passes made of a parse's tokens without writing into them:
// for a token of the tree, the token that stands in its place for the code model (see
// ObjectModel::rewriteOf).
using TokenRewrites = std::unordered_map<const Token*, TokenPtr>;

class AST_Processor {
public:
    // Supplies the project-dependent values of compile-time constants. All texts are UTF-8.
    class ConstantResolver {
    public:
        virtual ~ConstantResolver() = default;
        virtual std::string projectRoot() const = 0;
        virtual std::string startFile() const = 0;
        virtual std::string methodName() const = 0;
        virtual std::string methodSignature() const = 0;
        // The name of the type that encloses the token.
        virtual std::string typeOf(const TokenPtr& token) const = 0;

        // --- the object model's constants (full mode) ---
        // The object model's resolver answers these from the installed type library; the
        // per-file resolver knows no classes and no constants.

        // What a reference `Type::NAME` finds: no class of that name, no constant of that name in
        // the class or its bases, a declared constant that has no value yet, or the value.
        struct ConstantLookup {
            enum Outcome : uint8_t { NoClass, NotDeclared, NoValue, Found };
            Outcome outcome = NoClass;
            core::Var value;  // set when Found
        };
        // The constant `name` of the class named `typeName` or of one of its bases; the global
        // constant `name` when `typeName` is empty (never NoClass then).
        virtual ConstantLookup findConstant(const std::string& typeName, const std::string& name) const = 0;

        // A declared constant that has no value yet.
        struct PendingConstant {
            std::string name;      // as declared; empty for an incomplete declaration
            TokenPtr declaration;  // its last child is the value expression
            std::function<void(const core::Var& value)> setValue;
        };
        // The declared constants without a value: the global ones keyed "::NAME", the class
        // constants "Class::NAME" (a class known under two names once); a pass folds them in the
        // byte order of their keys.
        virtual std::map<std::string, PendingConstant> pendingConstants() const = 0;
    };

    // The per-file resolver: it reads two texts owned by the language server (the project root
    // and the start file) and knows no methods or types. One instance is shared read-only by all
    // parse tasks of a reparse.
    class MinimalConstantResolver : public ConstantResolver {
    public:
        // Either pointer may be null, which reads as the empty text.
        MinimalConstantResolver(const std::string* projectRootText, const std::string* startFileText)
            : rootText(projectRootText), startFileText(startFileText) {}
        std::string projectRoot() const override;
        std::string startFile() const override;
        std::string methodName() const override;
        std::string methodSignature() const override;
        std::string typeOf(const TokenPtr& token) const override;
        // NoClass for a class constant, NotDeclared for a global one.
        ConstantLookup findConstant(const std::string& typeName, const std::string& name) const override;
        // None.
        std::map<std::string, PendingConstant> pendingConstants() const override;

    private:
        const std::string* rootText;
        const std::string* startFileText;
    };

    // One entry of the table of compile-time constants.
    struct CTConstant {
        enum Type : uint32_t { String = 0, Integer = 1, Boolean = 3 };
        uint32_t type = String;
        // The value: a std::string (UTF-8), an int64_t or a bool according to `type`.
        boost::any (*provider)(const ConstantResolver& resolver, const TokenPtr& token) = nullptr;
        bool early = true;  // may be resolved in the per-file mode
    };
    // The entry for a constant's full text ("#line"), or null for an unknown one. The table is
    // built on first use and read-only afterwards.
    static const CTConstant* findCTConstant(const std::string& text);

    // The deepest a tree may nest: a token with this many ancestors below the root is rejected.
    static constexpr uint32_t kDepthLimit = 256;

    explicit AST_Processor(const ConstantResolver* constantResolver, bool full = false)
        : resolver(constantResolver), fullMode(full) {}

    // --- nesting limit and compile-time constants ---
    // Logs "Expression contains too many nested expressions" (COMPILER, ERROR) at the first token
    // with kDepthLimit ancestors below `root` and throws CompilerError.
    void checkDepth(const TokenPtr& root) const;
    // What the per-file steps after the depth check have to do in a tree: resolve compile-time
    // constants (one stands outside any method), print message directives (one is in the tree).
    struct FileWork {
        bool constants = false;
        bool directives = false;
        uint64_t tokens = 0;  // walked so far
    };
    // checkDepth, telling in the same walk what there is to do. Every few thousand tokens it
    // throws ParseStopped once the pool's work is to stop (a large file's walk takes a while).
    FileWork checkFile(const TokenPtr& root) const;
    // The per-file steps in order: checkDepth, resolveCTConstants and printCTMessages, the last
    // two only where they would find something.
    void processFile(const TokenPtr& root) const;
    // While `recovering`, a statement of a block (the file token or a body) whose per-file step
    // raises a compiler error is left out instead of the file: the step's report stands, and the
    // statement's lexemes join the block's noise, each alone and in the order of the text, as a
    // line that fits no statement does. Runs `step` on the child of `block` at `index`; false
    // when that child was left out (the next one then stands at `index`).
    bool runOnStatement(const TokenPtr& block, size_t index, const std::function<void(const TokenPtr&)>& step) const;
    // Replaces every compile-time constant in the tree under `token` (or the token itself) by a
    // literal holding its value; `method` declarations below the start are passed over. Throws
    // CompilerError after reporting an unknown constant.
    void resolveCTConstants(const TokenPtr& token) const;

    // --- constant folding and message directives ---
    // Folds the constant expressions of the tree in place (former expressions stay under the role
    // "original"); throws CompilerFileError or CompilerError after reporting a value error.
    void simplifyConstantExpressions(const TokenPtr& token) const;
    // The truth of a literal token (null is false); false and `result` unchanged for any other.
    static bool literalToBool(const TokenPtr& token, bool& result);
    // Reports the message directives under the file token and moves them to their parents' noise.
    bool printCTMessages(const TokenPtr& root) const;
    // One step of printCTMessages: true when `token` is a directive that has been reported.
    bool printCT(const TokenPtr& token) const;

    // --- object-model constant passes (full mode): the constants come from the resolver ---
    // Computes the values of the declared constants that have none yet. A constant whose fold
    // reports an error is left without one and the others go on; meticulous compilation throws
    // CompilerError at the end when a constant is left without its value.
    void resolveConstants() const;
    // Turns the tween constants named in `tween` statements under `token` into tween::NAME.
    void qualifyTweenConstants(const TokenPtr& token) const;

    const ConstantResolver* resolver;  // not owned
    bool fullMode;
    // Where the object-model passes put what they make of the tree, which they then leave as the
    // parse made it: a late compile-time constant's literal (its role "original" the constant's
    // token, which stays its parent's child), a tween name's tween::NAME (holding the name's
    // token the same way), a declared constant's value expression copied and folded. Each stand-in
    // names the replaced token's parent as its own without being its child, so that it belongs to
    // the same file and declaration. Null: the passes change the tree in place.
    TokenRewrites* rewrites = nullptr;
    // The language server's per-file parse, which keeps a tree for every file.
    bool recovering = false;
};

// Reports the deprecation warning of a compile-time constant whose replacement is `replacement`.
void complainDeprecated(const TokenPtr& token, const core::String& replacement);

// Turns the token in place into a literal holding `value`; the former token, with its children,
// noise and roles, becomes the literal's role "original". False (nothing changed) for a value that
// no literal can hold (null, object, containers, and the types above string).
bool replaceWithLiteral(const TokenPtr& token, const core::Var& value);

// replaceWithLiteral, or the report "Cannot apply operator `%1`" (the text of `operatorId`)
// and CompilerError when the value cannot be a literal.
void substituteValue(const TokenPtr& token, const core::Var& value, uint32_t operatorId);

}  // namespace compiler
