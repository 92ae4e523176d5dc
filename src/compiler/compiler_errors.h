// The compiler exceptions. They carry nothing: whoever throws one has already reported the
// problem (as a diagnostic or a log record), or there is none to report (a stopped parse), and
// the exception only unwinds the work in progress to the nearest handler, which adds no further
// message. Thrown by value, caught by reference.
#pragma once

namespace compiler {

// A reported error that makes the current unit of work (a file's processing, the object-model
// build, an expression) useless.
class CompilerError {};

// A reported value error in a constant expression (constant folding only).
class CompilerFileError {};

// A reported error that abandons one statement; the statement loop of a body catches it and goes
// on with the next statement.
class CompilerLineError {};

// The pool has been asked to stop its work (support::ThreadPoolManager::requestStop): nothing
// will read what the parse or the build of an analysis makes, so it unwinds without a report.
class ParseStopped {};

}  // namespace compiler
