#include "datasets/DataSetFileFormat.h"

#include "base/TextEncoding.h"
#include "measurement/DataSetStore.h"

namespace vx {

std::string FormatDataLine(int64_t count, const tDataListArray& record) {
    std::string line = std::to_string(count + 1);
    for (std::string tDataListArray::*text : kRecordTexts) {
        line += '\t';
        line += record.*text;
    }
    return line;
}

void BuildDataLines(std::vector<std::string>& lines,
                    const std::array<std::string, kTableColumns>& captions, int windowLengthMs,
                    const TMeasData* meas) {
    lines.clear();
    std::string header;
    for (const std::string& caption : captions) {
        header += caption;
        header += '\t';
    }
    header += "(" + std::to_string(windowLengthMs) + "ms)";
    lines.push_back(std::move(header));
    if (meas == nullptr) {
        return;
    }
    const std::vector<int32_t> order = meas->dataList.ChronologicalIndexes();
    lines.reserve(order.size() + 1);
    for (size_t count = 0; count < order.size(); ++count) {
        lines.push_back(FormatDataLine(static_cast<int>(count), meas->dataList[order[count]]));
    }
}

std::string EncodeDataLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += Utf8ToCp1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace vx
