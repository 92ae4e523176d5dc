// Sets the levels of optional diagnostics for the life of an object, on the settings singleton
// (made here when none exists), and puts the former levels back afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

#include "kestro_program_options.h"

namespace testing_support {

class DiagnosticLevels {
public:
    DiagnosticLevels(std::initializer_list<std::pair<ProgramOptions::Diagnostic, int32_t>> levels) {
        if (!ProgramOptions::instance()) m_owned = std::make_unique<ProgramOptions>();
        m_saved = ProgramOptions::instance()->diagLevels;
        for (const auto& [id, level] : levels) ProgramOptions::instance()->diagLevels[id] = level;
    }
    DiagnosticLevels(ProgramOptions::Diagnostic id, int32_t level) : DiagnosticLevels({{id, level}}) {}
    // Every level set to `level`, then the exceptions.
    DiagnosticLevels(int32_t level, std::initializer_list<std::pair<ProgramOptions::Diagnostic, int32_t>> exceptions)
        : DiagnosticLevels(exceptions) {
        auto& levels = ProgramOptions::instance()->diagLevels;
        for (size_t id = 0; id < levels.size(); ++id) {
            bool excepted = false;
            for (const auto& exception : exceptions) excepted = excepted || exception.first == id;
            if (!excepted) levels[id] = level;
        }
    }
    ~DiagnosticLevels() { ProgramOptions::instance()->diagLevels = m_saved; }
    DiagnosticLevels(const DiagnosticLevels&) = delete;
    DiagnosticLevels& operator=(const DiagnosticLevels&) = delete;

private:
    std::unique_ptr<ProgramOptions> m_owned;
    std::array<int32_t, ProgramOptions::DiagnosticCount> m_saved{};
};

}  // namespace testing_support
