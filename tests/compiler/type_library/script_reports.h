// Small scripts checked against the real type library through the whole front end: parsed,
// built into an object model, every body resolved, and the reports a user would see.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "compiler/code_model/base_common.h"
#include "kestro_program_options.h"

namespace testing_support {

// Resolves `script` as the whole program "main.k" and gives its reports, each as
// "LEVEL LINE:COLUMN MESSAGE", followed by " [LINE:COLUMN TEXT]" for each related entry (a place
// outside the script by its file name alone), in order.
// `levels` sets the level of diagnostics that the test process leaves quiet; `links`, when given,
// sees every node the resolution makes (from the pool threads at once).
std::vector<std::string> resolveScript(const std::string& script,
                                       std::vector<std::pair<ProgramOptions::Diagnostic, int32_t>> levels = {},
                                       const compiler::code_model::TokenLinkSink& links = {});

}  // namespace testing_support
