// Judging the data sets against the tolerance limits of the mean value: the commands
// (table menu, panel, shortcuts), the limits dialog, the live mean's verdict, the marks
// of rows outside and the statistics of the listed data sets.
#include <QMenu>
#include <QShortcut>

#include "app/JudgingPanel.h"
#include "app/LimitsDialog.h"
#include "app/TForm1.h"
#include "datasets/DataSetTableModel.h"
#include "measurement/ValueText.h"

namespace vx {
namespace {

// Room kept free around the live mean's verdict.
constexpr int kVerdictGap = 6;
constexpr int kVerdictPixels = 11;
constexpr int kSmallestVerdictPixels = 7;

const QColor kWithinColour(0, 122, 0);
const QColor kOutsideColour(192, 0, 0);
const QColor kOutsideRowColour(255, 214, 214);

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

void TForm1::CreateJudging() {
    const auto command = [this](const QKeySequence& shortcut, auto handler) {
        auto* action = new QAction(this);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    limitsAction = command(Qt::CTRL | Qt::Key_L, [this] { LimitsClick(); });
    statisticsAction = new QAction(this);
    statisticsAction->setCheckable(true);
    statisticsAction->setShortcut(Qt::CTRL | Qt::Key_T);
    copyStatisticsAction =
        command(Qt::CTRL | Qt::SHIFT | Qt::Key_T, [this] { CopyStatisticsClick(); });
    saveReportAction = command(Qt::CTRL | Qt::Key_R, [this] { SaveReportClick(); });
    printReportAction = command(Qt::CTRL | Qt::Key_P, [this] { PrintReportClick(); });
    workbookAction = command(Qt::CTRL | Qt::SHIFT | Qt::Key_X, [this] { ExportWorkbookClick(); });
    recordRunsAction = CreateRecordRunsAction();
    judgingActions_ = {limitsAction,      statisticsAction, copyStatisticsAction, saveReportAction,
                       printReportAction, workbookAction,   recordRunsAction};
    for (QAction* action : judgingActions_) {
        action->setShortcutVisibleInContextMenu(true);
        addAction(action);  // window-wide shortcuts
    }
    judgingPanel = new JudgingPanel(statisticsAction, judgingActions_, this);
    NameJudging([](const std::string& text) { return text; });
    connect(statisticsAction, &QAction::toggled, this, [this](bool shown) {
        if (shown && !judgingPanel->isVisible()) {
            ShowStatistics(true);
            judgingPanel->show();
            judgingPanel->PlaceBesideOwner();
        } else if (!shown) {
            judgingPanel->hide();
        }
    });

    MeanVerdict = new QLabel(this);
    MeanVerdict->setObjectName("MeanVerdict");
    MeanVerdict->setTextFormat(Qt::PlainText);
    MeanVerdict->hide();

    tableMenu = new QMenu(ListView1);
    tableMenu->addActions({judgingActions_.begin(), judgingActions_.end()});
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { tableMenu->popup(ListView1->mapToGlobal(at)); });
    // The menu key opens it through customContextMenuRequested; Shift+F10 too.
    auto* menuKey = new QShortcut(Qt::SHIFT | Qt::Key_F10, ListView1);
    menuKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] {
        const QRect current = ListView1->visualRect(ListView1->currentIndex());
        const QPoint at = current.isValid() ? current.center() : QPoint(0, 0);
        tableMenu->popup(ListView1->viewport()->mapToGlobal(at));
    });

    tableModel_->SetRowMarks([this](int row) { return RowMarkOf(row); });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(tableModel_, signal, this, [this] { ScheduleStatistics(); });
    }
    connect(tableModel_, &QAbstractItemModel::modelReset, this, [this] { ScheduleStatistics(); });
    connect(tableModel_, &QAbstractItemModel::headerDataChanged, this,
            [this] { ScheduleStatistics(); });
}

void TForm1::NameJudging(const std::function<std::string(const std::string&)>& translate) {
    limitsAction->setText(Q(translate("Tolerance limits...")));
    limitsAction->setIconText(Q(translate("Limits...")));
    statisticsAction->setText(Q(translate("Statistics")));
    copyStatisticsAction->setText(Q(translate("Copy statistics")));
    saveReportAction->setText(Q(translate("Save test report as PDF...")));
    saveReportAction->setIconText(Q(translate("Report...")));
    printReportAction->setText(Q(translate("Print test report...")));
    printReportAction->setIconText(Q(translate("Print...")));
    workbookAction->setText(Q(translate("Export Excel workbook...")));
    workbookAction->setIconText(Q(translate("Workbook...")));
    recordRunsAction->setText(Q(translate("Record runs to disk")));
    recordRunsAction->setIconText(Q(translate("Record runs")));
    outsideMarks_ = {RowMark{"▼", Q(translate("Below the lower limit")), kOutsideRowColour},
                     RowMark{"▲", Q(translate("Above the upper limit")), kOutsideRowColour}};
    verdictTexts_ = {Q(translate("OK")), Q(translate("▼ LOW")), Q(translate("▲ HIGH"))};
    judgingPanel->setWindowTitle(statisticsAction->text());
}

ToleranceLimits TForm1::Limits() const {
    return LimitsFromSettings(store_.values);
}

void TForm1::SetLimits(const ToleranceLimits& limits) {
    store_.values.LowerLimit = LimitText(limits.lower);
    store_.values.UpperLimit = LimitText(limits.upper);
    store_.Write({&Settings::LowerLimit, &Settings::UpperLimit});
    ApplyLimits();
}

