#include <gtest/gtest.h>

#include "base/ManualTimer.h"
#include "device/CommandProtocol.h"
#include "measurement/MeasData.h"
#include "support/LinkParts.h"
#include "support/Recorders.h"
#include "support/ScriptedBackend.h"

namespace vx {
namespace {

// 2026-03-15 10:00:00.000 as a date-time.
constexpr double kStart = 46096.0 + 10.0 / 24.0;

class MeasDataTest : public ::testing::Test, protected test::LinkParts {
  protected:
    // Puts `unread` samples into the ring, its indexes wrapped around once.
    void FillRing(int unread) {
        meas.ring.ResetTo(500);
        for (int i = 0; i < unread; ++i) {
            ASSERT_TRUE(meas.ring.Push({}));
        }
    }

    TMeasData meas{100, protocol, usb, timers, {}, kStart};
};

TEST_F(MeasDataTest, NewObjectIsEmptyAndStartsItsTimer) {
    EXPECT_EQ(meas.dataList.GetDataIndex(), -1);
    EXPECT_FALSE(meas.dataList.IsDataWrapped());
    EXPECT_EQ(meas.dataList.GetDataListSize(), 10240);
    EXPECT_EQ(meas.ring.ReadAvailable(), 0u);
    ASSERT_NE(meas.initTimer, nullptr);
    EXPECT_TRUE(meas.initTimer->IsActive());
    EXPECT_EQ(meas.initTimer->IntervalMs(), 10);
    EXPECT_EQ(meas.sampleTime, kStart);
    EXPECT_EQ(meas.lastKeyTime, kStart);

    protocol.commandPending = true;
    TMeasData second{1, protocol, usb, timers, {}, kStart, 16};
    EXPECT_FALSE(protocol.commandPending);
    EXPECT_EQ(second.dataList.GetDataListSize(), 16);
}

TEST_F(MeasDataTest, RingAdmitsABlockOnlyWithElevenFreeSlots) {
    for (int unread : {0, 989, 990, 999}) {
        SCOPED_TRACE(unread);
        FillRing(unread);
        const size_t readsBefore = backend.Transfers(Pipe::R2);
        const FetchOutcome outcome = meas.FetchMeasBlock();
        const bool admitted = unread <= 989;
        EXPECT_EQ(outcome, admitted ? FetchOutcome::Stored : FetchOutcome::NoRoom);
        EXPECT_EQ(backend.Transfers(Pipe::R2) - readsBefore, admitted ? 1u : 0u);
        EXPECT_EQ(meas.ring.ReadAvailable(), static_cast<size_t>(admitted ? unread + 10 : unread));
    }
}

TEST_F(MeasDataTest, PacketLayoutIsStatusThenRawLowByteFirst) {
    std::vector<uint8_t> packet(32, 0);
    packet[0] = 0x31, packet[1] = 0x10, packet[2] = 0x27;    // status '1', raw 10000
    packet[27] = '0', packet[28] = 0x00, packet[29] = 0x80;  // raw -32768
    packet[30] = 0xFF, packet[31] = 0xEE;                    // unused bytes
    backend.QueueRead(Pipe::R2, packet);
    ASSERT_EQ(meas.FetchMeasBlock(), FetchOutcome::Stored);

    std::vector<MeasSample> samples;
    MeasSample s;
    while (meas.ring.Pop(s)) {
        samples.push_back(s);
    }
    ASSERT_EQ(samples.size(), 10u);
    EXPECT_EQ(samples[0].status, 0x31);
    EXPECT_EQ(samples[0].raw, 10000);
    EXPECT_EQ(samples[9].raw, -32768);
}

TEST_F(MeasDataTest, ShortPacketAddsOnlyItsCompleteSamples) {
    std::vector<uint8_t> packet(17, 0x30);  // five samples and two bytes of a sixth
    backend.QueueRead(Pipe::R2, packet);
    ASSERT_EQ(meas.FetchMeasBlock(), FetchOutcome::Stored);
    EXPECT_EQ(meas.ring.ReadAvailable(), 5u);
    EXPECT_EQ(meas.shortPackets, 1);
    EXPECT_EQ(meas.lostSamples, 5);

    backend.QueueRead(Pipe::R2, {});
    ASSERT_EQ(meas.FetchMeasBlock(), FetchOutcome::Stored);
    EXPECT_EQ(meas.ring.ReadAvailable(), 5u);
    EXPECT_EQ(meas.shortPackets, 2);
    EXPECT_EQ(meas.lostSamples, 15);
}

TEST_F(MeasDataTest, FailedStreamReadEndsTheMeasuringThreadsWork) {
    guard.active = false;
    EXPECT_EQ(meas.FetchMeasBlock(), FetchOutcome::ReadFailed);
}

TEST_F(MeasDataTest, SampleClockCountsWholeMilliseconds) {
    for (int i = 0; i < 1000; ++i) {
        meas.AdvanceSampleClock();
    }
    EXPECT_EQ(DateTimeToMilliseconds(meas.sampleTime) - DateTimeToMilliseconds(kStart), 1000);
    for (int i = 1000; i < 3'600'000; ++i) {
        meas.AdvanceSampleClock();
    }
    EXPECT_EQ(DateTimeToMilliseconds(meas.sampleTime) - DateTimeToMilliseconds(kStart), 3'600'000);
    EXPECT_NEAR(meas.sampleTime, kStart + 1.0 / 24.0, 1e-9);
}

TEST_F(MeasDataTest, StartupTimerIsReleasedWhenTheSequenceCompletes) {
    bool completed = false;
    TMeasData withHandler{1, protocol, usb, timers, [&] { completed = true; }, kStart};
    for (const ReplyRow& row : kReplyTable) {  // every reply, its payload empty
        Frame frame{};
        std::copy(row.code.begin(), row.code.end(), frame.begin());
        frame[5] = 0xA7;
        protocol.DecodeReply(frame);
        ui.RunPosted();
    }
    protocol.BeginLink();
    for (int tick = 0; tick < 2000 && !withHandler.initDone; ++tick) {
        withHandler.OnInitTick();
        protocol.commandPending = false;  // every command answered at once
    }
    EXPECT_TRUE(withHandler.initDone);
    EXPECT_TRUE(completed);
    EXPECT_EQ(withHandler.initTimer, nullptr);
}

}  // namespace
}  // namespace vx
