#pragma once

#include <cstdint>

namespace vx {

// Watches the measuring stream from the 100 ms poll: samples that short packets lost,
// and a stream that has delivered no sample for a second. Both are shown in the
// status line: a loss with its count until the stream has run sound for ten seconds,
// the silence until samples come again.
class StreamWatch {
  public:
    // Polls without a new sample after which the stream counts as silent.
    static constexpr int kSilentPolls = 10;
    // Samples arrived without a loss after which a loss is over: ten seconds.
    static constexpr int64_t kSoundSamples = 10'000;

    enum class Notice { None, SamplesLost, LossOver, NoSamples, SamplesAgain };

    // One poll: the samples it found in the ring and the samples that short packets
    // have lost so far on this link. SamplesLost also comes when a loss that is still
    // shown has grown.
    Notice Poll(int32_t newSamples, int64_t lostSamples);
    // The samples lost in the loss shown last, counted from its first short packet.
    int64_t LossCount() const { return lossCount_; }
    // A new link starts.
    void Reset() { *this = StreamWatch(); }

  private:
    int silentPolls_ = 0;
    int64_t lostSeen_ = 0;
    int64_t lossCount_ = 0;
    bool lossShown_ = false;
    int64_t soundSamples_ = 0;
};

}  // namespace vx
