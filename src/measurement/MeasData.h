#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/DateTime.h"
#include "base/SpscFifo.h"
#include "base/Timer.h"
#include "device/ThreadMeasuring.h"
#include "measurement/DataSetStore.h"

namespace vx {

class CommandProtocol;
class UnitUSB;

// One ring slot: a sample exactly as the instrument sent it, and how many samples
// short packets lost right before it, whose milliseconds the sample clock still counts.
struct MeasSample {
    uint8_t status = 0;
    int16_t raw = 0;
    uint32_t missedBefore = 0;
};

// The one object the device link, the sample processing and the window share: the
// sample ring, the running sums, the live texts, the data-set store and the timer
// of the instrument's start-up sequence. Built anew by every device initialisation.
// Its state is in plain fields, which the sample processing works on directly.
class TMeasData {
  public:
    // One second of samples: the ring holds at most 999.
    static constexpr size_t kRingSize = 1000;

    // onStartupComplete runs on the tick that completes the start-up sequence. A store
    // of other than the usual size is for the fuzzer, which builds one per input.
    TMeasData(int32_t samplesPerValue, CommandProtocol& protocol, UnitUSB& usb,
              TimerFactory& timers, std::function<void()> onStartupComplete = {},
              double startTime = NowAsDateTime(), int32_t storeSize = DataSetStore::kDataListSize);
    ~TMeasData();
    TMeasData(const TMeasData&) = delete;
    TMeasData& operator=(const TMeasData&) = delete;

    // The start-up timer's tick: one step of the instrument's start-up sequence.
    void OnInitTick();

    // Measuring thread only: one packet into the ring, or nothing while the ring has
    // room for fewer than a packet's ten samples.
    FetchOutcome FetchMeasBlock();

    // Advances the sample clock by ms milliseconds.
    void AdvanceSampleClock(int64_t ms = 1);

    DataSetStore dataList;
    // Null once the start-up sequence has completed.
    std::unique_ptr<Timer> initTimer;
    int32_t samplesPerValue;
    int32_t zeroSamples = 1000;
    // Filled by the measuring thread, drained by the sample processing.
    SpscFifo<MeasSample, kRingSize> ring;
    double blockSum = 0.0;
    int32_t blockCount = 0;
    int32_t zeroCountdown = 0;
    double zeroSum = 0.0;
    double zeroOffset = 0.0;
    bool initDone = false;
    // Read by both worker threads through the transport: no transfer after it is set.
    std::atomic<bool> connectionLost{false};
    bool singleShotRequest = false;
    bool keyShotRequest = false;
    bool autoMode = false;
    // The live values as formatted, without unit.
    std::string meanText, minText, maxText, minAvrText, maxAvrText;
    double sampleTime;
    double lastKeyTime;
    // The time zone's offset when the sample clock started: it counts on from there,
    // whatever the summer time does meanwhile.
    int ClockZoneOffsetMinutes() const { return clockZoneOffsetMinutes_; }
    // Packets that brought fewer than ten complete samples, and the samples they lost.
    std::atomic<int64_t> shortPackets{0};
    std::atomic<int64_t> lostSamples{0};

  private:
    CommandProtocol& protocol_;
    UnitUSB& usb_;
    std::function<void()> onStartupComplete_;
    // The start-up timer after the sequence has completed: it is released with the
    // object, not inside its own tick.
    std::unique_ptr<Timer> finishedTimer_;
    // The sample clock counts whole milliseconds from its start: adding one
    // millisecond to a date-time double again and again would drift.
    int64_t clockStartMs_;
    int64_t elapsedMs_ = 0;
    const int clockZoneOffsetMinutes_;
    // Measuring thread only: samples lost since the last one put into the ring.
    uint32_t missedSamples_ = 0;
};

}  // namespace vx
