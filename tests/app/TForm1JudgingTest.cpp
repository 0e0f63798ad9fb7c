// Judging in the window: the limits dialog, the live mean's verdict, the marks of rows
// outside the limits, the statistics panel, copying, the table's menu and shortcuts.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QTest>

#include "app/GuiTestSupport.h"
#include "app/JudgingPanel.h"
#include "app/LimitsDialog.h"
#include "app/LimitsEntry.h"
#include "measurement/ValueText.h"

namespace vx {
namespace {

constexpr const char* kNotANumberFile = VX_APP_FIXTURES "/not-a-number.txt";

class WindowJudgingTest : public ::testing::Test {
  protected:
    WindowJudgingTest() { form.show(); }

    LimitsDialog* EnterLimits(const std::string& lower, const std::string& upper) {
        return test::EnterLimits(form, lower, upper);
    }

    void SingleShot() {
        form.ButtonSingleShot->click();
        harness.Poll(200);
    }

    // The statistics table as the panel shows it, once the event loop came round.
    std::string PanelCell(const std::string& figure, int column) {
        QApplication::processEvents();
        const QTableWidget& table = *form.judgingPanel->statistics;
        for (int row = 0; row < table.rowCount(); ++row) {
            if (table.item(row, 0)->text().toStdString() == figure) {
                const QTableWidgetItem* item = table.item(row, column);
                return item == nullptr ? "" : item->text().toStdString();
            }
        }
        return "(no " + figure + ")";
    }

    QVariant RowData(int row, int column, int role) const {
        const QAbstractItemModel& model = *form.ListView1->model();
        return model.data(model.index(row, column), role);
    }

    void Load(const std::string& file) {
        harness.dialogs.openAnswers = {file};
        form.loadFromFileClick();
        ASSERT_TRUE(harness.messages.Shown().empty());
    }

    test::WindowHarness harness;
    TForm1& form = harness.form;
};

// The limits around the simulated mean, as the dialog takes them, and what the live
// mean shows for each: colour and a mark that reads without it.
TEST_F(WindowJudgingTest, LimitsFromTheDialogJudgeTheLiveMean) {
    harness.StartUp();
    harness.Poll(200);
    const std::optional<double> mean = ReadValueText(form.Link().MeasData()->meanText, ".");
    ASSERT_TRUE(mean);
    const QColor plain = form.meas300->palette().color(form.meas300->foregroundRole());
    EXPECT_TRUE(form.MeanVerdict->isHidden());
    const auto limit = [](double value) { return QString::number(value, 'f', 3).toStdString(); };

    struct Case {
        std::string lower, upper, mark;
        bool red;
    };
    for (const Case& c : {Case{limit(*mean - 100), limit(*mean + 100), "OK", false},
                          Case{"", limit(*mean - 100), "▲ HIGH", true},
                          Case{limit(*mean + 100), "", "▼ LOW", true}}) {
        SCOPED_TRACE(c.mark);
        EXPECT_EQ(EnterLimits(c.lower, c.upper), nullptr);  // OK closed it
        EXPECT_EQ(harness.StoredValue("LowerLimit"), LimitText(ReadLimit(c.lower)));
        EXPECT_EQ(harness.StoredValue("UpperLimit"), LimitText(ReadLimit(c.upper)));
        harness.Poll(200);
        EXPECT_TRUE(form.MeanVerdict->isVisible());
        EXPECT_EQ(form.MeanVerdict->text().toStdString(), c.mark);
        const QColor shown = form.meas300->palette().color(form.meas300->foregroundRole());
        EXPECT_NE(shown, plain);
        EXPECT_EQ(shown.red() > shown.green(), c.red);
    }

    // A mean that is no number gets no verdict; neither does any mean without limits.
    form.Link().MeasData()->meanText = "------";
    form.ApplyLimits();
    EXPECT_TRUE(form.MeanVerdict->isHidden());
    EXPECT_EQ(form.meas300->palette().color(form.meas300->foregroundRole()), plain);
    EXPECT_EQ(EnterLimits("", ""), nullptr);
    harness.Poll(200);
    EXPECT_TRUE(form.MeanVerdict->isHidden());
    EXPECT_EQ(form.meas300->palette().color(form.meas300->foregroundRole()), plain);
    EXPECT_EQ(harness.StoredValue("LowerLimit"), "");
    // Unticking the mean value hides its verdict with it.
    EnterLimits(limit(*mean - 100), "");
    harness.Poll(200);
    ASSERT_TRUE(form.MeanVerdict->isVisible());
    form.CheckBoxMean->click();
    EXPECT_TRUE(form.MeanVerdict->isHidden());
}

// What the dialog refuses keeps it open with the reason, and the settings unchanged;
// either decimal mark is a decimal mark.
TEST_F(WindowJudgingTest, DialogRefusesWhatCannotBeALimit) {
    harness.instrument.SetAbsent(true);
    form.FormShow();
    struct Case {
        std::string lower, upper, problem;
    };
    for (const Case& c : {Case{"5", "3", "The lower limit is above the upper limit."},
                          Case{"abc", "", "Enter a number for each limit that is checked."},
                          Case{"", " ", "Enter a number for each limit that is checked."},
                          Case{"1.2.3", "", "Enter a number for each limit that is checked."}}) {
        SCOPED_TRACE(c.lower + " / " + c.upper);
        LimitsDialog* dialog = EnterLimits(c.lower, c.upper);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->problem->text().toStdString(), c.problem);
        dialog->cancelButton->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(harness.StoredValue("LowerLimit"), "");
        EXPECT_FALSE(form.Limits().Any());
    }
    EXPECT_EQ(EnterLimits("12,5", "12.5"), nullptr);  // a tolerance of one value
    EXPECT_EQ(harness.StoredValue("LowerLimit"), "12.5");
    EXPECT_EQ(harness.StoredValue("UpperLimit"), "12.5");

