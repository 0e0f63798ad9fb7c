#pragma once

#include <functional>
#include <memory>

#include "base/MessageSink.h"
#include "base/PostToUiThread.h"
#include "base/Timer.h"
#include "device/CommandProtocol.h"
#include "device/LinkEvents.h"
#include "device/ThreadCommand.h"
#include "device/ThreadMeasuring.h"
#include "device/UnitUSB.h"
#include "measurement/MeasData.h"

namespace vx {

// The device side of the program: the transport, the protocol, the shared
// measurement object and the two worker threads, started and stopped in order.
// What the command thread decodes reaches the user-interface thread through
// postToUi, the program's executor for that thread.
class DeviceLink final : private LinkGuard {
  public:
    DeviceLink(UsbBackend& backend, MessageSink& messages, LinkEvents& events,
               PostToUiThread postToUi, TimerFactory& timers);
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // Stops any running link, builds a new TMeasData, opens the device and starts the
    // command thread, then the measuring thread. False when no device could be opened;
    // the new TMeasData exists either way.
    bool Start(int32_t samplesPerValue, double startTime = NowAsDateTime());

    // The same for an instrument plugged in (again), with the device opened first: the
    // new TMeasData takes over the data sets of the one before. False, with the link
    // stopped and the TMeasData as it was, when no device could be opened.
    bool Restart(int32_t samplesPerValue, double startTime = NowAsDateTime());

    // Refuses every further transfer and cancels those under way, waits for both
    // threads, then closes the device. Waits out no transfer's time limit.
    void Stop();

    // Stops the link and destroys the measurement object.
    void Shutdown();

    void SetStartupCompleteHandler(std::function<void()> handler);

    TMeasData* MeasData() const { return measData_.get(); }
    // Counts the links started; set only while no worker thread exists, so that what a
    // worker reports can name the link it came from.
    int LinkNumber() const { return linkNumber_; }
    CommandProtocol& Protocol() { return protocol_; }
    UnitUSB& Usb() { return usb_; }
    const TDataThread* CommandThread() const { return commandThread_.get(); }
    const TdataThread2* MeasuringThread() const { return measuringThread_.get(); }

  private:
    bool LinkActive() const override { return protocol_.linkActive.load(); }
    bool ConnectionLost() const override;
    std::unique_ptr<TMeasData> NewMeasData(int32_t samplesPerValue, double startTime);
    void StartThreads();

    MessageSink& messages_;
    TimerFactory& timers_;
    UnitUSB usb_;
    CommandProtocol protocol_;
    std::function<void()> onStartupComplete_;
    int linkNumber_ = 0;
    // Replaced only while no worker thread exists.
    std::unique_ptr<TMeasData> measData_;
    std::unique_ptr<TDataThread> commandThread_;
    std::unique_ptr<TdataThread2> measuringThread_;
};

}  // namespace vx
