#pragma once

#include "app/FileDialogs.h"

namespace vx {

// Qt's file dialogs without a filter or default extension. The save dialog leaves
// the question about an existing file to the window, which asks it in the user's
// language.
class QtFileDialogs final : public FileDialogs {
  public:
    std::optional<std::string> AskSaveName(const std::string& lastName) override;
    std::optional<std::string> AskOpenName(const std::string& lastName) override;
    std::optional<std::string> AskExportName(const std::string& lastName,
                                             const std::string& filters) override;
    bool AskReplace(const std::string& question) override;
};

}  // namespace vx
