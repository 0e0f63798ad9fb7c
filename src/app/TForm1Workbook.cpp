// The listed data sets as an Excel workbook, with the instrument's identity.
#include <QLabel>

#include "app/TForm1.h"
#include "base/DateTime.h"
#include "base/TextParse.h"
#include "workbook/WorkbookWriter.h"

namespace vx {

namespace {

std::string TextOf(const QLabel* label) {
    return label->text().toStdString();
}

// A caption such as "Firmware:" without its colon, as a label of its own.
std::string CaptionOf(const QLabel* label) {
    std::string caption = label->text().trimmed().toStdString();
    while (!caption.empty() && (caption.back() == ':' || caption.back() == ' ')) {
        caption.pop_back();
    }
    return caption;
}

// The unit of the value column's caption ("[Value] = N", or "[Value]=N" after a load):
// the unit of a loaded file when no instrument has given one.
std::string UnitOfCaption(const std::string& caption) {
    const size_t equals = caption.find('=');
    return equals == std::string::npos ? std::string()
                                       : std::string(Trim(caption.substr(equals + 1)));
}

}  // namespace

void TForm1::ExportWorkbookClick() {
    const std::optional<std::string> path =
        AskExportName(lastWorkbookName_, Translated("Excel workbook (*.xlsx)"));
    if (!path) {
        return;
    }
    WorkbookContent content;
    content.captions = tableRows_.Captions();
    for (int i = 0; i < tableRows_.Count(); ++i) {
        if (!tableRows_.Row(i)[0].empty()) {  // not the blank row after a run or a load
            content.rows.push_back(tableRows_.Row(i));
        }
    }
    content.decimalSeparator = std::string(ProcessDecimalSeparator());
    content.locale = store_.values.localeFormat;
    content.dataSheetName = Translated("Data sets");
    content.identitySheetName = Translated("Instrument");
    std::string unit = link_.Protocol().Parameters().unitText;
    if (unit.empty()) {
        unit = UnitOfCaption(content.captions[4]);
    }
    const double now = NowAsDateTime();
    content.identity = {
        {CaptionOf(Label2), TextOf(Label1)},
        {CaptionOf(Label9), TextOf(SerialDev)},
        {CaptionOf(Label11), TextOf(SerialSens)},
        {CaptionOf(Label4), TextOf(NomVal)},
        {Translated("Unit"), unit},
        {Translated("Sample rate"), ComboBoxSampleRate->currentText().trimmed().toStdString()},
        {Translated("Date of export"),
         FormatDateText(content.locale, now) + " " + FormatTimeText(content.locale, now)},
    };
    if (const std::optional<std::string> failure = WriteWorkbook(content, *path)) {
        services_.messages.Show(*failure, "ERROR");
    }
}

}  // namespace vx