    // The dialog opens with the limits in force, the decimal mark of the user.
    form.LimitsClick();
    auto* dialog = form.findChild<LimitsDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->lowerCheck->isChecked());
    EXPECT_EQ(dialog->upperField->text(), "12.5");
    dialog->upperCheck->setChecked(false);
    EXPECT_FALSE(dialog->upperField->isEnabled());
    dialog->cancelButton->click();
    EXPECT_EQ(harness.StoredValue("UpperLimit"), "12.5");
}

// Rows of data sets outside are marked in the view only: what the window saves and
// copies stays byte for byte as without limits.
TEST_F(WindowJudgingTest, RowsOutsideAreMarkedInTheViewOnly) {
    harness.StartUp();
    for (int shot = 0; shot < 2; ++shot) {
        SingleShot();
    }
    const auto save = [&](const std::string& name) {
        const std::string file = (harness.temp.Path() / name).string();
        harness.dialogs.saveAnswers = {file};
        form.saveToFileClick();
        form.ButtonExcel->click();
        return std::pair{test::ReadBytes(file), QGuiApplication::clipboard()->text()};
    };
    const auto without = save("without.txt");
    const std::string number = form.TableRows().Row(0)[0];
    const double value = *ReadValueText(form.TableRows().Row(0)[4], ".");
    EXPECT_EQ(RowData(0, 0, Qt::DisplayRole).toString().toStdString(), number);
    EXPECT_FALSE(RowData(0, 4, Qt::BackgroundRole).isValid());

    EnterLimits("", QString::number(value - 100, 'f', 3).toStdString());
    EXPECT_EQ(RowData(0, 0, Qt::DisplayRole).toString().toStdString(), "▲ " + number);
    EXPECT_EQ(RowData(1, 4, Qt::ToolTipRole).toString(), "Above the upper limit");
    EXPECT_TRUE(RowData(1, 8, Qt::BackgroundRole).isValid());
    EXPECT_EQ(form.TableRows().Row(0)[0], number);
    EXPECT_EQ(save("with.txt"), without);

    EnterLimits(QString::number(value + 100, 'f', 3).toStdString(), "");
    EXPECT_EQ(RowData(1, 0, Qt::DisplayRole).toString().toStdString(), "▼ 2");
    EXPECT_EQ(RowData(1, 4, Qt::ToolTipRole).toString(), "Below the lower limit");
}

// The panel counts the listed data sets after single shots, a clear of the last and of
// all, and a listed automatic run, whose closing blank row is no data set.
TEST_F(WindowJudgingTest, StatisticsFollowTheListedDataSets) {
    harness.StartUp();
    form.statisticsAction->trigger();
    ASSERT_TRUE(form.judgingPanel->isVisible());
    EXPECT_EQ(form.judgingPanel->limitsText->text(), "No tolerance limits");
    EXPECT_EQ(PanelCell("Count", 1), "0");
    for (int shot = 0; shot < 3; ++shot) {
        SingleShot();
    }
    EXPECT_EQ(PanelCell("Count", 1), "3");
    double sum = 0;
    for (int row = 0; row < 3; ++row) {
        sum += *ReadValueText(form.TableRows().Row(row)[4], ".");
    }
    EXPECT_NEAR(std::stod(PanelCell("Mean", 1)), sum / 3, 1e-3);
    form.ClrLast->click();
    EXPECT_EQ(PanelCell("Count", 1), "2");
    harness.discardAnswers = {DiscardAnswer::Discard};
    form.ClrAll->click();
    EXPECT_EQ(PanelCell("Count", 1), "0");

    harness.discardAnswers = {DiscardAnswer::Discard};
    form.StartClick();
    harness.Stream(1000);
    EXPECT_EQ(PanelCell("Count", 1), "0");  // the table is filled when the run ends
    form.Stop->click();
    form.TimerGetMeasTimer();
    const int rows = form.TableRows().Count();
    ASSERT_GT(rows, 1);
    EXPECT_EQ(form.TableRows().Row(rows - 1), TableRow{});
    EXPECT_EQ(PanelCell("Count", 1), std::to_string(rows - 1));

    // Closing the panel unchecks its command.
    form.judgingPanel->close();
    EXPECT_FALSE(form.statisticsAction->isChecked());
}

