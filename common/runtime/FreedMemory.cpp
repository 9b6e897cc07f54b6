/*
 * Trims the heap through glibc; with other C libraries it does nothing.
 */
#include "FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qz7::runtime {

void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace qz7::runtime
