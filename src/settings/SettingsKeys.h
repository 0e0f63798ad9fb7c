#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

#include "base/IniFile.h"
#include "settings/Settings.h"

namespace vx {

// What a whole number outside a setting's range reads as: the default for an item
// index, where a bound would pick an item nobody chose; the nearest bound for a
// duration, where "too long" means "as long as allowed".
enum class OutOfRange { Default, NearestBound };

// A whole number within lowest..highest.
struct IntegerSetting {
    int32_t Settings::*member;
    int32_t defaultValue;
    int32_t lowest = std::numeric_limits<int32_t>::min();
    int32_t highest = std::numeric_limits<int32_t>::max();
    OutOfRange outside = OutOfRange::Default;
};

// Written as "1" or "0"; any whole number other than 0 reads as true.
struct FlagSetting {
    bool Settings::*member;
    bool defaultValue;
};

struct TextSetting {
    std::string Settings::*member;
    std::string_view defaultValue;
};

// One whole UTF-8 character, the first of the value; by default the first of the
// locale's decimal separator. An empty value gives an empty text.
struct SeparatorSetting {
    std::string Settings::*member;
};

// One key of section Config and the member of Settings that holds its value.
struct SettingsKey {
    std::string_view key;
    std::variant<IntegerSetting, FlagSetting, TextSetting, SeparatorSetting> setting;
};

// The thirteen measuring periods of the sample-rate list and the three chart modes.
inline constexpr int32_t kLastSampleRate = 12;
inline constexpr int32_t kLastGraficMode = 2;
// The longest sensible value of each timing: a minute before the peaks clear, ten
// seconds between two key presses, a pause of a second between typed characters.
// Larger values would disable the key for days or freeze the typing.
inline constexpr int32_t kLongestClrPeakDelayMs = 60000;
inline constexpr int32_t kLongestKeyDebounceMs = 10000;
inline constexpr int32_t kLongestTypingPauseMs = 1000;

// Every key of section Config that the settings load reads, in the order read, with
// its default and range (Lang is the language list's, read on its own). Values outside
// a range would select nothing, or stall the program for a negative time.
// README.md's settings reference describes each key; a test keeps the two in step.
inline constexpr std::array kSettingsKeys = {
    SettingsKey{"SampleRate", IntegerSetting{&Settings::SampleRate, 6, 0, kLastSampleRate}},
    SettingsKey{"Resolution", IntegerSetting{&Settings::Resolution, 0}},
    SettingsKey{"useSelKeySingleShot", FlagSetting{&Settings::useSelKeySingleShot, false}},
    SettingsKey{"extProgramm", TextSetting{&Settings::extProgramm, ""}},
    SettingsKey{"extParameter", TextSetting{&Settings::extParameter, ""}},
    SettingsKey{"graficMode", IntegerSetting{&Settings::graficMode, 0, 0, kLastGraficMode}},
    SettingsKey{"showPeakUp", FlagSetting{&Settings::showPeakUp, true}},
    SettingsKey{"showPeakDn", FlagSetting{&Settings::showPeakDn, true}},
    SettingsKey{"showPeakUpFiltered", FlagSetting{&Settings::showPeakUpFiltered, false}},
    SettingsKey{"showPeakDnFiltered", FlagSetting{&Settings::showPeakDnFiltered, false}},
    SettingsKey{"showMean", FlagSetting{&Settings::showMean, true}},
    SettingsKey{"showMeanCompanyTolvik", FlagSetting{&Settings::showMeanCompanyTolvik, false}},
    SettingsKey{"ClrPeakAfterSingleShot", FlagSetting{&Settings::ClrPeakAfterSingleShot, false}},
    SettingsKey{"TimerClrPeakMs", IntegerSetting{&Settings::TimerClrPeakMs, 250, 0,
                                                 kLongestClrPeakDelayMs, OutOfRange::NearestBound}},
    SettingsKey{"ShowClrPeakCheckBox", FlagSetting{&Settings::ShowClrPeakCheckBox, false}},
    SettingsKey{"DecimalSeparator", SeparatorSetting{&Settings::DecimalSeparator}},
    SettingsKey{"WriteToKeyBuffer", FlagSetting{&Settings::WriteToKeyBuffer, false}},
    SettingsKey{"ShowKeyBufCheckBox", FlagSetting{&Settings::ShowKeyBufCheckBox, false}},
    SettingsKey{"KeyDebounceTimeMs",
                IntegerSetting{&Settings::KeyDebounceTimeMs, 70, 0, kLongestKeyDebounceMs,
                               OutOfRange::NearestBound}},
    SettingsKey{"KeyBufDelayTimeMs",
                IntegerSetting{&Settings::KeyBufDelayTimeMs, 10, 0, kLongestTypingPauseMs,
                               OutOfRange::NearestBound}},
    SettingsKey{"ConfirmDiscard", FlagSetting{&Settings::ConfirmDiscard, true}},
    SettingsKey{"KeyboardOutput", TextSetting{&Settings::KeyboardOutput, "auto"}},
    SettingsKey{"PortalRestoreToken", TextSetting{&Settings::PortalRestoreToken, ""}},
    SettingsKey{"UsbId", TextSetting{&Settings::UsbId, ""}},
    SettingsKey{"LowerLimit", TextSetting{&Settings::LowerLimit, ""}},
    SettingsKey{"UpperLimit", TextSetting{&Settings::UpperLimit, ""}},
    SettingsKey{"RecordRuns", FlagSetting{&Settings::RecordRuns, false}},
    SettingsKey{"RecordFolder", TextSetting{&Settings::RecordFolder, ""}},
    SettingsKey{"MqttBroker", TextSetting{&Settings::MqttBroker, ""}},
    SettingsKey{"MqttClientId", TextSetting{&Settings::MqttClientId, ""}},
    SettingsKey{"MqttUser", TextSetting{&Settings::MqttUser, ""}},
    SettingsKey{"MqttPassword", TextSetting{&Settings::MqttPassword, ""}},
    SettingsKey{"MqttPasswordFile", TextSetting{&Settings::MqttPasswordFile, ""}},
    SettingsKey{"MqttTopic", TextSetting{&Settings::MqttTopic, ""}},
    SettingsKey{"MqttCaFile", TextSetting{&Settings::MqttCaFile, ""}},
    SettingsKey{"MqttLiveValues", FlagSetting{&Settings::MqttLiveValues, false}},
};

// Reads every key of the table from section Config of file, each with its default;
// settings.localeFormat gives the decimal separator's.
void ReadSettings(Settings& settings, const IniFile& file);

// Writes the members' values, as they are in memory, under their keys in section
// Config of file. Throws std::logic_error for a member that no key holds.
void WriteSettingsKeys(IniFile& file, const Settings& settings,
                       std::initializer_list<SettingsMember> members);

}  // namespace vx
