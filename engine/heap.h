#pragma once

namespace engine {

// Pictures' pixel buffers are megabytes each. With the C library's sliding threshold, once the
// first such buffer has been freed later ones come from the main heap, which hardly ever shrinks,
// so memory released with a scene's pictures would never go back to the system. Called once at
// start-up, this keeps every large buffer in a mapping of its own that freeing gives back.
void keepLargeBuffersReturnable();

// Gives back to the system what the heap holds free (after a scene's pictures were released).
void returnFreedMemory();

}  // namespace engine