// A loaded file is judged too; its text that is no number is counted apart.
TEST_F(WindowJudgingTest, LoadedFileIsJudgedAndCopiedWithItsNotANumber) {
    harness.instrument.SetAbsent(true);
    form.FormShow();
    EnterLimits("20", "");
    Load(kNotANumberFile);
    form.statisticsAction->trigger();
    EXPECT_EQ(form.judgingPanel->limitsText->text(), "Lower limit: 20");
    EXPECT_EQ(PanelCell("Count", 1), "3");
    EXPECT_EQ(PanelCell("Passed", 1), "2");
    EXPECT_EQ(PanelCell("Failed", 1), "1");
    EXPECT_EQ(PanelCell("Count", 5), "2");
    EXPECT_EQ(PanelCell("Not a number", 5), "1");
    EXPECT_EQ(PanelCell("Not a number", 1), "0");
    EXPECT_EQ(RowData(0, 0, Qt::DisplayRole).toString().toStdString(), "▼ 1");
    EXPECT_EQ(RowData(1, 0, Qt::DisplayRole).toString().toStdString(), "2");

    form.copyStatisticsAction->trigger();
    const QStringList lines = QGuiApplication::clipboard()->text().split("\r\n");
    EXPECT_EQ(lines[0].toStdString(), "\t[Value]=N\t[Min]=N\t[Max]=N\t[MinFilt]=N\t[MaxFilt]=N");
    EXPECT_TRUE(lines.contains("Count\t3\t3\t3\t3\t2")) << lines.join("|").toStdString();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              TabSeparated(form.StatisticsTable()));
}

// Every judging command is in the table's menu, with its shortcut, and the shortcuts
// work from the window and from the panel.
TEST_F(WindowJudgingTest, MenuAndShortcutsReachTheCommands) {
    harness.instrument.SetAbsent(true);
    form.FormShow();
    std::vector<std::pair<QString, QString>> entries;
    for (const QAction* action : form.tableMenu->actions()) {
        entries.emplace_back(action->text(), action->shortcut().toString());
    }
    EXPECT_EQ(entries, (std::vector<std::pair<QString, QString>>{
                           {"Tolerance limits...", "Ctrl+L"},
                           {"Statistics", "Ctrl+T"},
                           {"Copy statistics", "Ctrl+Shift+T"},
                           {"Save test report as PDF...", "Ctrl+R"},
                           {"Print test report...", "Ctrl+P"},
                           {"Export Excel workbook...", "Ctrl+Shift+X"},
                           {"Record runs to disk", ""}}));
    // The chart's menu ends with the same commands.
    const QList<QAction*> chartEntries = form.ChartMenu()->actions();
    EXPECT_EQ(chartEntries.mid(chartEntries.size() - form.tableMenu->actions().size()),
              form.tableMenu->actions());

    for (const auto reason : {QContextMenuEvent::Mouse, QContextMenuEvent::Keyboard}) {
        QContextMenuEvent request(reason, QPoint(5, 5), QPoint(5, 5));
        QApplication::sendEvent(form.ListView1->viewport(), &request);
        EXPECT_TRUE(form.tableMenu->isVisible());
        form.tableMenu->hide();
    }
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.ListView1->setFocus();
    QTest::keyClick(form.ListView1, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(form.tableMenu->isVisible());
    form.tableMenu->hide();

    QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(form.judgingPanel->isVisible());
    QGuiApplication::clipboard()->clear();
    form.judgingPanel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.judgingPanel));
    QTest::keyClick(form.judgingPanel, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              TabSeparated(form.StatisticsTable()));
    QTest::keyClick(form.judgingPanel, Qt::Key_L, Qt::ControlModifier);
    auto* dialog = form.findChild<LimitsDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(form.judgingPanel->isVisible());

    // The report and the workbook ask for their files; the print, for a printer.
    QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(harness.dialogs.exportFilters,
              (std::vector<std::string>{"PDF document (*.pdf)", "Excel workbook (*.xlsx)"}));
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(harness.printDialogs, 1);
}

}  // namespace
}  // namespace vx
