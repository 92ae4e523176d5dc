// ProgramOptions: the settings singleton of the process. The command line and the configuration
// file next to the executable fill it once at start-up, on the main thread before any other
// thread exists; afterwards it is only read, from any thread, without a lock.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/string.h"

// The effective level of one optional diagnostic (5 error, 4 warning, 3 info, 0 off) and the
// name of the option that controls it, which travels with the report as its code text.
struct DiagnosticSetting {
    int32_t level = 0;
    core::String name;
};

// The value type of the diagnostic-level options: the option's text, unchanged. The options
// library validates it (see accepts); the notifiers turn it into a level code (see toCode).
struct DiagnosticLevel {
    // Level codes. A level that is only a default is stored plus DEFAULT_OFFSET, so that an
    // explicit `diag-all` can still replace it; codes from DEFAULT_THRESHOLD up are defaults.
    static constexpr int32_t QUIET = 0;
    static constexpr int32_t INFO = 3;
    static constexpr int32_t WARNING = 4;
    static constexpr int32_t ERROR = 5;
    static constexpr int32_t DEFAULT_OFFSET = 1000;
    static constexpr int32_t DEFAULT_THRESHOLD = 500;

    std::string text;

    // Whether the text is a prefix (the empty text included) of one of the level words.
    static bool accepts(const std::string& text);
    // The level code of an accepted text; anything unrecognised counts as a default error.
    static int32_t toCode(const std::string& text);
    // The level a stored code stands for: the code itself when explicit, else without the offset.
    static int32_t effective(int32_t code) { return code < DEFAULT_THRESHOLD ? code : code - DEFAULT_OFFSET; }
};

class ProgramOptions {
public:
    // The optional diagnostics, in the order in which their options are declared and printed.
    enum Diagnostic : uint32_t {
        AmbiguousOperatorPrecedence,
        Array,
        BackwardShortCircuitLogic,
        CommaSeparatedLoop,
        ConstantSyntax,
        DelayedCallOptionalComma,
        ForwardReference,
        FpChangingCast,
        IncludeOnce,
        LossyCall,
        LossyCast,
        MissingAttributeOverride,
        NarrowingNumericCast,
        NonExistentFile,
        NotAllowedAttributeOverride,
        NotAllowedAttributeAbstract,
        OutOfProjectFile,
        OverlappingCases,
        PossibleEventHandler,
        PotentialOverflow,
        PreIncDecOperator,
        ProcedureStyleCall,
        RedundantExplicitCast,
        RedundantExplicitTweenType,
        RestrictedAccess,
        SeparateElseIf,
        SignChangingCast,
        SimilarOverloads,
        StaticCall,
        Unreachable,
        DiagnosticCount
    };

    // Throws std::runtime_error "Multiple instances of a singleton created" when one exists.
    ProgramOptions();
    ~ProgramOptions();
    ProgramOptions(const ProgramOptions&) = delete;
    ProgramOptions& operator=(const ProgramOptions&) = delete;

    // The one instance (constructed before main), or null outside its lifetime.
    static ProgramOptions* instance();
    // Permissive compilation, and legacy mode, of the installed settings; without settings
    // compilation is permissive and legacy mode off, as by default.
    static bool permissive();
    static bool legacy();

    // The directory of the running executable, from the operating system rather than from the
    // program path, so that a program started by a bare name still finds the files next to it;
    // empty when the system cannot tell.
    static std::string executableDirectory();

    // The program's version: its number, its release name and the source revision it was built
    // from ("unknown" outside a git checkout). Each output writes them in its own form.
    static const char* versionNumber() { return "6.14.0.22053-dev"; }
    static const char* releaseName() { return "Tamsvik"; }
    static const char* buildRevision();

    // Fills the settings from the command line and from "kestro.cfg" in the executable's
    // directory and configures the logger. 0: go on and run the server; 1: an invalid log
    // output (exit code 1); -2: help or version was answered (exit code 0). A command line that
    // cannot be parsed ends the process with a CRITICAL record. The file never ends it: a line
    // that cannot be taken is left out, its option keeping its default, and a file that cannot
    // be read (not a regular file, too large, not UTF-8) is left out whole; each is told once as
    // a warning and kept in configurationProblems, for the editor.
    int32_t process(int32_t argc, const char* const* argv);
    // The same with the configuration file looked up in the given directory.
    int32_t process(int32_t argc, const char* const* argv, const std::string& configurationDirectory);

    // The setting of one diagnostic; the named getters below are the ones the analysers call.
    DiagnosticSetting diagnostic(Diagnostic id) const;
    // The long option name of a diagnostic, for example "diag-lossy-cast".
    static const char* diagnosticName(Diagnostic id);

