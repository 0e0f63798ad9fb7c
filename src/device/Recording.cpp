#include "device/Recording.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <istream>
#include <ostream>
#include <streambuf>

namespace vx {

namespace {

constexpr std::string_view kProgramKey = "# program: ";
constexpr std::string_view kBackendKey = "# backend: ";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Into `fields`, which one parse reuses for every line.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    // By hand: find_first_of looks up every character in the set, which made this the
    // larger part of reading a long recording.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && blank(line[pos])) {
            ++pos;
        }
        const size_t start = pos;
        while (pos < line.size() && !blank(line[pos])) {
            ++pos;
        }
        if (pos > start) {
            fields.push_back(line.substr(start, pos - start));
        }
    }
}

// Milliseconds with up to three decimals, as whole microseconds.
bool ParseMillis(std::string_view text, int64_t& micros) {
    const size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view decimals =
        dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    if (whole.empty() || whole.size() > 12 || decimals.size() > 3 ||
        (dot != std::string_view::npos && decimals.empty())) {
        return false;
    }
    int64_t ms = 0;
    if (std::from_chars(whole.begin(), whole.end(), ms).ptr != whole.end() || whole[0] == '-') {
        return false;
    }
    int64_t fraction = 0;
    for (size_t i = 0; i < 3; ++i) {
        const int digit = i < decimals.size() ? HexDigit(decimals[i]) : 0;
        if (digit < 0 || digit > 9) {
            return false;
        }
        fraction = fraction * 10 + digit;
    }
    micros = ms * 1000 + fraction;
    return true;
}

bool ParsePipe(std::string_view text, Pipe& pipe) {
    for (Pipe p : {Pipe::S1, Pipe::R1, Pipe::R2}) {
        if (text == PipeName(p)) {
            pipe = p;
            return true;
        }
    }
    return false;
}

// Why a transfer line is refused, or empty when it is sound.
std::string ParseTransfer(std::string_view line, std::vector<std::string_view>& fields,
                          RecordedTransfer& transfer) {
    SplitFields(line, fields);
    if (fields.size() < 3) {
        return "a transfer needs a time, a pipe, a length and its bytes";
    }
    if (!ParseMillis(fields[0], transfer.micros)) {
        return fmt::format("bad time \"{}\" (milliseconds, up to three decimals)", fields[0]);
    }
    if (!ParsePipe(fields[1], transfer.pipe)) {
        return fmt::format("unknown pipe \"{}\" (S1, R1 or R2)", fields[1]);
    }
    size_t length = 0;
    const std::string_view lengthText = fields[2];
    if (std::from_chars(lengthText.begin(), lengthText.end(), length).ptr != lengthText.end() ||
        length > kRecordingMaxBytes) {
        return fmt::format("bad length \"{}\" (0 to {})", lengthText, kRecordingMaxBytes);
    }
    transfer.bytes.clear();
    transfer.bytes.reserve(length);
    for (size_t f = 3; f < fields.size(); ++f) {
        const std::string_view hex = fields[f];
        if (hex.size() % 2 != 0) {
            return fmt::format("bad hex \"{}\": an odd number of digits", hex);
        }
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
            if (high < 0 || low < 0) {
                return fmt::format("bad hex \"{}\"", hex.substr(i, 2));
            }
            transfer.bytes.push_back(static_cast<uint8_t>(high << 4 | low));
        }
    }
    if (transfer.bytes.size() != length) {
        return fmt::format("{} bytes where the length says {}", transfer.bytes.size(), length);
    }
    return {};
}

std::string TooLarge() {
    return fmt::format("more than the {} bytes a recording may have", kRecordingMaxFileBytes);
}

// A file descriptor as the stream that ParseRecording reads; remembers a read error.
class DescriptorInput final : public std::streambuf {
  public:
    explicit DescriptorInput(int fd) : fd_(fd) {}
    int Error() const { return error_; }

  protected:
    int_type underflow() override {
        ssize_t got = 0;
        do {
            got = read(fd_, buffer_.data(), buffer_.size());
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            error_ = got < 0 ? errno : 0;
            return traits_type::eof();
        }
        setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
        return traits_type::to_int_type(buffer_[0]);
    }

  private:
    int fd_;
    int error_ = 0;
    std::array<char, 1 << 16> buffer_{};
};

}  // namespace

