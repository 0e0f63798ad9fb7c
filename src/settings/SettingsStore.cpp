#include "settings/SettingsStore.h"

namespace vx {

bool SettingsStore::Write(std::initializer_list<SettingsMember> members) {
    return WriteSettings(values, folders, messages, members);
}

}  // namespace vx
