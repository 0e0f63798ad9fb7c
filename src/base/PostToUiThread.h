#pragma once

#include <functional>

namespace vx {

// Hands work from a worker thread to the user-interface thread. It returns at once;
// the work runs later on the user-interface thread, in the order it was handed over.
// The window posts through its event loop; a program without one drains a PostedWork
// queue between its own steps.
using PostToUiThread = std::function<void(std::function<void()> work)>;

}  // namespace vx