std::string_view PipeName(Pipe pipe) {
    switch (pipe) {
        case Pipe::S1:
            return "S1";
        case Pipe::R1:
            return "R1";
        case Pipe::R2:
            return "R2";
    }
    return "??";
}

std::string RecordingHeader(std::string_view program, std::string_view backend) {
    return fmt::format("{}\n{}{}\n{}{}\n# time_ms pipe length bytes\n", kRecordingMagic,
                       kProgramKey, program, kBackendKey, backend);
}

std::string RecordingLine(const RecordedTransfer& t) {
    std::string hex;
    for (uint8_t b : t.bytes) {
        hex += fmt::format("{:02x}", b);
    }
    return fmt::format("{}.{:03} {} {}{}{}\n", t.micros / 1000, t.micros % 1000, PipeName(t.pipe),
                       t.bytes.size(), hex.empty() ? "" : " ", hex);
}

void WriteRecording(std::ostream& out, const Recording& recording) {
    out << RecordingHeader(recording.program, recording.backend);
    for (const RecordedTransfer& t : recording.transfers) {
        out << RecordingLine(t);
    }
}

std::variant<Recording, std::string> ParseRecording(std::istream& in) {
    Recording recording;
    size_t number = 0;
    uint64_t consumed = 0;
    int64_t last = 0;
    const auto refuse = [&](const std::string& why) {
        return fmt::format("line {}: {}", number, why);
    };
    // getline stops at the buffer's end, so a line of any length costs no more than that.
    std::vector<char> buffer(kRecordingMaxLine + 2);
    std::vector<std::string_view> fields;
    while (in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
           in.gcount() > 0) {
        ++number;
        const auto count = static_cast<size_t>(in.gcount());
        consumed += count;
        if (consumed > kRecordingMaxFileBytes) {
            return refuse(TooLarge());
        }
        // The end of the line was counted but not stored.
        std::string_view text(buffer.data(), in.good() ? count - 1 : count);
        if ((in.fail() && !in.eof()) || text.size() > kRecordingMaxLine) {
            return refuse(fmt::format("longer than {} characters", kRecordingMaxLine));
        }
        if (const size_t zero = text.find('\0'); zero != std::string_view::npos) {
            return refuse(
                fmt::format("a zero byte at character {}: a recording is text", zero + 1));
        }
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        if (number == 1 && text != kRecordingMagic) {
            return refuse(fmt::format("not a session recording: the first line must be \"{}\"",
                                      kRecordingMagic));
        }
        if (text.starts_with(kProgramKey)) {
            recording.program = text.substr(kProgramKey.size());
        } else if (text.starts_with(kBackendKey)) {
            recording.backend = text.substr(kBackendKey.size());
        }
        if (text.starts_with('#') || text.find_first_not_of(" \t") == std::string_view::npos) {
            continue;
        }
        RecordedTransfer transfer;
        if (const std::string why = ParseTransfer(text, fields, transfer); !why.empty()) {
            return refuse(why);
        }
        if (transfer.micros < last) {
            return refuse(fmt::format("time goes backwards ({:.3f} ms after {:.3f} ms)",
                                      static_cast<double>(transfer.micros) / 1000.0,
                                      static_cast<double>(last) / 1000.0));
        }
        last = transfer.micros;
        recording.transfers.push_back(std::move(transfer));
    }
    if (number == 0) {
        return "line 1: the file is empty";
    }
    if (recording.transfers.empty()) {
        return refuse("no transfers recorded");
    }
    return recording;
}

std::variant<Recording, std::string> ReadRecordingFile(const std::string& path) {
    // Without blocking: opening a FIFO would wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return fmt::format("{}: cannot be read", path);
    }
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A FIFO or a device could also feed the reader for ever.
        return fmt::format("{}: not a regular file", path);
    }
    if (static_cast<uint64_t>(st.st_size) > kRecordingMaxFileBytes) {
        return fmt::format("{}: {} bytes, {}", path, st.st_size, TooLarge());
    }
    DescriptorInput input(fd);
    std::istream stream(&input);
    auto result = ParseRecording(stream);
    if (input.Error() != 0) {
        return fmt::format("{}: cannot be read ({})", path, std::strerror(input.Error()));
    }
    if (auto* why = std::get_if<std::string>(&result)) {
        *why = path + ": " + *why;
    }
    return result;
}

}  // namespace vx
