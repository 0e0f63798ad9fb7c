#pragma once

#include <functional>

#include "base/PostToUiThread.h"
#include "base/SpscFifo.h"

namespace vx {

// The user-interface thread's side of PostToUiThread for a program without an event
// loop (the console check, tests): one worker thread posts, the thread that owns the
// queue runs what was posted between its own steps. No lock.
class PostedWork {
  public:
    static constexpr size_t kSlots = 64;

    // The posting thread. False when the owner has left the queue full: the work is
    // dropped, as a reply that never came, which the start-up pass asks for again.
    bool Post(std::function<void()> work) { return queue_.Push(std::move(work)); }

    // The seam that posts here; the queue must outlive every use of it.
    PostToUiThread Poster() {
        return [this](std::function<void()> work) { Post(std::move(work)); };
    }

    // The owning thread: runs everything posted so far, oldest first; how many.
    int RunPosted() {
        int ran = 0;
        std::function<void()> work;
        while (queue_.Pop(work)) {
            work();
            ++ran;
        }
        return ran;
    }

  private:
    SpscFifo<std::function<void()>, kSlots> queue_;
};

}  // namespace vx
