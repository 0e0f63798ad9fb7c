// The chart as a tool: the read-out under the pointer, the box zoom, the limit lines,
// pictures of the chart and its menu.
#include <gtest/gtest.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "app/GuiTestSupport.h"
#include "app/TForm1.h"
#include "support/NumericLocale.h"

namespace vx {
namespace {

// The limit lines and labels are blue, antialiased text included; no series is.
bool IsLimitBlue(const QColor& c) {
    return c.blue() > 120 && c.red() < 100 && c.green() < 100;
}

// The window shown, its series and axes made, as the start-up leaves them, with the
// unit of the value columns in the left axis title.
void ShowChart(test::WindowHarness& harness) {
    harness.form.show();
    harness.form.InitSeriesType();
    harness.form.setXAxis();
    harness.form.Chart().SetLeftAxisTitle("[Value] = N");
    harness.settings.startupDone = true;
    QApplication::processEvents();
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

// The pointer rests at a place of the plot.
void Hover(ChartView& chart, QPoint at) {
    SendMouse(chart.PlotWidget(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}

void Drag(ChartView& chart, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
    QWidget* plot = chart.PlotWidget();
    SendMouse(plot, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
    SendMouse(plot, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, modifiers);
    SendMouse(plot, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
    SendMouse(plot, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
}

// The pixels of one row of a picture that have the colour.
template <typename Colour>
int PixelsInRow(const QImage& image, int row, const Colour& colour) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
        if constexpr (std::is_invocable_v<Colour, QColor>) {
            count += colour(image.pixelColor(x, row)) ? 1 : 0;
        } else {
            count += image.pixelColor(x, row) == colour ? 1 : 0;
        }
    }
    return count;
}

template <typename Colour>
int PixelsOfColour(const QImage& image, const Colour& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        count += PixelsInRow(image, y, colour);
    }
    return count;
}

std::string FileStart(const std::filesystem::path& path, std::size_t length) {
    return test::ReadBytes(path).substr(0, length);
}

class WindowChartToolsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { test::EnsureApplication(); }
    void SetUp() override { ShowChart(harness); }

    // Draws what is pending, as the next pass of the event loop does.
    void Drawn() { QApplication::processEvents(); }
    // Points at x 1 to 10 going from 0 to 100, fitted.
    void AddRamp() {
        for (int i = 1; i <= 10; ++i) {
            form.Chart().AddPoint(SeriesValue, i, (i - 1) * 100.0 / 9);
        }
        form.ButtonZoomClick();
        Drawn();
    }

    test::WindowHarness harness;
    TForm1& form = harness.form;
    ChartView& chart = *form.Chart1;
};

TEST_F(WindowChartToolsTest, ReadOutShowsTheNearestPointOnlyWhileOneIsNear) {
    form.Chart().AddPoint(SeriesMin, 3, 10);
    form.Chart().AddPoint(SeriesMax, 3, 12.35);
    form.Chart().AddPoint(SeriesValue, 12, 11);
    form.ButtonZoomClick();
    Drawn();
    // The two points at x = 3 lie some pixels apart: the nearer one is read.
    const QPoint max = chart.PixelOf({3, 12.35});
    ASSERT_GT(std::abs(chart.PixelOf({3, 10}).y() - max.y()), 20);
    Hover(chart, max + QPoint(3, 2));
    EXPECT_EQ(chart.ReadOut(), "Max.\nn = 3\n12.35 N");

    Hover(chart, chart.PixelOf({7.5, 11}));
    EXPECT_EQ(chart.ReadOut(), "");
    Hover(chart, chart.PixelOf({12, 11}) + QPoint(-4, 4));
    EXPECT_EQ(chart.ReadOut(), "Value\nn = 12\n11 N");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart.PlotWidget(), &leave);
    EXPECT_EQ(chart.ReadOut(), "");
}

// Time modes read seconds, both numbers with the decimal separator of the axes.
TEST(WindowChartReadOutLocaleTest, TimeModeReadsSecondsWithTheDecimalSeparator) {
    test::EnsureApplication();
    const test::NumericLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.Valid()) << "de_DE.UTF-8 is not generated: run scripts/install-deps";
    test::WindowHarness harness;
    ShowChart(harness);
    TForm1& form = harness.form;
    form.RadioGroupGraficMode->Item(2)->click();
    form.Chart().SetLeftAxisTitle("[Value] = kN");
    form.Chart().AddPoint(SeriesMaxAvr, 0.0, 1.5);
    form.Chart().AddPoint(SeriesMaxAvr, 3.25, -0.75);
    form.ButtonZoomClick();
    QApplication::processEvents();
    Hover(*form.Chart1, form.Chart1->PixelOf({3.25, -0.75}));
    EXPECT_EQ(form.Chart1->ReadOut(), "Max. averaged\nt = 3,250 s\n-0,75 kN");
}

TEST_F(WindowChartToolsTest, CtrlDragZoomsIntoTheBoxAPlainDragStillMovesAndZoomAllUndoes) {
    AddRamp();
    const auto fullBottom = chart.BottomRange();
    const auto fullLeft = chart.LeftRange();
    Drag(chart, chart.PixelOf({3, 80}), chart.PixelOf({6, 20}), Qt::ControlModifier);
    Drawn();
    const auto [left, right] = chart.BottomRange();
    const auto [bottom, top] = chart.LeftRange();
    EXPECT_NEAR(left, 3, 0.05);
    EXPECT_NEAR(right, 6, 0.05);
    EXPECT_NEAR(bottom, 20, 1);
    EXPECT_NEAR(top, 80, 1);
    EXPECT_FALSE(form.Chart().IsAutomatic(ChartAxis::Bottom));
    EXPECT_FALSE(form.Chart().IsAutomatic(ChartAxis::Left));

    // A new point does not undo the user's zoom.
    form.Chart().AddPoint(SeriesValue, 11, 500);
    Drawn();
    EXPECT_EQ(chart.BottomRange(), std::make_pair(left, right));

    // Without Ctrl the same drag moves the plot: the ranges keep their size.
    Drag(chart, chart.PixelOf({4, 50}), chart.PixelOf({5, 60}), Qt::NoModifier);
    Drawn();
    EXPECT_NEAR(chart.BottomRange().first, left - 1, 0.05);
    EXPECT_NEAR(chart.BottomRange().second - chart.BottomRange().first, right - left, 1e-9);

    form.ButtonZoom->click();
    Drawn();
    EXPECT_LT(chart.BottomRange().first, 1);
    EXPECT_GT(chart.BottomRange().second, 11);
    EXPECT_GT(chart.LeftRange().second, 500);
    EXPECT_LT(chart.LeftRange().first, fullLeft.first + 1);
    EXPECT_NE(chart.BottomRange(), fullBottom);  // the new point is fitted too
}

TEST_F(WindowChartToolsTest, LimitLinesAreDrawnAtTheirValuesAndZoomAllFitsThePointsOnly) {
    AddRamp();
    EXPECT_EQ(PixelsOfColour(chart.ToImage(), IsLimitBlue), 0);

    form.Chart().SetLimitLines(20, 80);
    Drawn();
    const QImage image = chart.ToImage();
    for (const double limit : {20.0, 80.0}) {
        SCOPED_TRACE(limit);
        const int row = chart.PixelOf({1, limit}).y();
        // Dashed across the plot: many pixels, not all.
        EXPECT_GT(PixelsInRow(image, row, IsLimitBlue), image.width() / 4);
        // Inside the tolerance band nothing of the lines or their labels.
        const int inside = limit < 50 ? row - 4 : row + 4;
        EXPECT_EQ(PixelsInRow(image, inside, IsLimitBlue), 0);
    }
    EXPECT_EQ(chart.DrawnGraphs().size(), 5u);  // the legend lists the five series only

    form.Chart().SetLimitLines(std::nullopt, 1000);
    form.ButtonZoomClick();
    Drawn();
    EXPECT_LT(chart.LeftRange().second, 110);
    EXPECT_EQ(PixelsOfColour(chart.ToImage(), IsLimitBlue), 0);  // 1000 is off the plot
}

TEST_F(WindowChartToolsTest, SavesPngSvgAndPdfByTheSuffixAndReportsAFileItCannotWrite) {
    AddRamp();
    const struct {
        const char* name;
        std::string magic;
    } files[] = {{"chart.png", "\x89PNG\r\n\x1a\n"},
                 {"chart.svg", "<svg"},
                 {"chart.pdf", "%PDF"},
                 {"chart.PDF", "%PDF"},
                 {"chart.jpg", "\x89PNG\r\n\x1a\n"}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const auto path = harness.temp.Path() / file.name;
        harness.dialogs.exportAnswers = {path.string()};
        form.SaveChartPicture();
        ASSERT_TRUE(std::filesystem::exists(path));
        const std::string bytes = test::ReadBytes(path);
        if (file.magic == "<svg") {
            EXPECT_NE(bytes.substr(0, 200).find("<svg"), std::string::npos);
            EXPECT_NE(bytes.find(">Data<"), std::string::npos);  // text stays text
        } else {
            EXPECT_EQ(FileStart(path, file.magic.size()), file.magic);
        }
        EXPECT_GT(bytes.size(), 1000u);
    }
    EXPECT_EQ(harness.dialogs.exportFilters.back(), "PNG (*.png);;SVG (*.svg);;PDF (*.pdf)");
    // The dialog opens with the name chosen last.
    EXPECT_EQ(harness.dialogs.exportOpenedWith.back(),
              (harness.temp.Path() / "chart.PDF").string());

    const QImage png(QString::fromStdString((harness.temp.Path() / "chart.png").string()));
    EXPECT_EQ(png.size(), chart.PlotWidget()->size());
    EXPECT_TRUE(harness.messages.Shown().empty());

    const std::string unwritable = (harness.temp.Path() / "no such folder" / "chart.pdf").string();
    harness.dialogs.exportAnswers = {unwritable};
    form.SaveChartPicture();
    ASSERT_EQ(harness.messages.Shown().size(), 1u);
    EXPECT_EQ(harness.messages.Shown()[0].caption, "ERROR");
    EXPECT_NE(harness.messages.Shown()[0].text.find(unwritable), std::string::npos);

    harness.dialogs.exportAnswers = {};  // cancelled: nothing happens
    form.SaveChartPicture();
    EXPECT_EQ(harness.messages.Shown().size(), 1u);
}

// The painter of another paint device, such as a printed page of a finer resolution
// than the screen's, gets the chart scaled into the rectangle it asks for, filling it.
TEST_F(WindowChartToolsTest, RendersIntoAnyRectangleOfAPainter) {
    AddRamp();
    QImage page(1200, 900, QImage::Format_ARGB32);
    page.setDotsPerMeterX(11811);  // 300 dpi
    page.setDotsPerMeterY(11811);
    page.fill(Qt::white);
    const QRect target(100, 300, 1000, 500);
    {
        QPainter painter(&page);
        chart.Render(painter, target);
    }
    QRect drawn;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixelColor(x, y) != Qt::white) {
                drawn |= QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_TRUE(target.contains(drawn));
    EXPECT_GT(drawn.width(), target.width() * 9 / 10);
    EXPECT_GT(drawn.height(), target.height() * 9 / 10);
    EXPECT_GT(PixelsOfColour(page, QColor(0, 255, 0)), 0);  // the ramp's markers
}

TEST_F(WindowChartToolsTest, CopyPutsThePictureOfTheChartOnTheClipboard) {
    AddRamp();
    Hover(chart, chart.PixelOf({5, 400.0 / 9}));
    ASSERT_FALSE(chart.ReadOut().isEmpty());
    form.CopyChart();
    ASSERT_EQ(harness.clipboard.images.size(), 1u);
    const ClipboardImage& copied = harness.clipboard.images[0];
    EXPECT_EQ(copied.width, chart.PlotWidget()->width());
    EXPECT_EQ(copied.height, chart.PlotWidget()->height());
    ASSERT_EQ(copied.pixels.size(), static_cast<std::size_t>(copied.width * copied.height));
    const QImage image(reinterpret_cast<const uchar*>(copied.pixels.data()), copied.width,
                       copied.height, QImage::Format_ARGB32);
    EXPECT_EQ(image, chart.ToImage());
    EXPECT_GT(PixelsOfColour(image, QColor(0, 255, 0)), 0);  // the ramp's markers
    EXPECT_FALSE(chart.ReadOut().isEmpty());  // the read-out stays on screen, not in the copy
}

// Right click, Menu key and Shift+F10 open the menu; its entries carry their
// shortcuts, which work while the chart has focus.
TEST_F(WindowChartToolsTest, MenuOpensByMouseAndKeysAndItsEntriesWork) {
    QSignalSpy asked(&chart, &ChartView::MenuRequested);
    QWidget* plot = chart.PlotWidget();
    QTest::keyClick(plot, Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(plot, Qt::Key_Menu);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(50, 50),
                                 plot->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(plot, &rightClick);
    ASSERT_EQ(asked.count(), 3);
    EXPECT_EQ(asked[2][0].toPoint(), plot->mapToGlobal(QPoint(50, 50)));
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(open, nullptr);
    open->close();
    Drawn();

    const std::unique_ptr<QMenu> menu = form.ChartMenu();
    std::vector<std::string> entries;
    for (const QAction* action : menu->actions()) {
        entries.push_back(action->text().toStdString() + "|" +
                          action->shortcut().toString().toStdString() + "|" +
                          (action->isEnabled() ? "on" : "off"));
    }
    // The chart's own entries; the judging commands follow below a separator.
    ASSERT_GE(entries.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + 6),
              (std::vector<std::string>{"Zoom all||on", "Ctrl + drag: zoom into a box||off", "||on",
                                        "Save chart as picture...|Ctrl+Shift+S|on",
                                        "Copy chart|Ctrl+Shift+C|on", "||on"}));

    AddRamp();
    Drag(chart, chart.PixelOf({3, 80}), chart.PixelOf({6, 20}), Qt::ControlModifier);
    menu->actions()[0]->trigger();
    Drawn();
    EXPECT_LT(chart.BottomRange().first, 1);
    EXPECT_TRUE(form.Chart().IsAutomatic(ChartAxis::Left));

    QApplication::setActiveWindow(&form);
    plot->setFocus();
    QTest::keyClick(plot, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(harness.clipboard.images.size(), 1u);
    QTest::keyClick(plot, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(harness.dialogs.exportFilters.size(), 1u);
    // Elsewhere in the window the chart's shortcuts do nothing.
    form.ButtonZoom->setFocus();
    QTest::keyClick(form.ButtonZoom, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(harness.clipboard.images.size(), 1u);
}

}  // namespace
}  // namespace vx
