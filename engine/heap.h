#pragma once

namespace engine {

// Gives back to the system the memory that the heap holds free. Pictures' pixel buffers are
// megabytes each and mostly come from the main heap, which by itself hardly ever shrinks, so the
// memory of a scene's released pictures would otherwise never go back.
void returnFreedMemory();

}  // namespace engine
