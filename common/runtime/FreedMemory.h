#pragma once

namespace qz7::runtime {

// Hands the memory the process has freed back to the system (glibc keeps freed small blocks for
// reuse): after a large structure is gone, so the next one does not come on top of it.
void releaseFreedMemory();

}  // namespace qz7::runtime
