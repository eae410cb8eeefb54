#pragma once

namespace engine {

// Identifies who registered a timer, tween or listener, so that everything a scene leaves behind
// can be released with it. Null means "the application as a whole".
using Owner = const void*;

}  // namespace engine
