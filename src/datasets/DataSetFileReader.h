#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/LocaleFormat.h"
#include "chart/DisplayModes.h"
#include "datasets/DataSetFileParse.h"
#include "datasets/DataSetTable.h"
#include "datasets/FileMessage.h"
#include "measurement/MeasData.h"

namespace vx {

// What a load fills: the window's own objects, which `clear` empties once the file
// has opened and is known to be a data-set file.
struct DataSetLoadTargets {
    // Rows, and points in the series that exist and whose check boxes are ticked.
    DataSetTable& table;
    // Null when there is no measurement object: the table alone is filled.
    TMeasData* meas;
    // Set by every pass over a data line, also by one that fails.
    bool& loadedDataShown;
    // Runs before anything is read into the targets; a file refused before that
    // leaves them as they were.
    std::function<void()> clear = {};
};

// The window's state that decides the chart points, taken at the start of the load
// (the window does not react to input while it reads).
struct DataSetLoadOptions {
    int graficMode = modeNumber;
    // The formats that wrote the date and time texts.
    LocaleFormat locale;
    // The process's decimal separator: the value texts are converted with it.
    std::string decimalSeparator = ".";
};

// Puts what was read of the data-set file `fileName` into the table, the store and
// the chart, the way recorded data sets go: the captions from the header, one row
// per data line plus the empty row of the final line end, the data sets at store
// indexes 0, 1, ... in the order of the rows (the numbers in the file may have gaps),
// and the points of the ticked series.
//
// nullopt: the file was read to its end. Otherwise the message to show, and the load
// ended there: "unknown file format" / "Error" (a second line names the file and
// says that a data-set file starts with "Number"), a file that could not be read, or a
// line beyond the reader's limits (a word of 1000 or more characters, a date or time
// field of 49 or more, more data lines than the store holds).
// Throws ProgramError when a number, value, date and time or ms text does not
// convert: "'TEXT' is not a valid ...", and a second line "File: NAME, line N:
// 'TEXT'". In every case what was put in before stays.
std::optional<FileMessage> ShowDataSetFile(DataSetFileContent content, const std::string& fileName,
                                           const DataSetLoadTargets& targets,
                                           const DataSetLoadOptions& options);

// Reads the data-set file at `path` (UTF-8, as the dialog returned it; the file's
// bytes are Windows-1252) and shows it as ShowDataSetFile does; "File not found" /
// "ERROR" when it cannot be opened or is anything but a regular file (which is opened
// without waiting).
std::optional<FileMessage> LoadDataSetFile(const std::string& path,
                                           const DataSetLoadTargets& targets,
                                           const DataSetLoadOptions& options);

}  // namespace vx
