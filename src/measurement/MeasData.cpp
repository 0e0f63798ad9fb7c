#include "measurement/MeasData.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "device/CommandProtocol.h"
#include "device/StreamPacket.h"
#include "device/UnitUSB.h"

namespace vx {

TMeasData::TMeasData(int32_t samplesPerValue, CommandProtocol& protocol, UnitUSB& usb,
                     TimerFactory& timers, std::function<void()> onStartupComplete,
                     double startTime, int32_t storeSize)
    : dataList(storeSize),
      samplesPerValue(samplesPerValue),
      sampleTime(startTime),
      lastKeyTime(startTime),
      protocol_(protocol),
      usb_(usb),
      onStartupComplete_(std::move(onStartupComplete)),
      clockStartMs_(DateTimeToMilliseconds(startTime)),
      clockZoneOffsetMinutes_(ZoneOffsetMinutes(startTime)) {
    protocol_.commandPending = false;
    initTimer = timers.Create([this] { OnInitTick(); });
    initTimer->Start(10);
}

TMeasData::~TMeasData() {
    if (initTimer) {
        initTimer->Stop();
    }
}

void TMeasData::OnInitTick() {
    if (!protocol_.OnInitTick()) {
        return;
    }
    initTimer->Stop();
    finishedTimer_ = std::move(initTimer);
    initDone = true;
    if (onStartupComplete_) {
        onStartupComplete_();
    }
}

FetchOutcome TMeasData::FetchMeasBlock() {
    if (ring.WriteAvailable() < static_cast<size_t>(kPacketSamples)) {
        return FetchOutcome::NoRoom;
    }
    StreamPacket packet{};
    int received = 0;
    if (!usb_.ReadR2(packet, &received)) {
        return FetchOutcome::ReadFailed;
    }
    PacketSamples samples;
    const int complete = DecodeStreamPacket(
        std::span(packet).first(static_cast<size_t>(std::clamp<int>(received, 0, packet.size()))),
        samples);
    if (complete < kPacketSamples) {
        shortPackets.fetch_add(1, std::memory_order_relaxed);
        lostSamples.fetch_add(kPacketSamples - complete, std::memory_order_relaxed);
    }
    std::array<MeasSample, kPacketSamples> block;
    for (int k = 0; k < complete; ++k) {
        block[k] = {samples[k].status, samples[k].raw, std::exchange(missedSamples_, 0)};
    }
    ring.PushBlock(std::span(block).first(static_cast<size_t>(complete)));
    // The bytes that did not arrive were the packet's last samples.
    missedSamples_ += static_cast<uint32_t>(kPacketSamples - complete);
    return FetchOutcome::Stored;
}

void TMeasData::AdvanceSampleClock(int64_t ms) {
    elapsedMs_ += ms;
    sampleTime = MillisecondsToDateTime(clockStartMs_ + elapsedMs_);
}

}  // namespace vx
