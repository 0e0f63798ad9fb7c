#pragma once

#include <QCoreApplication>

#include <functional>
#include <string>

#include "app/DiscardQuestion.h"
#include "app/FileDialogs.h"
#include "base/Folders.h"
#include "base/LocaleFormat.h"
#include "base/MessageSink.h"
#include "base/Timer.h"
#include "desktop/Clipboard.h"
#include "desktop/KeyboardOutput.h"
#include "desktop/ProcessSpawn.h"
#include "desktop/ProgramLauncher.h"
#include "desktop/Spreadsheet.h"
#include "device/UsbBackend.h"
#include "report/ReportPrinting.h"
#include "settings/Settings.h"

namespace vx {

// Everything outside the window that it works with.
struct TForm1Services {
    UsbBackend& backend;
    MessageSink& messages;
    TimerFactory& timers;
    Settings& settings;
    const Folders& folders;
    KeyboardOutput& keyboard;
    ProgramLauncher& launcher;
    FileDialogs& dialogs;
    // The locale formats start-up reads.
    std::function<LocaleFormat()> localeFormat = LocaleFormatFromEnvironment;
    // Where "Clipboard + &Excel" puts the data sets, and how it starts the spreadsheet
    // program: 0 when it started, else the error number.
    Clipboard& clipboard = SystemClipboard();
    DetachedStart startDetached = SpawnDetached;
    // Asks before data sets that have not been saved are discarded.
    std::function<DiscardAnswer(const std::string& question)> askBeforeDiscard =
        AskBeforeDiscardBox;
    // Runs once the window has closed: the program ends with its window.
    std::function<void()> windowClosed = {};
    // Ends the program with an exit code, as after a data error on the stream.
    std::function<void(int code)> endProgram = [](int code) { QCoreApplication::exit(code); };
    // Where a printed report goes: the desktop's print dialog.
    PrinterChoice choosePrinter = ChoosePrinterInDialog;
};

}  // namespace vx