    DiagnosticSetting diagAmbiguousOperatorPrecedence() const { return diagnostic(AmbiguousOperatorPrecedence); }
    DiagnosticSetting diagArray() const { return diagnostic(Array); }
    DiagnosticSetting diagBackwardShortCircuitLogic() const { return diagnostic(BackwardShortCircuitLogic); }
    DiagnosticSetting diagCommaSeparatedLoop() const { return diagnostic(CommaSeparatedLoop); }
    DiagnosticSetting diagConstantSyntax() const { return diagnostic(ConstantSyntax); }
    DiagnosticSetting diagDelayedCallOptionalComma() const { return diagnostic(DelayedCallOptionalComma); }
    DiagnosticSetting diagForwardReference() const { return diagnostic(ForwardReference); }
    DiagnosticSetting diagFpChangingCast() const { return diagnostic(FpChangingCast); }
    DiagnosticSetting diagIncludeOnce() const { return diagnostic(IncludeOnce); }
    DiagnosticSetting diagLossyCall() const { return diagnostic(LossyCall); }
    DiagnosticSetting diagLossyCast() const { return diagnostic(LossyCast); }
    DiagnosticSetting diagMissingAttributeOverride() const { return diagnostic(MissingAttributeOverride); }
    DiagnosticSetting diagNarrowingNumericCast() const { return diagnostic(NarrowingNumericCast); }
    DiagnosticSetting diagNonExistentFile() const { return diagnostic(NonExistentFile); }
    DiagnosticSetting diagNotAllowedAttributeOverride() const { return diagnostic(NotAllowedAttributeOverride); }
    DiagnosticSetting diagNotAllowedAttributeAbstract() const { return diagnostic(NotAllowedAttributeAbstract); }
    DiagnosticSetting diagOutOfProjectFile() const { return diagnostic(OutOfProjectFile); }
    DiagnosticSetting diagOverlappingCases() const { return diagnostic(OverlappingCases); }
    DiagnosticSetting diagPossibleEventHandler() const { return diagnostic(PossibleEventHandler); }
    DiagnosticSetting diagPotentialOverflow() const { return diagnostic(PotentialOverflow); }
    DiagnosticSetting diagPreIncDecOperator() const { return diagnostic(PreIncDecOperator); }
    DiagnosticSetting diagProcedureStyleCall() const { return diagnostic(ProcedureStyleCall); }
    DiagnosticSetting diagRedundantExplicitCast() const { return diagnostic(RedundantExplicitCast); }
    DiagnosticSetting diagRedundantExplicitTweenType() const { return diagnostic(RedundantExplicitTweenType); }
    DiagnosticSetting diagRestrictedAccess() const { return diagnostic(RestrictedAccess); }
    DiagnosticSetting diagSeparateElseIf() const { return diagnostic(SeparateElseIf); }
    DiagnosticSetting diagSignChangingCast() const { return diagnostic(SignChangingCast); }
    DiagnosticSetting diagSimilarOverloads() const { return diagnostic(SimilarOverloads); }
    DiagnosticSetting diagStaticCall() const { return diagnostic(StaticCall); }
    DiagnosticSetting diagUnreachable() const { return diagnostic(Unreachable); }

    // --- the settings; texts are UTF-8 ---
    std::string programPath;  // the first command-line argument, as given
    std::string target;
    std::string layoutInfo;
    bool traceOnFailure = false;
    uint32_t maxParallelJobs = 0;  // 0: as many as the hardware runs at once
    std::string printStdlib;
    std::string printTokens;
    std::string printAst;
    std::string printInclusionOrder;
    std::string printObjectModel;
    bool objectModelPrintAll = false;
    std::string printCodeModel;
    std::string printTypeTreeAot;
    uint32_t typeTreeAotChunks = 0;
    std::string printLlvmIr;
    std::string deps;
    std::string printJam;
    std::string record;
    uint32_t reparsingCooldown = 0;  // milliseconds
    // The share in percent at which the edit delivery of the workspace commands takes its waits
    // for the editor; the end-to-end tests shorten them with a command-line option that no help
    // shows. Its floor keeps every wait long enough for an editor that answers.
    static constexpr uint32_t kMinimumEditWaitPercent = 20;
    static constexpr uint32_t kMaximumEditWaitPercent = 1000;
    uint32_t editWaitPercent = 100;
    // The memory budget's default and range in MiB: below the minimum the server alone would take
    // the budget, and a value beyond the maximum is taken for a mistake.
    static constexpr uint32_t kDefaultMemoryBudget = 2048;
    static constexpr uint32_t kMinimumMemoryBudget = 96;
    static constexpr uint32_t kMaximumMemoryBudget = 1048576;
    uint32_t memoryBudget = kDefaultMemoryBudget;  // MiB: the memory the server's analysis may take
    std::string lspRedirect;
    std::string lspRedirectDefaultHost;
    std::string lspRedirectDefaultPort;
    bool legacyMode = false;
    int32_t diagAll = 0;
    // One level code per diagnostic, indexed by Diagnostic.
    std::array<int32_t, DiagnosticCount> diagLevels{};
    bool compilationPermissive = true;
    bool lazy = false;
    bool generateLiteralDestruction = false;
    bool generateNullDereferenceDetection = false;
    uint32_t intrusiveCallStackTracingLevel = 0;
    bool generateCallStackTracing = false;
    bool generateProfiling = false;
    uint32_t optimise = 0;
    bool generateDebugInfo = false;
    bool generateDebugCode = false;
    bool enableRefTracking = false;
    bool dryRun = false;
    std::string renderer;
    bool rendererVsync = false;
    bool rendererDebug = false;
    bool showEvents = false;
    bool showAllEvents = false;
    bool showSql = false;
    bool showHttp = false;
    bool showWebsocket = false;
    bool showScriptJsDebug = false;
    bool showLoadTimes = false;
    bool showDeletions = false;
    bool showTimer = false;
    bool testingMode = false;
    bool noLoop = false;
    int32_t coloriseLog = 0;  // 0 no, 1 dark, 2 light
    std::string defaultScriptFile;
    std::vector<std::string> defaultModuleFiles;
    // What the configuration file's reading left out, one text each: the file and why, or the
    // file, the line, the option and what it allows. Told at start-up and to the editor.
    std::vector<std::string> configurationProblems;

private:
    // Fills the diagnostics left at their defaults from `diag-all`, or from the fixed levels of
    // legacy mode for the legacy diagnostics.
    void resolveDiagnosticDefaults();
};
