#include <gtest/gtest.h>

#include "measurement/StreamWatch.h"

namespace vx {
namespace {

using Notice = StreamWatch::Notice;

struct PollCase {
    int32_t newSamples;
    int64_t lostSamples;
    Notice expected;
    int64_t lossCount = 0;
};

void ExpectNotices(const std::vector<PollCase>& polls) {
    StreamWatch watch;
    for (size_t k = 0; k < polls.size(); ++k) {
        SCOPED_TRACE("poll " + std::to_string(k + 1));
        EXPECT_EQ(watch.Poll(polls[k].newSamples, polls[k].lostSamples), polls[k].expected);
        if (polls[k].expected == Notice::SamplesLost) {
            EXPECT_EQ(watch.LossCount(), polls[k].lossCount);
        }
    }
}

// Polls of 100 samples without a new loss, the last of which ends it.
void AddSoundSecondsTo(std::vector<PollCase>& polls, int64_t lostSoFar) {
    for (int k = 1; k < StreamWatch::kSoundSamples / 100; ++k) {
        polls.push_back({100, lostSoFar, Notice::None});
    }
    polls.push_back({100, lostSoFar, Notice::LossOver});
}

// A loss is said with its count, again when it grows, and is over after ten seconds
// of samples without one; a later loss is counted afresh.
TEST(StreamWatchTest, LossIsSaidWithItsCountUntilTenSoundSeconds) {
    std::vector<PollCase> polls = {{100, 0, Notice::None},
                                   {50, 10, Notice::SamplesLost, 10},
                                   {100, 10, Notice::None},
                                   {95, 15, Notice::SamplesLost, 15}};
    AddSoundSecondsTo(polls, 15);
    polls.push_back({100, 15, Notice::None});
    polls.push_back({93, 22, Notice::SamplesLost, 7});
    // Nine seconds and more are not ten: a loss then adds to the count shown.
    for (int k = 0; k < 99; ++k) {
        polls.push_back({100, 22, Notice::None});
    }
    polls.push_back({98, 24, Notice::SamplesLost, 9});
    AddSoundSecondsTo(polls, 24);
    ExpectNotices(polls);
}

TEST(StreamWatchTest, SilenceIsSaidAfterASecondOnceAndItsEndToo) {
    std::vector<PollCase> polls = {{100, 0, Notice::None}};
    for (int k = 1; k < StreamWatch::kSilentPolls; ++k) {
        polls.push_back({0, 0, Notice::None});
    }
    polls.push_back({0, 0, Notice::NoSamples});
    polls.push_back({0, 0, Notice::None});  // an hour of silence is not said again
    polls.push_back({100, 0, Notice::SamplesAgain});
    polls.push_back({100, 0, Notice::None});
    polls.push_back({0, 0, Notice::None});  // a short gap is no silence
    polls.push_back({100, 0, Notice::None});
    ExpectNotices(polls);
}

TEST(StreamWatchTest, LossDuringASilenceIsSaidWhenSamplesComeAgain) {
    std::vector<PollCase> polls = {{100, 0, Notice::None}};
    for (int k = 1; k < StreamWatch::kSilentPolls; ++k) {
        polls.push_back({0, 10 * k, Notice::None});
    }
    polls.push_back({0, 100, Notice::NoSamples});
    polls.push_back({100, 100, Notice::SamplesLost, 100});
    ExpectNotices(polls);
}

TEST(StreamWatchTest, ResetStartsANewLink) {
    StreamWatch watch;
    EXPECT_EQ(watch.Poll(5, 5), Notice::SamplesLost);
    watch.Reset();
    EXPECT_EQ(watch.Poll(5, 5), Notice::SamplesLost);
    EXPECT_EQ(watch.LossCount(), 5);
}

}  // namespace
}  // namespace vx
