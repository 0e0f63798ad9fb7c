#include "datasets/DataSetFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "base/DateTime.h"
#include "base/ProgramError.h"
#include "base/TextParse.h"

namespace vx {

namespace {

constexpr size_t kReadChunk = 64 * 1024;
// A time text shorter than hh:mm:ss gets no points.
constexpr size_t kShortestPlottedTime = 8;

// A file text in an error message, with control characters made visible.
std::string Quoted(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20) {
            c = '?';
        }
    }
    return "'" + text + "'";
}

// A text of the file that does not convert; the load adds where it stands.
class UnconvertedText : public ProgramError {
  public:
    UnconvertedText(const std::string& text, const std::string& kind)
        : ProgramError(Quoted(text) + " is not a valid " + kind), text(text) {}
    std::string text;
};

[[noreturn]] void NoIntegerValue(const std::string& text) {
    throw UnconvertedText(text, "integer value");
}

int IntegerOf(const std::string& text) {
    if (const auto value = ParseWholeNumber(text)) {
        return *value;
    }
    NoIntegerValue(text);
}

[[noreturn]] void NoFloatingPointValue(const std::string& text) {
    throw UnconvertedText(text, "floating point value");
}

// Characters of a text decoded from the file, which has one byte for each.
size_t Characters(const std::string& utf8) {
    return static_cast<size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

FileMessage StopMessage(const DataSetFileStop& stop, const std::string& fileName) {
    using Reason = DataSetFileStop::Reason;
    const std::string line = "Line " + std::to_string(stop.line) + " of the file " + fileName;
    const std::string end = "the file cannot be read further";
    switch (stop.reason) {
        case Reason::WordTooLong:
            return {line + " holds a word of 1000 or more characters: " + end, "Error"};
        case Reason::FieldTooLong:
            return {line + " holds a date or time field of 49 or more characters: " + end, "Error"};
        case Reason::StoreFull:
            return {line + ": the store holds no more than " +
                        std::to_string(DataSetStore::kDataListSize) + " data sets; " + end,
                    "Error"};
        case Reason::ReadFailed:
            break;
    }
    return {"The file " + fileName + " could not be read: " + std::strerror(stop.error), "Error"};
}

// Where a loaded data set lies on the bottom axis: at its number, or at the seconds
// since the first data set placed on the time axis in this load.
class LoadedPlace {
  public:
    explicit LoadedPlace(const DataSetLoadOptions& options) : options_(options) {}

    double X(int number, const tDataListArray& record) {
        if (IsNumberAxis(options_.graficMode)) {
            return number;
        }
        const std::string dateTime = record.date + " " + record.time;
        const auto day = ParseDateTimeText(options_.locale, dateTime);
        if (!day) {
            throw UnconvertedText(dateTime, "date and time");
        }
        const int64_t t = DateTimeToMilliseconds(*day) + IntegerOf(record.ms);
        if (!placed_) {
            placed_ = true;
            origin_ = t;
        }
        return static_cast<double>(t - origin_) / 1000.0;
    }

  private:
    const DataSetLoadOptions& options_;
    bool placed_ = false;
    int64_t origin_ = 0;
};

// The k-th data set of the file goes to store index k.
const tDataListArray& Store(TMeasData& meas, int32_t k, tDataListArray record) {
    tDataListArray& stored = meas.dataList[k] = std::move(record);
    meas.dataList.AdvanceDataIndex();
    return stored;
}

// Puts one data line into the table and the store, and its points into the chart.
// False for the line the reading stopped in: it shows what was read of it, and is not
// stored.
bool ShowDataLine(DataSetFileLine& line, bool stoppedIn, const DataSetLoadTargets& targets,
                  const DataSetLoadOptions& options, LoadedPlace& place, int32_t& stored) {
    DataSetTable& table = targets.table;
    const std::optional<int32_t> n = ParseWholeNumber(line.number);
    if (!n) {
        // The row shows the number, and nothing of the line after it.
        table.AddRow(line.number, {});
        NoIntegerValue(line.number);
    }
    if (stoppedIn) {
        table.AddRow(line.number, line.record);
        return false;
    }
    const tDataListArray& record = targets.meas != nullptr
                                       ? Store(*targets.meas, stored, std::move(line.record))
                                       : line.record;
    ++stored;
    table.ListDataSet(line.number, record);
    if (Characters(record.time) >= kShortestPlottedTime && table.HasSeries()) {
        table.AddPoints(record, place.X(*n, record), options.decimalSeparator,
                        NoFloatingPointValue);
    }
    return true;
}

void ShowDataLines(DataSetFileContent& content, const std::string& fileName,
                   const DataSetLoadTargets& targets, const DataSetLoadOptions& options) {
    LoadedPlace place(options);
    int32_t stored = 0;
    for (DataSetFileLine& line : content.lines) {
        targets.loadedDataShown = true;
        if (line.number.empty()) {
            targets.table.AddRow({}, {});
            continue;
        }
        try {
            const bool stoppedIn = content.stop && &line == &content.lines.back();
            if (!ShowDataLine(line, stoppedIn, targets, options, place, stored)) {
                return;
            }
        } catch (const UnconvertedText& error) {
            throw ProgramError(std::string(error.what()) + "\nFile: " + fileName + ", line " +
                               std::to_string(line.line) + ": " + Quoted(error.text));
        }
    }
}

}  // namespace

std::optional<FileMessage> ShowDataSetFile(DataSetFileContent content, const std::string& fileName,
                                           const DataSetLoadTargets& targets,
                                           const DataSetLoadOptions& options) {
    if (!content.known) {
        if (content.stop) {
            return StopMessage(*content.stop, fileName);
        }
        return FileMessage{
            "unknown file format\nFile: " + fileName + "; a data-set file starts with \"Number\"",
            "Error"};
    }
    if (targets.clear) {
        targets.clear();
    }
    targets.table.TakeFileCaptions(content.captions);
    // The rows reach the table in one piece, also when a line ends the load.
    targets.table.BeginBatch();
    try {
        ShowDataLines(content, fileName, targets, options);
    } catch (...) {
        targets.table.EndBatch();
        throw;
    }
    targets.table.EndBatch();
    if (content.stop) {
        return StopMessage(*content.stop, fileName);
    }
    return std::nullopt;
}

std::optional<FileMessage> LoadDataSetFile(const std::string& path,
                                           const DataSetLoadTargets& targets,
                                           const DataSetLoadOptions& options) {
    // Without blocking: opening a FIFO would wait for a writer. Only a regular file
    // is a data-set file; a FIFO or a device could feed the reader for ever.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) {
            close(fd);
        }
        return FileMessage{"File not found", "ERROR"};
    }
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    // Read as far as the reader goes: a large file that is no data-set file ends at
    // its first words.
    std::vector<char> buffer(kReadChunk);
    DataSetFileScanner in([&](int& error) -> std::string_view {
        ssize_t got = 0;
        do {
            got = read(fd, buffer.data(), buffer.size());
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            error = errno;
            return {};
        }
        return {buffer.data(), static_cast<size_t>(got)};
    });
    return ShowDataSetFile(ParseDataSetFile(in), path, targets, options);
}

}  // namespace vx
