// zemlometer-check: opens the instrument, runs its start-up sequence, prints its
// identity and calibration and statistics of its stream. A technician runs it to
// check the connection; with --record it also writes a recording of the session for
// a bug report, which --replay (here and in the demo window) plays again.

#include <fmt/core.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <thread>

#include "base/ManualTimer.h"
#include "base/PostedWork.h"
#include "device/InstrumentWatch.h"
#include "device/LibusbBackend.h"
#include "device/Recording.h"
#include "device/RecordingWriter.h"
#include "device/ReplayBackend.h"
#include "device/SessionRecorder.h"
#include "device/SimulatedInstrument.h"
#include "device/UsbBusAccess.h"
#include "measurement/DeviceLink.h"

namespace {

using namespace std::chrono_literals;

// Exit codes, as the usage text lists them.
constexpr int kExitOk = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNotOpened = 3;
constexpr int kExitNoAnswer = 4;
constexpr int kExitRecordingNotWritten = 5;

// In the form help2man reads: the manual page is made from this text at build time.
constexpr std::string_view kUsage =
    "Usage: zemlometer-check [OPTION]...\n"
    "Checks the connection to the Zemlometer 418 USB instrument: runs its start-up\n"
    "sequence, prints its identity and calibration, and counts its measuring stream.\n"
    "The instrument is recognised by the interface GUID in its Microsoft OS 2.0\n"
    "descriptors; when none is found, every USB device looked at is listed with the\n"
    "reason it was not taken.\n"
    "\n"
    "Options:\n"
    "  --simulated          use the built-in simulated instrument\n"
    "  --replay FILE        play a recorded session instead of an instrument\n"
    "  --usb-id VVVV:PPPP   also take the device with this vendor:product id (hex),\n"
    "                       for an instrument without OS 2.0 descriptors\n"
    "  --record FILE        write every transfer of the session into FILE, a text file\n"
    "                       to attach to a bug report; when no transfer took place, an\n"
    "                       existing FILE stays as it was\n"
    "  --seconds N          seconds of the stream to count and record (default 1,\n"
    "                       with --record 10)\n"
    "  --wait SECONDS       when no instrument is found, wait up to SECONDS (1 to\n"
    "                       86400) for one to be plugged in: on the system's hot-plug\n"
    "                       events, else looking every two seconds (none: exit status 1)\n"
    "  --plug-in-after SECONDS  with --simulated: the simulated instrument is plugged\n"
    "                       in only SECONDS after the start, to try --wait\n"
    "  --help               print this text and end\n"
    "  --version            print the version and end\n"
    "--simulated, --replay and --usb-id exclude each other.\n"
    "\n"
    "Exit status:\n"
    "  0  the instrument answered every start-up query and sent its stream\n"
    "  1  no instrument found, or the USB devices cannot be looked at\n"
    "  2  wrong command line, or a recording to replay that cannot be read\n"
    "  3  the instrument was found but could not be opened\n"
    "  4  it did not answer every start-up query within 10 s, or sent no stream\n"
    "  5  the recording could not be written, or not completely\n";

class ConsoleMessages final : public vx::MessageSink {
  public:
    void Show(const std::string& text, const std::string& caption, vx::MessageIcon,
              std::function<void()>) override {
        fmt::print(stderr, "[{}] {}\n", caption, text);
    }
};

class ConsoleEvents final : public vx::LinkEvents {
  public:
    void FirmwareTextReceived(const std::string& text) override {
        fmt::print("Firmware:        {}\n", text);
    }
    void DeviceErrorTextReceived(const std::string& text) override {
        fmt::print("Device status:   {}\n", text.empty() ? "(no error)" : text);
    }
    void DataErrorOccurred(const vx::DataErrorNotice& notice) override {
        fmt::print(stderr, "[{}] {}\n", notice.caption, notice.text);
    }
    void InstrumentUnplugged() override { fmt::print(stderr, "The instrument was unplugged.\n"); }
};

// Remembers how the last open went, for the diagnosis.
class OpenWatch final : public vx::UsbBackend {
  public:
    explicit OpenWatch(vx::UsbBackend& device) : device_(device) {}
    vx::OpenOutcome Open() override { return outcome_ = device_.Open(); }
    vx::TransferResult Transfer(vx::Pipe pipe, std::span<uint8_t> buffer,
                                std::chrono::milliseconds timeout) override {
        return device_.Transfer(pipe, buffer, timeout);
    }
    void CancelTransfers() override { device_.CancelTransfers(); }
    void Close() override { device_.Close(); }
    std::vector<std::string> InstrumentLookalikes() override {
        return device_.InstrumentLookalikes();
    }
    std::unique_ptr<vx::ArrivalNotices> NotifyArrivals(
        const std::function<void()>& deviceArrived) override {
        return device_.NotifyArrivals(deviceArrived);
    }
    vx::OpenOutcome Outcome() const { return outcome_; }

