#include "measurement/StreamWatch.h"

namespace vx {

StreamWatch::Notice StreamWatch::Poll(int32_t newSamples, int64_t lostSamples) {
    if (newSamples == 0) {
        // Counted on only to the mark: a stream silent for hours is said once. A loss
        // meanwhile is said once samples come again.
        if (silentPolls_ < kSilentPolls && ++silentPolls_ == kSilentPolls) {
            return Notice::NoSamples;
        }
        return Notice::None;
    }
    const bool wasSilent = silentPolls_ >= kSilentPolls;
    silentPolls_ = 0;
    if (lostSamples > lostSeen_) {
        if (!lossShown_) {
            lossShown_ = true;
            lossCount_ = 0;
        }
        lossCount_ += lostSamples - lostSeen_;
        lostSeen_ = lostSamples;
        // The samples of this poll may have come before the loss: none count as sound.
        soundSamples_ = 0;
        return Notice::SamplesLost;
    }
    if (lossShown_) {
        soundSamples_ += newSamples;
        if (soundSamples_ >= kSoundSamples) {
            lossShown_ = false;
            // After a silence the status line says that, not the loss.
            if (!wasSilent) {
                return Notice::LossOver;
            }
        }
    }
    return wasSilent ? Notice::SamplesAgain : Notice::None;
}

}  // namespace vx
