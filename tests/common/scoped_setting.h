// Sets one field of the settings singleton for the life of an object and puts the former value
// back afterwards: ScopedSetting permissive(&ProgramOptions::compilationPermissive, false).
#pragma once

#include "kestro_program_options.h"

namespace testing_support {

template <class T>
class ScopedSetting {
public:
    ScopedSetting(T ProgramOptions::*field, T value) : m_field(field), m_saved(ProgramOptions::instance()->*field) {
        ProgramOptions::instance()->*field = value;
    }
    ~ScopedSetting() { ProgramOptions::instance()->*m_field = m_saved; }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    T ProgramOptions::*m_field;
    T m_saved;
};

}  // namespace testing_support
