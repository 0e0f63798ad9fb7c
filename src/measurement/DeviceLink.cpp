#include "measurement/DeviceLink.h"

#include <system_error>

namespace vx {

DeviceLink::DeviceLink(UsbBackend& backend, MessageSink& messages, LinkEvents& events,
                       PostToUiThread postToUi, TimerFactory& timers)
    : messages_(messages),
      timers_(timers),
      usb_(backend, messages, events, *this),
      protocol_(usb_, messages, events, std::move(postToUi)) {}

DeviceLink::~DeviceLink() {
    Shutdown();
}

bool DeviceLink::ConnectionLost() const {
    return measData_ != nullptr && measData_->connectionLost;
}

void DeviceLink::SetStartupCompleteHandler(std::function<void()> handler) {
    onStartupComplete_ = std::move(handler);
}

bool DeviceLink::Start(int32_t samplesPerValue, double startTime) {
    Stop();
    measData_.reset();
    measData_ = NewMeasData(samplesPerValue, startTime);
    if (!usb_.OpenDevice()) {
        return false;
    }
    StartThreads();
    return true;
}

std::unique_ptr<TMeasData> DeviceLink::NewMeasData(int32_t samplesPerValue, double startTime) {
    return std::make_unique<TMeasData>(
        samplesPerValue, protocol_, usb_, timers_,
        [this] {
            if (onStartupComplete_) {
                onStartupComplete_();
            }
        },
        startTime);
}

void DeviceLink::StartThreads() {
    ++linkNumber_;
    protocol_.BeginLink();
    try {
        commandThread_ = std::make_unique<TDataThread>(protocol_);
    } catch (const std::system_error&) {
        messages_.Show("Can not create command thread", "Error");
    }
    try {
        measuringThread_ = std::make_unique<TdataThread2>([this] {
            // The pointer is read anew on every pass.
            TMeasData* measData = measData_.get();
            return measData != nullptr ? measData->FetchMeasBlock() : FetchOutcome::ReadFailed;
        });
    } catch (const std::system_error&) {
        messages_.Show("Can not create measuring thread", "Error");
    }
}

// Opens first: an instrument that cannot be opened leaves everything as it was.
bool DeviceLink::Restart(int32_t samplesPerValue, double startTime) {
    Stop();
    if (!usb_.OpenDevice()) {
        return false;
    }
    std::unique_ptr<TMeasData> next = NewMeasData(samplesPerValue, startTime);
    if (measData_ != nullptr) {
        next->dataList = std::move(measData_->dataList);
    }
    measData_ = std::move(next);
    StartThreads();
    return true;
}

void DeviceLink::Stop() {
    protocol_.linkActive = false;
    // The reply read would otherwise hold the stop for up to its second.
    usb_.CancelTransfers();
    commandThread_.reset();
    measuringThread_.reset();
    usb_.CloseDevice();
}

void DeviceLink::Shutdown() {
    Stop();
    measData_.reset();
}

}  // namespace vx
