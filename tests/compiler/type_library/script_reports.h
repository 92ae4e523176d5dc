// Small scripts checked against the real type library through the whole front end: parsed,
// built into an object model, every body resolved, and the reports a user would see.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Resolves `script` as the whole program "main.k" and gives its reports, each as
// "LEVEL LINE:COLUMN MESSAGE", followed by " [LINE:COLUMN TEXT]" for each related entry (a place
// outside the script by its file name alone), in order.
std::vector<std::string> resolveScript(const std::string& script);

}  // namespace testing_support
