// Feeds arbitrary bytes to the data-set file reader and shows what it read in a table,
// a chart and a store. The first byte picks the display mode and the ticked series;
// the rest is the file. Properties: the store never grows beyond its size; a load that
// ends cleanly stores the data sets as read, and writing them out and reading that
// back gives the very same data sets.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "base/ProgramError.h"
#include "datasets/DataSetFileFixture.h"
#include "datasets/DataSetFileFormat.h"
#include "datasets/DataSetFileReader.h"
#include "measurement/DataSetStore.h"

namespace {

using vx::fuzz::Check;

// The data sets of the passes that found a number.
std::vector<vx::tDataListArray> DataSets(const vx::DataSetFileContent& content) {
    std::vector<vx::tDataListArray> records;
    for (const vx::DataSetFileLine& line : content.lines) {
        if (!line.number.empty()) {
            records.push_back(line.record);
        }
    }
    return records;
}

bool SameTexts(const vx::tDataListArray& a, const vx::tDataListArray& b) {
    for (std::string vx::tDataListArray::*text : vx::kRecordTexts) {
        if (a.*text != b.*text) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vx::test::MeasFixture m;
    vx::fuzz::Input input(data, size);
    if (input.Empty()) {
        return 0;
    }
    const uint8_t choice = input.Byte();
    vx::DataSetLoadOptions options;
    options.graficMode = choice % 3;
    std::array<bool, vx::kSeriesCount> shown{};
    for (int k = 0; k < vx::kSeriesCount; ++k) {
        shown[k] = (choice >> (k + 2)) & 1;
    }
    options.locale = {"%d.%m.%Y", "%H:%M:%S", ",", nullptr};
    options.decimalSeparator = (choice & 0x80) ? "," : ".";

    vx::DataSetRows rows;
    vx::ChartModel chart;
    chart.InitSeriesType(options.graficMode);
    vx::fuzz::CountingMessages messages;
    vx::DataSetTable table(rows, chart, messages, [&] { return shown; });
    bool loaded = false;
    m.meas.dataList.ClearDataIndex();
    const vx::DataSetFileContent content = vx::ParseDataSetFile(input.Rest());
    bool clean = false;
    try {
        clean = !vx::ShowDataSetFile(content, "fuzz", {table, &m.meas, loaded}, options);
    } catch (const vx::ProgramError&) {
    }
    Check(m.meas.dataList.GetDataIndex() < m.meas.dataList.GetDataListSize(),
          "store index in range");
    if (!clean) {
        return 0;
    }

    const std::vector<vx::tDataListArray> read = DataSets(content);
    Check(rows.Count() == static_cast<int>(content.lines.size()), "one row per pass");
    Check(m.meas.dataList.GetDataIndex() + 1 == static_cast<int>(read.size()),
          "every data set stored");
    for (size_t k = 0; k < read.size(); ++k) {
        Check(SameTexts(m.meas.dataList[k], read[k]), "stored as read");
    }
    std::vector<std::string> lines;
    vx::BuildDataLines(lines, vx::DataSetRows().Captions(), 100, &m.meas);
    const std::vector<vx::tDataListArray> again =
        DataSets(vx::ParseDataSetFile(vx::EncodeDataLines(lines)));
    Check(again.size() == read.size(), "as many data sets read back");
    for (size_t k = 0; k < read.size(); ++k) {
        Check(SameTexts(again[k], read[k]), "read back as written", lines[k + 1]);
    }
    return 0;
}
