// Any bytes as the settings file, in memory: read, one setting stored, read again.
// Properties: every setting reads within its range; storing a setting gives exactly
// the file as read with that key set (every other key stays), and changes no other
// setting.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "FuzzSupport.h"
#include "base/IniFile.h"
#include "settings/SettingsKeys.h"

namespace {

using vx::fuzz::Check;

// Whether every setting read from the file is the same in both, but the one stored.
bool SameButStored(const vx::Settings& a, const vx::Settings& b, std::string_view storedKey) {
    for (const vx::SettingsKey& key : vx::kSettingsKeys) {
        const bool same =
            std::visit([&](const auto& setting) { return a.*setting.member == b.*setting.member; },
                       key.setting);
        if (!same && key.key != storedKey) {
            return false;
        }
    }
    return true;
}

void CheckRanges(const vx::Settings& s) {
    Check(s.SampleRate >= 0 && s.SampleRate <= 12, "SampleRate in range");
    Check(s.graficMode >= 0 && s.graficMode <= 2, "graficMode in range");
    Check(s.TimerClrPeakMs >= 0 && s.KeyDebounceTimeMs >= 0 && s.KeyBufDelayTimeMs >= 0,
          "no negative time");
    Check(s.DecimalSeparator.size() <= 4, "the separator is one character");
}

vx::Settings Read(const vx::IniFile& file) {
    vx::Settings settings;
    settings.localeFormat = vx::LocaleFormat{"%d.%m.%Y", "%H:%M:%S", ",", nullptr};
    vx::ReadSettings(settings, file);
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::optional<vx::IniFile> file = vx::IniFile::FromBytes(input);
    if (!file) {
        return 0;  // unreadable: every setting reads as its default, nothing is written
    }
    const vx::Settings original = Read(*file);
    CheckRanges(original);

    // A rate other than the one read, so that the file must change.
    vx::Settings changed = original;
    changed.SampleRate = original.SampleRate == 3 ? 4 : 3;
    vx::IniFile expected = *file;
    expected.WriteInteger("Config", "SampleRate", changed.SampleRate);
    vx::WriteSettingsKeys(*file, changed, {&vx::Settings::SampleRate});
    const std::string written = file->Text();
    Check(written == expected.Text(),
          "storing a setting writes the file as read with that key set");

    const std::optional<vx::IniFile> rewritten = vx::IniFile::FromBytes(written);
    Check(rewritten.has_value(), "the written file reads");
    const vx::Settings reread = Read(*rewritten);
    Check(reread.SampleRate == changed.SampleRate, "the stored setting reads back");
    Check(SameButStored(reread, original, "SampleRate"), "storing a setting changes no other");
    return 0;
}
