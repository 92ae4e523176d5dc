// compiler::StopPoll: the stop of a long walk (a document's lines or edits, the links of a whole
// project), looked for every few thousand steps as the parse looks for it.
#pragma once

#include <cstdint>

namespace compiler {

// Throws ParseStopped once the pool's work is to stop (parse_file.cpp).
void throwIfStopRequested();

// Counts the steps of a walk; every `StepsPerCheck` of them, compiler::ParseStopped once the
// pool's work is to stop (support::ThreadPoolManager::requestStop). Without a pool nothing stops.
template <uint64_t StepsPerCheck = 1024>
class StopPoll {
    static_assert((StepsPerCheck & (StepsPerCheck - 1)) == 0, "a power of two");

public:
    void step() {
        if ((++m_steps & (StepsPerCheck - 1)) == 0) throwIfStopRequested();
    }

private:
    uint64_t m_steps = 0;
};

}  // namespace compiler
