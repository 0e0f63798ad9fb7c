#pragma once

#include <string>

namespace vx {

// A data error on the measuring stream (R2) or the command pipe (S1): the message to
// show, then the save of the data sets, then, after R2, the end of the program.
struct DataErrorNotice {
    std::string text;
    std::string caption;
    bool exitAfterSave = false;
};

// What the device link tells the application.
class LinkEvents {
  public:
    virtual ~LinkEvents() = default;
    // On the user-interface thread, as the decoded reply is applied there.
    virtual void FirmwareTextReceived(const std::string& text) = 0;     // label "Firmware:"
    virtual void DeviceErrorTextReceived(const std::string& text) = 0;  // status label
    // On the thread whose transfer failed, the measuring thread or the user-interface
    // thread: an implementation that shows it queues the work and returns at once.
    virtual void DataErrorOccurred(const DataErrorNotice& notice) = 0;
    // The instrument has left the bus; once per open, from the thread whose transfer
    // found it gone.
    virtual void InstrumentUnplugged() = 0;
};

}  // namespace vx
