#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

#include "base/ProgramError.h"
#include "settings/SettingsKeys.h"
#include "support/FixedFolders.h"
#include "support/Recorders.h"
#include "support/TempFolder.h"

namespace vx {
namespace {

using test::ReadBytes;
using test::ShownMessage;
using test::WriteBytes;

const ShownMessage kNoAppData{"Path to AppData not found", "Error", MessageIcon::None};

// What each key of section Config reads as: its default from an empty file (with the
// locale's decimal separator ","), and what a value written in the file gives.
struct KeyCase {
    std::string_view key;
    SettingsMember member;
    std::string_view byDefault;
    std::string_view written;
    std::string_view readAs;
};

const KeyCase kKeyCases[] = {
    {"SampleRate", &Settings::SampleRate, "6", "12", "12"},
    {"Resolution", &Settings::Resolution, "0", "1", "1"},
    {"useSelKeySingleShot", &Settings::useSelKeySingleShot, "0", "1", "1"},
    {"extProgramm", &Settings::extProgramm, "", "/usr/bin/gnumeric", "/usr/bin/gnumeric"},
    {"extParameter", &Settings::extParameter, "", "--value %1", "--value %1"},
    {"graficMode", &Settings::graficMode, "0", "2", "2"},
    {"showPeakUp", &Settings::showPeakUp, "1", "0", "0"},
    {"showPeakDn", &Settings::showPeakDn, "1", "0", "0"},
    {"showPeakUpFiltered", &Settings::showPeakUpFiltered, "0", "1", "1"},
    {"showPeakDnFiltered", &Settings::showPeakDnFiltered, "0", "1", "1"},
    {"showMean", &Settings::showMean, "1", "0", "0"},
    {"showMeanCompanyTolvik", &Settings::showMeanCompanyTolvik, "0", "1", "1"},
    {"ClrPeakAfterSingleShot", &Settings::ClrPeakAfterSingleShot, "0", "1", "1"},
    {"TimerClrPeakMs", &Settings::TimerClrPeakMs, "250", "500", "500"},
    {"ShowClrPeakCheckBox", &Settings::ShowClrPeakCheckBox, "0", "1", "1"},
    {"DecimalSeparator", &Settings::DecimalSeparator, ",", ";.", ";"},
    {"WriteToKeyBuffer", &Settings::WriteToKeyBuffer, "0", "1", "1"},
    {"ShowKeyBufCheckBox", &Settings::ShowKeyBufCheckBox, "0", "1", "1"},
    {"KeyDebounceTimeMs", &Settings::KeyDebounceTimeMs, "70", "0", "0"},
    {"KeyBufDelayTimeMs", &Settings::KeyBufDelayTimeMs, "10", "25", "25"},
    {"ConfirmDiscard", &Settings::ConfirmDiscard, "1", "0", "0"},
    {"KeyboardOutput", &Settings::KeyboardOutput, "auto", "portal", "portal"},
    {"PortalRestoreToken", &Settings::PortalRestoreToken, "", "3f2a-77", "3f2a-77"},
    {"UsbId", &Settings::UsbId, "", "16c0:05dc", "16c0:05dc"},
    {"LowerLimit", &Settings::LowerLimit, "", "480,5", "480,5"},
    {"UpperLimit", &Settings::UpperLimit, "", "520.25", "520.25"},
    {"RecordRuns", &Settings::RecordRuns, "0", "1", "1"},
    {"RecordFolder", &Settings::RecordFolder, "", "/srv/bench/runs", "/srv/bench/runs"},
    {"MqttBroker", &Settings::MqttBroker, "", "mqtts://lab:8883", "mqtts://lab:8883"},
    {"MqttClientId", &Settings::MqttClientId, "", "bench-3", "bench-3"},
    {"MqttUser", &Settings::MqttUser, "", "bench", "bench"},
    {"MqttPassword", &Settings::MqttPassword, "", "s3cret;=x", "s3cret;=x"},
    {"MqttPasswordFile", &Settings::MqttPasswordFile, "", "/etc/bench/mqtt", "/etc/bench/mqtt"},
    {"MqttTopic", &Settings::MqttTopic, "", "lab/bench-3", "lab/bench-3"},
    {"MqttCaFile", &Settings::MqttCaFile, "", "/etc/bench/ca.pem", "/etc/bench/ca.pem"},
    {"MqttLiveValues", &Settings::MqttLiveValues, "0", "1", "1"},
};

// A setting's value as the settings file holds it.
std::string ValueText(const Settings& settings, SettingsMember member) {
    return std::visit(
        [&](auto field) -> std::string {
            const auto& value = settings.*field;
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, bool>) {
                return value ? "1" : "0";
            } else if constexpr (std::is_same_v<Value, int32_t>) {
                return std::to_string(value);
            } else {
                return value;
            }
        },
        member);
}

class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest() {
        folders_ = test::FoldersUnder(root_.Path(), install_.string());
        WriteBytes(install_ / "418config.ini", "[Config]\nSampleRate=3\n");
        WriteBytes(install_ / "418config.lng", "[LANGUAGE1]\nLanguage=Deutsch\n");
    }

