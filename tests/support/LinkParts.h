#pragma once

#include "base/ManualTimer.h"
#include "base/PostedWork.h"
#include "device/CommandProtocol.h"
#include "device/UnitUSB.h"
#include "support/Recorders.h"
#include "support/ScriptedBackend.h"

namespace vx::test {

// The transport and the protocol over a scripted device, recording what they report:
// the least a TMeasData needs. Fixtures inherit it to use the parts by name. The
// test thread plays the user-interface thread: ui.RunPosted() applies the decoded
// replies.
struct LinkParts {
    ScriptedBackend backend;
    RecordingMessages messages;
    RecordingLinkEvents events;
    PostedWork ui;
    FakeGuard guard;
    UnitUSB usb{backend, messages, events, guard};
    CommandProtocol protocol{usb, messages, events, ui.Poster()};
    ManualTimerFactory timers;
};

}  // namespace vx::test
