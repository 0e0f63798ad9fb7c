// A session is written while it is recorded: in time order, holding only what a
// transfer under way may still precede, and into a file that replaces an earlier one
// only when the session is over and recorded something.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "device/RecordingWriter.h"
#include "device/SessionRecorder.h"
#include "support/TempFolder.h"

namespace vx {
namespace {

using namespace std::chrono_literals;

// Completes every transfer at once; a stream packet carries its number, so that the
// order shows in the file.
class CountingInstrument final : public UsbBackend {
  public:
    std::function<void(Pipe)> during = [](Pipe) {};

    OpenOutcome Open() override { return OpenOutcome::Opened; }
    TransferResult Transfer(Pipe pipe, std::span<uint8_t> buffer,
                            std::chrono::milliseconds) override {
        during(pipe);
        if (pipe == Pipe::R2) {
            for (size_t i = 0; i < 4; ++i) {
                buffer[i] = static_cast<uint8_t>(packets_ >> (8 * i));
            }
            ++packets_;
        }
        return {TransferOutcome::Completed, static_cast<int>(buffer.size())};
    }
    void CancelTransfers() override {}
    void Close() override {}

  private:
    uint32_t packets_ = 0;
};

uint32_t PacketNumber(const RecordedTransfer& t) {
    return t.bytes[0] | t.bytes[1] << 8 | t.bytes[2] << 16 |
           static_cast<uint32_t>(t.bytes[3]) << 24;
}

class SessionRecorderTest : public ::testing::Test {
  protected:
    void Transfer(Pipe pipe) {
        std::array<uint8_t, 32> buffer{};
        recorder.Transfer(pipe, std::span(buffer).first(pipe == Pipe::R2 ? 32 : 16), 1s);
    }
    Recording ReadBack() const {
        auto read = ReadRecordingFile(path);
        EXPECT_TRUE(std::holds_alternative<Recording>(read)) << std::get<std::string>(read);
        return std::holds_alternative<Recording>(read) ? std::get<Recording>(read) : Recording{};
    }

    CountingInstrument instrument;
    SessionRecorder recorder{instrument};
    test::TempFolder folder;
    const std::string path = folder.Path() / "session.txt";
};

// Before, every transfer stayed in memory until the end: about 0.1 kB each.
TEST_F(SessionRecorderTest, LongSessionIsWrittenAsItGoesInBoundedMemory) {
    constexpr uint32_t kPackets = 100'000;
    test::WriteBytes(path, "earlier recording");
    RecordingWriter writer(path, "test 1.0");
    ASSERT_EQ(recorder.Open(), OpenOutcome::Opened);
    writer.SetBackend("counting");
    size_t mostHeld = 0;
    for (uint32_t packet = 0; packet < kPackets; ++packet) {
        Transfer(Pipe::R2);
        if (packet % 100 == 0) {
            Transfer(Pipe::S1);
            Transfer(Pipe::R1);
        }
        if (packet % 10 == 9) {
            mostHeld = std::max(mostHeld, recorder.Held());
            writer.Drain(recorder);
        }
    }
    EXPECT_LE(mostHeld, 100u);  // a few drains' worth, never the session
    EXPECT_EQ(test::ReadBytes(path), "earlier recording");
    recorder.Close();
    ASSERT_EQ(writer.Finish(recorder), RecordingWriter::Outcome::Written);

    const Recording read = ReadBack();
    EXPECT_EQ(read.program, "test 1.0");
    EXPECT_EQ(read.backend, "counting");
    ASSERT_EQ(read.transfers.size(), kPackets + 2 * kPackets / 100);
    uint32_t expected = 0;
    for (const RecordedTransfer& t : read.transfers) {
        if (t.pipe == Pipe::R2) {
            ASSERT_EQ(PacketNumber(t), expected++);
        }
    }
    EXPECT_EQ(recorder.Lost(), 0u);
}

// A command counts from its start, so the stream that arrives while it is written
// must wait for it.
TEST_F(SessionRecorderTest, TransferUnderWayHoldsBackWhatCameAfterItsStart) {
    std::promise<void> entered, release;
    instrument.during = [&](Pipe pipe) {
        if (pipe == Pipe::S1) {
            entered.set_value();
            release.get_future().wait();
        }
    };
    ASSERT_EQ(recorder.Open(), OpenOutcome::Opened);
    std::thread writer([&] { Transfer(Pipe::S1); });
    entered.get_future().wait();
    for (int i = 0; i < 3; ++i) {
        Transfer(Pipe::R2);
    }
    std::vector<Pipe> handedOn;
    const auto sink = [&](const RecordedTransfer& t) { handedOn.push_back(t.pipe); };
    recorder.Drain(sink);
    EXPECT_TRUE(handedOn.empty());
    EXPECT_EQ(recorder.Held(), 3u);

    release.set_value();
    writer.join();
    recorder.DrainAll(sink);
    EXPECT_EQ(handedOn, (std::vector{Pipe::S1, Pipe::R2, Pipe::R2, Pipe::R2}));
}

TEST_F(SessionRecorderTest, SessionWithoutTransfersLeavesTheEarlierFile) {
    test::WriteBytes(path, "earlier recording");
    RecordingWriter writer(path, "test 1.0");
    EXPECT_EQ(writer.Finish(recorder), RecordingWriter::Outcome::NothingRecorded);
    EXPECT_EQ(test::ReadBytes(path), "earlier recording");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

// The pipes' threads never wait for the drain: what does not fit is counted and said.
TEST_F(SessionRecorderTest, TransfersBeyondAFullQueueAreCountedAsLost) {
    RecordingWriter writer(path, "test 1.0");
    ASSERT_EQ(recorder.Open(), OpenOutcome::Opened);
    for (size_t i = 0; i < SessionRecorder::kQueueSlots + 3; ++i) {
        Transfer(Pipe::R2);
    }
    EXPECT_EQ(recorder.Lost(), 3u);
    ASSERT_EQ(writer.Finish(recorder), RecordingWriter::Outcome::Written);
    EXPECT_EQ(ReadBack().transfers.size(), SessionRecorder::kQueueSlots);
    EXPECT_TRUE(
        test::ReadBytes(path).ends_with("\n# 3 transfers lost: the recording fell behind\n"));
}

}  // namespace
}  // namespace vx
