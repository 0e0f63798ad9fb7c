#pragma once

#include <initializer_list>

#include "base/Folders.h"
#include "base/MessageSink.h"
#include "settings/Settings.h"

namespace vx {

// The settings in memory together with the way to write them at the moment of
// change: what the window's handlers work with.
class SettingsStore {
  public:
    SettingsStore(Settings& settings, const Folders& folders, MessageSink& messages)
        : values(settings), folders(folders), messages(messages) {}

    // Writes the members' values, as they are in memory, under their keys into
    // section Config of the settings file in use, in one go. False, with the message
    // shown and nothing written, when there is no settings file to write.
    bool Write(std::initializer_list<SettingsMember> members);

    Settings& values;
    const Folders& folders;
    MessageSink& messages;
};

}  // namespace vx