  private:
    vx::UsbBackend& device_;
    vx::OpenOutcome outcome_ = vx::OpenOutcome::NotFound;
};

struct Options {
    bool simulated = false;
    std::optional<std::string> replay;
    std::optional<vx::UsbId> usbId;
    std::optional<std::string> record;
    std::optional<int> seconds;
    std::optional<int> wait;
    std::optional<int> plugInAfter;
};

// A whole number of seconds from 1 to a day, or nothing.
std::optional<int> Seconds(const char* text) {
    int seconds = 0;
    const char* end = text + std::strlen(text);
    if (std::from_chars(text, end, seconds).ptr != end || seconds < 1 || seconds > 24 * 3600) {
        return std::nullopt;
    }
    return seconds;
}

// Takes the value of an option that has one checked: a number of seconds, an id.
// False when arg is no such option or its value is wrong.
bool TakeValue(Options& options, std::string_view arg, const char* value) {
    if (arg == "--seconds") {
        return (options.seconds = Seconds(value)).has_value();
    }
    if (arg == "--wait") {
        return (options.wait = Seconds(value)).has_value();
    }
    if (arg == "--plug-in-after") {
        return (options.plugInAfter = Seconds(value)).has_value();
    }
    if (arg == "--usb-id") {
        return (options.usbId = vx::ParseUsbId(value)).has_value();
    }
    return false;
}

// The options, or the exit code when the program is to end at once.
std::variant<Options, int> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help" || arg == "-h") {
            fmt::print("{}", kUsage);
            return kExitOk;
        } else if (arg == "--version") {
            fmt::print("zemlometer-check (Software VX 212) {}\n", VX_VERSION_TEXT);
            return kExitOk;
        } else if (arg == "--simulated") {
            options.simulated = true;
        } else if (arg == "--replay" && value != nullptr) {
            options.replay = argv[++i];
        } else if (arg == "--record" && value != nullptr) {
            options.record = argv[++i];
        } else if (value != nullptr && TakeValue(options, arg, value)) {
            ++i;
        } else {
            fmt::print(stderr, "zemlometer-check: wrong argument \"{}\"\n{}", arg, kUsage);
            return kExitUsage;
        }
    }
    if (options.simulated + options.replay.has_value() + options.usbId.has_value() > 1) {
        fmt::print(stderr,
                   "zemlometer-check: --simulated, --replay and --usb-id exclude each other\n{}",
                   kUsage);
        return kExitUsage;
    }
    if (options.plugInAfter && !options.simulated) {
        fmt::print(stderr, "zemlometer-check: --plug-in-after needs --simulated\n{}", kUsage);
        return kExitUsage;
    }
    return options;
}

// Waits until a device that looks like the instrument appears, at most until the
// deadline; chore runs at every pass. True when one appeared.
bool WaitForArrival(vx::UsbBackend& device, std::chrono::steady_clock::time_point deadline,
                    const std::function<void()>& chore) {
    vx::PostedWork posted;
    vx::ManualTimerFactory timers;
    vx::InstrumentWatch watch(device, timers, posted.Poster());
    bool arrived = false;
    watch.Start([&] { arrived = true; });
    auto nextLook = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(vx::InstrumentWatch::kLookIntervalMs);
    while (!arrived && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
        chore();
        posted.RunPosted();
        if (std::chrono::steady_clock::now() >= nextLook) {
            timers.Tick();  // the look of the watch without hot-plug events
            nextLook += std::chrono::milliseconds(vx::InstrumentWatch::kLookIntervalMs);
        }
    }
    return arrived;
}

void PrintParameters(const vx::DeviceParameters& p) {
    fmt::print("Device serial:   {}\n", p.serialDevice);
    fmt::print("Sensor serial:   {}\n", p.serialSensor);
    fmt::print("Nominal value:   {} {}\n", p.nominalValue, p.unitText);
    fmt::print("Calibration:     scale {}  offset {}\n", p.calibScale, p.calibOffset);
    fmt::print("Parameters:      #Z62 {}  #Z63 {}\n", p.deviceParam62, p.deviceParam63);
    fmt::print("Linearisation:   {} points\n", p.linCount);
    for (int k = 0; k < 5; ++k) {
        fmt::print("  point {}:  in {:>10}  out {:>10}\n", k + 1, p.linTable[6 + k],
                   p.linTable[1 + k]);
    }
}

