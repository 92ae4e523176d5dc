// The background priority of the calling thread: the operating-system call behind the thread
// pool's worker priority, replaceable so that a refusal by the system can be tested.
#pragma once

namespace support::impl {

// Puts the calling thread into background priority; 0, or the system's error number when the
// system refuses.
using BackgroundPriorityCall = int (*)();

// The system's call: lowers the calling thread's scheduling priority.
int lowerCurrentThreadPriority();

// Runs the call in place (lowerCurrentThreadPriority unless a test has put another in place).
int enterBackgroundPriority();

// Puts another call in place; null puts lowerCurrentThreadPriority back. Returns the previous one.
BackgroundPriorityCall setBackgroundPriorityCall(BackgroundPriorityCall call);

}  // namespace support::impl
