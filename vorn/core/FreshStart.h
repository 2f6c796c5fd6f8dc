#pragma once

namespace Vorn {

// Returns the framework's process-wide state (saves, boot, languages, services, timers, sound)
// to that of a new process, so one process can run several games one after the other: tests
// and benchmarks. Every scene must be gone first.
void FreshStart();

}  // namespace Vorn