// One line: what went wrong when the device could not be opened, and what to do.
std::string OpenDiagnosis(vx::OpenOutcome outcome) {
    switch (outcome) {
        case vx::OpenOutcome::AccessDenied:
            return "The instrument was found, but this user may not open it: install the udev rule "
                   "(60-softwarevx212.rules into /etc/udev/rules.d), then unplug the instrument "
                   "and plug it in again.";
        case vx::OpenOutcome::InUse:
            return "The instrument was found, but another program holds it: close that program "
                   "(softwarevx212?), or unplug the instrument and plug it in again.";
        case vx::OpenOutcome::SetupFailed:
            return "The instrument was found, but it could not be set up: unplug it and plug it in "
                   "again; if that does not help, send the list above with your report.";
        case vx::OpenOutcome::ListRefused:
            return "The USB devices could not be listed: check that /dev/bus/usb exists and can be "
                   "read.";
        case vx::OpenOutcome::NotFound:
        case vx::OpenOutcome::Opened:
            break;
    }
    return "Device not found: plug the instrument in; if it is, install the udev rule "
           "(60-softwarevx212.rules into /etc/udev/rules.d) and plug it in again.";
}

struct StreamCount {
    int64_t samples = 0;
    int minRaw = INT16_MAX, maxRaw = INT16_MIN;
    std::set<char> statuses;
};

// Runs every 10 ms while the session goes on.
using Chore = std::function<void()>;

StreamCount CountStream(vx::TMeasData& meas, std::chrono::seconds duration, const Chore& chore) {
    StreamCount count;
    vx::MeasSample sample;
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(10ms);
        chore();
        while (meas.ring.Pop(sample)) {
            ++count.samples;
            count.minRaw = std::min<int>(count.minRaw, sample.raw);
            count.maxRaw = std::max<int>(count.maxRaw, sample.raw);
            count.statuses.insert(static_cast<char>(sample.status));
        }
    }
    return count;
}

// Runs the session on an opened link; the exit code.
// The main thread plays the user-interface thread: between its start-up ticks it runs
// what the command thread posted.
int RunSession(vx::DeviceLink& link, vx::PostedWork& posted, vx::ManualTimerFactory& timers,
               std::chrono::seconds streamTime, const Chore& chore) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    vx::TMeasData& meas = *link.MeasData();
    while (!meas.initDone) {
        if (std::chrono::steady_clock::now() > deadline) {
            posted.RunPosted();  // what did arrive is still printed
            fmt::print(stderr, "The instrument did not answer every start-up query in 10 s.\n");
            return kExitNoAnswer;
        }
        std::this_thread::sleep_for(10ms);
        posted.RunPosted();
        timers.Tick();
        chore();
    }
    PrintParameters(link.Protocol().Parameters());

    // What came during the start-up is not counted.
    vx::MeasSample sample;
    while (meas.ring.Pop(sample)) {
    }
    const StreamCount count = CountStream(meas, streamTime, chore);
    fmt::print("Stream, {} s:     {} samples in about {} packets, {} short packets\n",
               streamTime.count(), count.samples, (count.samples + 9) / 10,
               meas.shortPackets.load());
    fmt::print("Raw values:      min {}  max {}\n", count.samples ? count.minRaw : 0,
               count.samples ? count.maxRaw : 0);
    fmt::print("Status bytes:    {}\n", fmt::join(count.statuses, " "));
    if (count.samples == 0) {
        fmt::print(stderr, "The instrument sent no measuring stream.\n");
        return kExitNoAnswer;
    }
    return kExitOk;
}

void ReportNothingRecorded(const std::string& path) {
    fmt::print(stderr,
               "zemlometer-check: nothing was recorded (no transfer took place): {} was left as "
               "it was\n",
               path);
}

