#pragma once

#include <optional>
#include <string>

namespace vx {

// The save and open dialogs of the data-set files. Each opens with the name given
// (the one last chosen in it, or a folder at first) and returns the chosen name as
// UTF-8, or nullopt when the user cancels.
class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    virtual std::optional<std::string> AskSaveName(const std::string& lastName) = 0;
    virtual std::optional<std::string> AskOpenName(const std::string& lastName) = 0;
    // The save dialog of a file that is not a data-set file (a report, a workbook, a
    // picture of the chart). filters are Qt's name filters, ";;" between two
    // ("PDF (*.pdf);;PNG (*.png)"); a name typed without a suffix gets the chosen
    // filter's first one.
    virtual std::optional<std::string> AskExportName(const std::string& lastName,
                                                     const std::string& filters) = 0;
    // Asks whether a file that exists may be replaced: true for yes. Waits for the
    // answer; closing the question says no.
    virtual bool AskReplace(const std::string& question) = 0;
};

}  // namespace vx