    std::string PrepareError() {
        try {
            PrepareSettingsFolder(folders_, messages_);
        } catch (const ProgramError& error) {
            return error.what();
        }
        return "no error";
    }

    Settings Load() {
        Settings settings;
        LocaleFormat format;
        format.decimalSeparator = ",";
        LoadSettings(settings, folders_, messages_, format);
        return settings;
    }

    test::TempFolder root_;
    std::filesystem::path install_ = root_.Path() / "opt/Kelvorn/SoftwareVX212";
    std::filesystem::path perUser_ = root_.Path() / "config/Kelvorn/SoftwareVX212";
    test::FixedFolders folders_;
    test::RecordingMessages messages_;
};

TEST_F(SettingsTest, FirstRunCopiesDeliveredFilesAndLaterRunsNever) {
    // The application-data folder itself need not exist yet.
    EXPECT_TRUE(PrepareSettingsFolder(folders_, messages_));
    EXPECT_EQ(ReadBytes(perUser_ / "418config.ini"), "[Config]\nSampleRate=3\n");
    EXPECT_EQ(ReadBytes(perUser_ / "418config.lng"), "[LANGUAGE1]\nLanguage=Deutsch\n");

    std::filesystem::remove(perUser_ / "418config.ini");
    std::filesystem::remove(perUser_ / "418config.lng");
    EXPECT_TRUE(PrepareSettingsFolder(folders_, messages_));
    EXPECT_FALSE(std::filesystem::exists(perUser_ / "418config.ini"));
    EXPECT_FALSE(std::filesystem::exists(perUser_ / "418config.lng"));
    EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(SettingsTest, CompanyFolderPresentStillGetsTheCopies) {
    WriteBytes(perUser_.parent_path() / "OtherProduct/418config.ini", "[Config]\nSampleRate=1\n");
    EXPECT_TRUE(PrepareSettingsFolder(folders_, messages_));
    EXPECT_EQ(ReadBytes(perUser_ / "418config.ini"), "[Config]\nSampleRate=3\n");
    EXPECT_EQ(ReadBytes(perUser_ / "418config.lng"), "[LANGUAGE1]\nLanguage=Deutsch\n");
}

TEST_F(SettingsTest, MissingDeliveredFilesAreIgnored) {
    std::filesystem::remove_all(install_);
    EXPECT_TRUE(PrepareSettingsFolder(folders_, messages_));
    EXPECT_TRUE(std::filesystem::is_directory(perUser_));
    EXPECT_TRUE(std::filesystem::is_empty(perUser_));

    folders_.programs.reset();
    std::filesystem::remove_all(perUser_);
    EXPECT_TRUE(PrepareSettingsFolder(folders_, messages_));
    EXPECT_TRUE(std::filesystem::is_directory(perUser_));
}

TEST_F(SettingsTest, NoApplicationDataFolderIsReportedAndNothingIsMade) {
    folders_.applicationData.reset();
    EXPECT_FALSE(PrepareSettingsFolder(folders_, messages_));
    EXPECT_EQ(messages_.Shown(), std::vector<ShownMessage>{kNoAppData});
    EXPECT_FALSE(std::filesystem::exists(root_.Path() / "config"));
}

TEST_F(SettingsTest, FolderThatCannotBeMadeEndsWithItsPath) {
    // A regular file where a folder should be stops even root.
    const std::filesystem::path appData = root_.Path() / "config";
    struct Case {
        std::filesystem::path file;
        std::filesystem::path folder;
    };
    const Case cases[] = {
        {appData, appData / "Kelvorn"},
        {appData / "Kelvorn", appData / "Kelvorn"},
        {appData / "Kelvorn/SoftwareVX212", appData / "Kelvorn/SoftwareVX212"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(appData);
        WriteBytes(c.file, "not a folder");
        EXPECT_EQ(PrepareError(), "Cannot create " + c.folder.string()) << c.file;
    }
    EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(SettingsTest, WorkingDirectoryDecidesWhichSettingsFileIsUsed) {
    const std::string install = install_.string();
    std::string otherCase = install;
    otherCase.replace(otherCase.find("Kelvorn"), 7, "KELVORN");
    struct Case {
        std::string workingDirectory;
        bool inWorkingDir;
    };
    const Case cases[] = {
        {install, false},
        {root_.Path() / "elsewhere", true},
        {otherCase, true},
        {install + "/", true},
    };
    WriteBytes(perUser_ / "418config.ini", "[Config]\nSampleRate=1\n");
    for (const Case& c : cases) {
        WriteBytes(std::filesystem::path(c.workingDirectory) / "418config.ini",
                   "[Config]\nSampleRate=2\n");
        folders_.workingDirectory = c.workingDirectory;
        const Settings settings = Load();
        EXPECT_EQ(settings.configInWorkingDir, c.inWorkingDir) << c.workingDirectory;
        EXPECT_EQ(settings.SampleRate, c.inWorkingDir ? 2 : 1) << c.workingDirectory;
        EXPECT_EQ(SettingsFilePath(settings, folders_, messages_),
                  c.inWorkingDir ? std::filesystem::path(c.workingDirectory) / "418config.ini"
                                 : perUser_ / "418config.ini");
    }
    EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(SettingsTest, EmptyFileGivesEveryDefault) {
    ASSERT_EQ(std::size(kKeyCases), kSettingsKeys.size());
    for (size_t i = 0; i < kSettingsKeys.size(); ++i) {
        EXPECT_EQ(kKeyCases[i].key, kSettingsKeys[i].key) << "a case for every key, in order";
    }
    WriteBytes(perUser_ / "418config.ini", "");
    const Settings s = Load();
    for (const KeyCase& c : kKeyCases) {
        EXPECT_EQ(ValueText(s, c.member), c.byDefault) << c.key;
    }
    EXPECT_FALSE(s.configInWorkingDir);
    EXPECT_EQ(s.localeFormat.decimalSeparator, ",");
}

// Without an application-data folder the settings are never read.
TEST_F(SettingsTest, SettingsNeverReadHoldTheDefaultsButTheTimingsAndTheSeparator) {
    const Settings initial;
    for (const KeyCase& c : kKeyCases) {
        const bool zero =
            c.key == "SampleRate" || c.key == "KeyDebounceTimeMs" || c.key == "KeyBufDelayTimeMs";
        const std::string_view expected =
            zero ? "0" : (c.key == "DecimalSeparator" ? "" : c.byDefault);
        EXPECT_EQ(ValueText(initial, c.member), expected) << c.key;
    }
}

TEST_F(SettingsTest, EveryKeyIsReadUnderItsOwnName) {
    std::string all = "[config]\n";
    for (const KeyCase& c : kKeyCases) {
        all.append(c.key).append("=").append(c.written).append("\n");
        // Alone in the file, the key sets its own setting and no other.
        WriteBytes(perUser_ / "418config.ini",
                   "[config]\n" + std::string(c.key) + "=" + std::string(c.written) + "\n");
        const Settings s = Load();
        for (const KeyCase& other : kKeyCases) {
            EXPECT_EQ(ValueText(s, other.member), &other == &c ? c.readAs : other.byDefault)
                << other.key << " with " << c.key << " in the file";
        }
    }
    WriteBytes(perUser_ / "418config.ini", all);
    const Settings s = Load();
    for (const KeyCase& c : kKeyCases) {
        EXPECT_EQ(ValueText(s, c.member), c.readAs) << c.key;
    }
}

// Item indexes outside their range read as the default, durations as the nearest bound.
TEST_F(SettingsTest, ValuesOutsideTheirRangeReadAsDefaultOrNearestBound) {
    struct Case {
        const char* line;
        int32_t Settings::*field;
        int32_t expected;
    };
    const Case cases[] = {
        {"SampleRate=-1", &Settings::SampleRate, 6},
        {"SampleRate=13", &Settings::SampleRate, 6},
        {"SampleRate=0", &Settings::SampleRate, 0},
        {"graficMode=3", &Settings::graficMode, 0},
        {"graficMode=-1", &Settings::graficMode, 0},
        {"graficMode=1", &Settings::graficMode, 1},
        {"Resolution=-2147483648", &Settings::Resolution, -2147483647 - 1},
        {"TimerClrPeakMs=-5", &Settings::TimerClrPeakMs, 0},
        {"TimerClrPeakMs=60001", &Settings::TimerClrPeakMs, 60000},
        {"TimerClrPeakMs=60000", &Settings::TimerClrPeakMs, 60000},
        {"KeyDebounceTimeMs=-1", &Settings::KeyDebounceTimeMs, 0},
        {"KeyDebounceTimeMs=15000", &Settings::KeyDebounceTimeMs, 10000},
        {"KeyDebounceTimeMs=2147483647", &Settings::KeyDebounceTimeMs, 10000},
        {"KeyDebounceTimeMs=10000", &Settings::KeyDebounceTimeMs, 10000},
        {"KeyBufDelayTimeMs=-2147483648", &Settings::KeyBufDelayTimeMs, 0},
        {"KeyBufDelayTimeMs=60000", &Settings::KeyBufDelayTimeMs, 1000},
        {"KeyBufDelayTimeMs=1000", &Settings::KeyBufDelayTimeMs, 1000},
        {"KeyBufDelayTimeMs=0", &Settings::KeyBufDelayTimeMs, 0},
        // Not a whole number of 32 bits: the default, whatever the range.
        {"KeyDebounceTimeMs=99999999999", &Settings::KeyDebounceTimeMs, 70},
        {"KeyBufDelayTimeMs=1.5", &Settings::KeyBufDelayTimeMs, 10},
    };
    for (const Case& c : cases) {
        WriteBytes(perUser_ / "418config.ini", std::string("[Config]\n") + c.line + "\n");
        EXPECT_EQ(Load().*c.field, c.expected) << c.line;
    }
}

TEST_F(SettingsTest, DecimalSeparatorKeepsOneWholeCharacter) {
    struct Case {
        const char* file;
        const char* expected;
    };
    const Case cases[] = {
        {"[Config]\nDecimalSeparator=.\n", "."},
        {"[Config]\nDecimalSeparator=\n", ""},
        {"[Config]\nDecimalSeparator=\xD9\xAB\xD9\xAB\n", "\xD9\xAB"},  // Arabic separator
        {"[Config]\n", ","},                                            // the locale's
    };
    for (const Case& c : cases) {
        WriteBytes(perUser_ / "418config.ini", c.file);
        EXPECT_EQ(Load().DecimalSeparator, c.expected) << c.file;
    }
}

TEST_F(SettingsTest, WriterStoresItsKeyInTheFileInUse) {
    WriteBytes(perUser_ / "418config.ini", "[Config]\nSampleRate=3\n");
    Settings settings = Load();
    settings.graficMode = 2;

    EXPECT_TRUE(WriteSettings(settings, folders_, messages_, {&Settings::graficMode}));
    EXPECT_EQ(ReadBytes(perUser_ / "418config.ini"), "[Config]\nSampleRate=3\ngraficMode=2\n\n");

    const std::filesystem::path workingDirectory = root_.Path() / "elsewhere";
    std::filesystem::create_directories(workingDirectory);
    folders_.workingDirectory = workingDirectory.string();
    settings = Load();
    settings.graficMode = 2;
    EXPECT_TRUE(WriteSettings(settings, folders_, messages_, {&Settings::graficMode}));
    EXPECT_EQ(ReadBytes(workingDirectory / "418config.ini"), "[Config]\ngraficMode=2\n\n");
    EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(SettingsTest, EverySettingWrittenReadsBack) {
    std::string all = "[Config]\n";
    for (const KeyCase& c : kKeyCases) {
        all.append(c.key).append("=").append(c.written).append("\n");
    }
    WriteBytes(perUser_ / "418config.ini", all);
    const Settings written = Load();

    std::filesystem::remove(perUser_ / "418config.ini");
    for (const KeyCase& c : kKeyCases) {
        EXPECT_TRUE(WriteSettings(written, folders_, messages_, {c.member})) << c.key;
    }
    const Settings s = Load();
    for (const KeyCase& c : kKeyCases) {
        EXPECT_EQ(ValueText(s, c.member), c.readAs) << c.key;
    }
    // Two at once, in one write.
    Settings both = s;
    both.WriteToKeyBuffer = false;
    both.useSelKeySingleShot = false;
    EXPECT_TRUE(WriteSettings(both, folders_, messages_,
                              {&Settings::WriteToKeyBuffer, &Settings::useSelKeySingleShot}));
    const Settings reread = Load();
    EXPECT_FALSE(reread.WriteToKeyBuffer);
    EXPECT_FALSE(reread.useSelKeySingleShot);
}

TEST_F(SettingsTest, WriterWithoutApplicationDataFolderWritesNothing) {
    Settings settings;
    folders_.applicationData.reset();
    EXPECT_FALSE(WriteSettings(settings, folders_, messages_, {&Settings::showMean}));
    EXPECT_FALSE(std::filesystem::exists(root_.Path() / "config"));
    EXPECT_EQ(messages_.Shown(), std::vector<ShownMessage>{kNoAppData});
}

TEST_F(SettingsTest, WriterRefusesAFileItCannotReadAndAMemberWithoutAKey) {
    const std::filesystem::path path = perUser_ / "418config.ini";
    std::filesystem::create_directories(path);
    Settings settings;
    settings.showMean = false;
    EXPECT_THROW(WriteSettings(settings, folders_, messages_, {&Settings::showMean}), ProgramError);
    EXPECT_TRUE(std::filesystem::is_directory(path));

    std::filesystem::remove(path);
    EXPECT_THROW(
        WriteSettings(settings, folders_, messages_, {&Settings::showMean, &Settings::startupDone}),
        std::logic_error);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace vx
