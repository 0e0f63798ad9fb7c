#pragma once

#include <cstdint>

namespace vx {

// What the window keeps on the data sets besides the store itself: which of them
// would be lost unsaved, whether the table shows a loaded file, and whether an
// automatic run has recorded data sets that the table does not list yet.
class DataSetBookkeeping {
  public:
    // `recorded`: the sample processing's count of data sets recorded since the
    // program started, which only grows.
    explicit DataSetBookkeeping(const int64_t& recorded) : recorded_(recorded) {}

    // Data sets recorded since the last save or clear that are still stored, of the
    // `stored` ones: a full store overwrites its oldest.
    int64_t Unsaved(int64_t stored) const;

    // Everything recorded so far is in a file.
    void Saved();
    // The table and the store were emptied, also for a load: nothing recorded so far
    // is left to save, and no loaded file is shown.
    void Cleared();
    // The newest data set left the store: if it was unsaved, one fewer is.
    void NewestRemoved();

    // Set by the file reader for each data line it reads: the next single shot clears
    // the loaded data sets first.
    bool loadedDataShown = false;
    // Set by the poll while an automatic run records; the poll that lists the run's
    // data sets resets it.
    bool tableStale = false;

  private:
    const int64_t& recorded_;
    // recorded_ when the data sets were last saved or cleared, moved on by each
    // unsaved data set removed since.
    int64_t savedAt_ = 0;
};

}  // namespace vx
