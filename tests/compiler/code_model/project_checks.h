// A small project written as Kestro text and built against the fixture library, with every
// optional report at level 4, for checks of the code model inside it: the project's methods and
// the reports since the build, one line each.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/diagnostic_levels.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/project_fixture.h"

namespace cm_testing {

class ProjectChecks {
public:
    ProjectChecks() : levels(4, {}) {}

    // Builds the project of the files added so far; the build must end normally without reports.
    void buildClean() {
        ASSERT_EQ(project.build(), "");
        ASSERT_TRUE(project.reports().empty()) << project.reports().front();
        project.capture.clear();
    }

    // The method of that signature ("name(types)") of class `className`, or the global method
    // when `className` is empty.
    om_testing::MethodPtr method(const std::string& className, const std::string& signature) const {
        if (className.empty()) return project.library.findGlobalMethod(signature);
        const om_testing::ClassPtr owner = project.projectClass(className);
        return owner ? owner->findMethod(signature, object_model::ChainMode::OwnOnly) : om_testing::MethodPtr();
    }

    // "LEVEL LINE:COLUMN MESSAGE / LINE related..." for each report since the last clear.
    std::vector<std::string> reports() const {
        std::vector<std::string> lines;
        for (const compiler::Diagnostic& report : project.capture.diagnostics()) {
            std::string line = std::to_string(report.level) + " " + std::to_string(report.location.line) + ":" +
                               std::to_string(report.location.column) + " " + report.message.toStdString();
            for (const auto& [place, text] : report.related) {
                line += " / " + std::to_string(place.line) + " " + text.toStdString();
            }
            lines.push_back(line);
        }
        return lines;
    }

    testing_support::DiagnosticLevels levels;
    om_testing::projects::Project project;
};

}  // namespace cm_testing
