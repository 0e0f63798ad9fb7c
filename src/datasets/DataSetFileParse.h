#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datasets/DataSetFileScanner.h"
#include "measurement/DataSetStore.h"

namespace vx {

// Why the reading of a data-set file ended before the file did.
struct DataSetFileStop {
    enum class Reason {
        WordTooLong,   // a word of 1000 or more characters
        FieldTooLong,  // a date or time field of 49 or more characters
        StoreFull,     // more data lines than the store holds
        ReadFailed,
    };
    Reason reason = Reason::ReadFailed;
    // The line, counted from 1, in which it happened.
    int line = 0;
    // errno of a failed read.
    int error = 0;
    bool operator==(const DataSetFileStop&) const = default;
};

// One pass of the reader over a data line: its number text and its data set, texts
// as the table and the store take them (UTF-8; the time stamp stays 0). A pass that
// met the end of the file before a number has an empty number.
struct DataSetFileLine {
    std::string number;
    tDataListArray record;
    // The line of the file, counted from 1, in which its number stands.
    int line = 0;
};

// What a data-set file holds, as the reader takes it apart.
struct DataSetFileContent {
    // Its first word is "Number": it is taken for a data-set file.
    bool known = false;
    // The captions of table columns 1 to 8 from the header, the words of each joined
    // without blanks; fewer when the reading stopped within the header.
    std::vector<std::string> captions;
    // One per pass, in file order. When the reading stopped within the data lines,
    // the last is what had been read of the line it stopped in.
    std::vector<DataSetFileLine> lines;
    std::optional<DataSetFileStop> stop;
};

// Takes a data-set file apart (bytes in Windows-1252) as far as the reader's limits
// let it: the header's captions (the window length is not used) and the data lines,
// at most as many as the store holds. Nothing is converted to a number here.
DataSetFileContent ParseDataSetFile(DataSetFileScanner& in);
DataSetFileContent ParseDataSetFile(std::string_view bytes);

}  // namespace vx