void TForm1::ApplyLimits() {
    const ToleranceLimits limits = Limits();
    chart_.SetLimitLines(limits.lower, limits.upper);
    tableModel_->SetRowMarks([this](int row) { return RowMarkOf(row); });
    ShowMeanVerdict();
    ScheduleStatistics();
}

void TForm1::LimitsClick() {
    auto* dialog = new LimitsDialog(
        Limits(), link_.Protocol().Parameters().unitText, DecimalSeparator(),
        [this](const std::string& text) { return Translated(text); }, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { SetLimits(*dialog->Entered()); });
    dialog->open();
}

void TForm1::CopyStatisticsClick() {
    services_.clipboard.SetText(TabSeparated(StatisticsTable()));
}

std::string TForm1::DecimalSeparator() const {
    return std::string(ProcessDecimalSeparator());
}

std::optional<RowMark> TForm1::RowMarkOf(int row) const {
    if (!table_.IsListed(row)) {
        return std::nullopt;
    }
    switch (Judge(Limits(), ReadValueText(tableRows_.Row(row)[kValueColumn], DecimalSeparator()))) {
        case Verdict::Below:
            return outsideMarks_[0];
        case Verdict::Above:
            return outsideMarks_[1];
        default:
            return std::nullopt;
    }
}

// Colour and a mark that reads without colour, beside the mean value's check box; a
// mean that is no number, or no limits, show neither.
void TForm1::ShowMeanVerdict() {
    const TMeasData* meas = link_.MeasData();
    const ToleranceLimits limits = Limits();
    const Verdict verdict = meas != nullptr && limits.Any()
                                ? Judge(limits, ReadValueText(meas->meanText, DecimalSeparator()))
                                : Verdict::NotANumber;
    if (verdict == Verdict::NotANumber || meas300->isHidden()) {
        meas300->setPalette(QPalette());
        MeanVerdict->hide();
        return;
    }
    for (QLabel* label : {meas300, MeanVerdict}) {
        QPalette coloured = label->palette();
        coloured.setColor(label->foregroundRole(),
                          verdict == Verdict::Within ? kWithinColour : kOutsideColour);
        label->setPalette(coloured);
    }
    MeanVerdict->setText(verdictTexts_[static_cast<size_t>(verdict)]);

    // Between the check box's caption and the next control on its line; a caption that
    // leaves no room even for the smallest mark leaves the colour alone to tell.
    const int x = CheckBoxMean->x() + CheckBoxMean->sizeHint().width() + kVerdictGap;
    const int room = (Label7->isHidden() ? LabelOverflow->x() : Label7->x()) - kVerdictGap - x;
    QFont font = MeanVerdict->font();
    font.setBold(true);
    font.setPixelSize(kVerdictPixels);
    const auto width = [&] {
        return QFontMetrics(font).horizontalAdvance(MeanVerdict->text()) + 2;
    };
    while (font.pixelSize() > kSmallestVerdictPixels && width() > room) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    MeanVerdict->setFont(font);
    MeanVerdict->setGeometry(x, CheckBoxMean->y(), width(), CheckBoxMean->height());
    MeanVerdict->setVisible(width() <= room);
}

TextTable TForm1::StatisticsTable() const {
    std::vector<ValueTexts> dataSets;
    for (const int row : table_.ListedRows()) {
        const TableRow& texts = tableRows_.Row(row);
        dataSets.push_back({texts[kValueColumn], texts[kValueColumn + 1], texts[kValueColumn + 2],
                            texts[kValueColumn + 3], texts[kValueColumn + 4]});
    }
    const std::array<std::string, kTableColumns>& captions = tableRows_.Captions();
    const std::string separator = DecimalSeparator();
    return StatisticsRows(
        ComputeStatistics(dataSets, separator, Limits()),
        {captions[kValueColumn], captions[kValueColumn + 1], captions[kValueColumn + 2],
         captions[kValueColumn + 3], captions[kValueColumn + 4]},
        separator, [this](const std::string& text) { return Translated(text); });
}

// Rows arrive in batches: the statistics follow once the batch is in.
void TForm1::ScheduleStatistics() {
    if (statisticsDue_) {
        return;
    }
    statisticsDue_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            statisticsDue_ = false;
            ShowStatistics(false);
        },
        Qt::QueuedConnection);
}

std::string TForm1::LimitShown(double limit) {
    QString text = Q(LimitText(limit)).replace('.', Q(DecimalSeparator()));
    const std::string& unit = link_.Protocol().Parameters().unitText;
    return text.toStdString() + (unit.empty() ? "" : " " + unit);
}

std::vector<std::pair<std::string, std::string>> TForm1::LimitFacts() {
    const ToleranceLimits limits = Limits();
    std::vector<std::pair<std::string, std::string>> facts;
    if (limits.lower) {
        facts.emplace_back(Translated("Lower limit:"), LimitShown(*limits.lower));
    }
    if (limits.upper) {
        facts.emplace_back(Translated("Upper limit:"), LimitShown(*limits.upper));
    }
    return facts;
}

void TForm1::ShowStatistics(bool evenHidden) {
    if (!evenHidden && !judgingPanel->isVisible()) {
        return;
    }
    QStringList shown;
    for (const auto& [caption, limit] : LimitFacts()) {
        shown << Q(caption) + ' ' + Q(limit);
    }
    judgingPanel->ShowLimits(!shown.empty() ? shown.join("    ")
                                            : Q(Translated("No tolerance limits")));
    judgingPanel->ShowStatistics(StatisticsTable());
}

}  // namespace vx
