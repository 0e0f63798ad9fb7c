#include "settings/SettingsKeys.h"

#include <algorithm>
#include <stdexcept>

#include "base/TextEncoding.h"

namespace vx {

namespace {

template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Spelt out for clang, which does not deduce it for aggregates yet.
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// One whole UTF-8 character, so that a separator such as "٫" is not cut in half.
std::string FirstCharacter(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    char32_t c = 0;
    return std::string(text.substr(0, std::max<size_t>(DecodeUtf8(text, 0, c), 1)));
}

int32_t WithinRange(const IntegerSetting& setting, int32_t value) {
    if (setting.outside == OutOfRange::NearestBound) {
        return std::clamp(value, setting.lowest, setting.highest);
    }
    return value < setting.lowest || value > setting.highest ? setting.defaultValue : value;
}

SettingsMember MemberOf(const SettingsKey& key) {
    return std::visit([](const auto& setting) { return SettingsMember(setting.member); },
                      key.setting);
}

const SettingsKey& KeyOf(SettingsMember member) {
    const auto* found =
        std::find_if(kSettingsKeys.begin(), kSettingsKeys.end(),
                     [&](const SettingsKey& key) { return MemberOf(key) == member; });
    if (found == kSettingsKeys.end()) {
        throw std::logic_error("no key of section Config holds this member of the settings");
    }
    return *found;
}

}  // namespace

void ReadSettings(Settings& settings, const IniFile& file) {
    const std::string_view c = kConfigSection;
    for (const SettingsKey& key : kSettingsKeys) {
        std::visit(Overloaded{
                       [&](const IntegerSetting& s) {
                           settings.*s.member =
                               WithinRange(s, file.ReadInteger(c, key.key, s.defaultValue));
                       },
                       [&](const FlagSetting& s) {
                           settings.*s.member = file.ReadBool(c, key.key, s.defaultValue);
                       },
                       [&](const TextSetting& s) {
                           settings.*s.member = file.ReadString(c, key.key, s.defaultValue);
                       },
                       [&](const SeparatorSetting& s) {
                           settings.*s.member = FirstCharacter(file.ReadString(
                               c, key.key, FirstCharacter(settings.localeFormat.decimalSeparator)));
                       },
                   },
                   key.setting);
    }
}

void WriteSettingsKeys(IniFile& file, const Settings& settings,
                       std::initializer_list<SettingsMember> members) {
    for (const SettingsMember& member : members) {
        const std::string_view key = KeyOf(member).key;
        std::visit(
            Overloaded{
                [&](int32_t Settings::*m) { file.WriteInteger(kConfigSection, key, settings.*m); },
                [&](bool Settings::*m) { file.WriteBool(kConfigSection, key, settings.*m); },
                [&](std::string Settings::*m) {
                    file.WriteString(kConfigSection, key, settings.*m);
                },
            },
            member);
    }
}

}  // namespace vx