// Once the link has stopped: the exit code after the recording, given the session's.
// A session that went wrong is recorded too, as that is when it is needed most; one
// without a single transfer leaves an earlier file as it was and keeps its code.
int FinishRecording(vx::RecordingWriter& file, vx::SessionRecorder& recorder,
                    const std::string& path, int code) {
    switch (file.Finish(recorder)) {
        case vx::RecordingWriter::Outcome::Written:
            fmt::print("Recording:       {} transfers written to {}\n", file.Transfers(), path);
            if (recorder.Lost() > 0) {
                fmt::print(stderr,
                           "zemlometer-check: {} transfers were lost: the recording fell behind\n",
                           recorder.Lost());
                return code == kExitOk ? kExitRecordingNotWritten : code;
            }
            return code;
        case vx::RecordingWriter::Outcome::NothingRecorded:
            ReportNothingRecorded(path);
            return code;
        case vx::RecordingWriter::Outcome::Failed:
            break;
    }
    fmt::print(stderr, "zemlometer-check: the recording could not be written to {}: {}\n", path,
               file.Failure().value_or(""));
    return code == kExitOk ? kExitRecordingNotWritten : code;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = ParseOptions(argc, argv);
    if (const int* code = std::get_if<int>(&parsed)) {
        return *code;
    }
    const Options& options = *std::get_if<Options>(&parsed);
    // Beyond the file-size limit the recording's write fails and says so instead of
    // ending the check with the session unreported.
    std::signal(SIGXFSZ, SIG_IGN);

    std::unique_ptr<vx::UsbBackend> device;
    std::string backendName;
    vx::LibusbBackend* usb = nullptr;
    const auto start = std::chrono::steady_clock::now();
    std::function<void()> plugIn = [] {};
    if (options.simulated) {
        auto simulated = std::make_unique<vx::SimulatedInstrument>();
        if (options.plugInAfter) {
            simulated->SetAbsent(true);
            plugIn = [instrument = simulated.get(),
                      at = start + std::chrono::seconds(*options.plugInAfter)]() mutable {
                if (instrument != nullptr && std::chrono::steady_clock::now() >= at) {
                    instrument->PlugIn();
                    instrument = nullptr;
                }
            };
        }
        device = std::move(simulated);
        backendName = "simulated";
    } else if (options.replay) {
        auto recording = vx::ReadRecordingFile(*options.replay);
        if (const auto* why = std::get_if<std::string>(&recording)) {
            fmt::print(stderr, "zemlometer-check: {}\n", *why);
            return kExitUsage;
        }
        device =
            std::make_unique<vx::ReplayBackend>(std::move(*std::get_if<vx::Recording>(&recording)));
        backendName = "replay of " + *options.replay;
    } else {
        if (const auto problem = vx::UsbBusProblem()) {
            fmt::print(stderr, "zemlometer-check: {}\n", *problem);
            if (options.record) {
                ReportNothingRecorded(*options.record);
            }
            return kExitNotFound;
        }
        auto libusb = std::make_unique<vx::LibusbBackend>(options.usbId);
        usb = libusb.get();
        device = std::move(libusb);
        backendName = "libusb";
    }
    // Begun at once, so that a file that cannot be written is known before the session.
    std::optional<vx::RecordingWriter> recordFile;
    if (options.record) {
        recordFile.emplace(*options.record, std::string("zemlometer-check ") + VX_VERSION_TEXT);
        if (recordFile->Failure()) {
            fmt::print(stderr, "zemlometer-check: the recording cannot be written to {}: {}\n",
                       *options.record, *recordFile->Failure());
            return kExitRecordingNotWritten;
        }
    }
    vx::SessionRecorder recorder(*device);
    OpenWatch watch(options.record ? static_cast<vx::UsbBackend&>(recorder) : *device);
    ConsoleMessages messages;
    ConsoleEvents events;
    vx::PostedWork posted;
    vx::ManualTimerFactory timers;
    vx::DeviceLink link(watch, messages, events, posted.Poster(), timers);

    int code = kExitOk;
    bool started = link.Start(1);
    if (!started && options.wait && watch.Outcome() == vx::OpenOutcome::NotFound) {
        const auto deadline = start + std::chrono::seconds(*options.wait);
        fmt::print(stderr, "No instrument found: waiting up to {} s for one to be plugged in.\n",
                   *options.wait);
        while (!started && WaitForArrival(watch, deadline, plugIn)) {
            started = link.Start(1);
        }
    }
    if (started) {
        if (usb != nullptr && !usb->LastScan().empty()) {
            backendName += ", " + usb->LastScan().back();
        }
        if (recordFile) {
            recordFile->SetBackend(backendName);
        }
        const auto streamTime =
            std::chrono::seconds(options.seconds.value_or(options.record ? 10 : 1));
        code = RunSession(link, posted, timers, streamTime, [&] {
            if (recordFile) {
                recordFile->Drain(recorder);
            }
        });
        link.Shutdown();
    } else {
        if (usb != nullptr) {
            fmt::print(stderr, "USB devices looked at: {}\n", usb->LastScan().size());
            for (const std::string& line : usb->LastScan()) {
                fmt::print(stderr, "  {}\n", line);
            }
        }
        fmt::print(stderr, "{}\n", OpenDiagnosis(watch.Outcome()));
        code = watch.Outcome() == vx::OpenOutcome::NotFound ||
                       watch.Outcome() == vx::OpenOutcome::ListRefused
                   ? kExitNotFound
                   : kExitNotOpened;
    }
    return recordFile ? FinishRecording(*recordFile, recorder, *options.record, code) : code;
}
