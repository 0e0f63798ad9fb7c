#include "report/ReportPages.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>

#include <algorithm>
#include <array>
#include <functional>

#include "report/ReportLayout.h"

namespace vx {
namespace {

// Shares of the page width for the table's columns: number, date, time, milliseconds
// and the five values.
constexpr std::array<double, kTableColumns> kColumnShares{0.075, 0.12, 0.10, 0.105, 0.12,
                                                          0.12,  0.12, 0.12, 0.12};
// Columns whose texts are numbers stand right-aligned.
constexpr std::array<bool, kTableColumns> kRightAligned{true, false, false, true, true,
                                                        true, true,  true,  true};
constexpr double kChartMillimetres = 85;
constexpr double kGapMillimetres = 5;
constexpr double kCellPadMillimetres = 1.2;
// The table's captions shrink to fit their columns, down to this size; beyond it they
// are cut short.
constexpr double kSmallestCaptionPoints = 6;

QFont ReportFont(double points, bool bold = false) {
    QFont font("DejaVu Sans");
    font.setStyleHint(QFont::SansSerif);
    // No ligatures: a PDF reader finds "ff" as typed. Latin text is drawn faster, too.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The largest caption font, from the cells' size down, in which every caption fits the
// width its column gives it.
QFont CaptionFont(const std::array<std::string, kTableColumns>& captions,
                  const std::array<double, kTableColumns>& widths, QPaintDevice& device) {
    QFont font = ReportFont(8, true);
    for (;;) {
        const QFontMetricsF metrics(font, &device);
        bool fit = true;
        for (int c = 0; c < kTableColumns; ++c) {
            fit = fit && metrics.horizontalAdvance(Text(captions[c])) <= widths[c];
        }
        if (fit || font.pointSizeF() <= kSmallestCaptionPoints) {
            return font;
        }
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
}

// One page after the other of a report: measures once, then draws every row with
// fixed heights, so that a long table costs only its texts.
class ReportPainter {
  public:
    ReportPainter(const ReportContent& content, QPagedPaintDevice& device, QPainter& painter)
        : content_(content),
          device_(device),
          painter_(painter),
          mm_(device.logicalDpiY() / 25.4),
          width_(device.width()),
          title_(ReportFont(16, true)),
          heading_(ReportFont(11, true)),
          body_(ReportFont(9)),
          cell_(ReportFont(8)),
          cellBold_(ReportFont(8, true)),
          caption_(CaptionFont(content.captions, TextWidths(), device)),
          titleMetrics_(title_, &device),
          headingMetrics_(heading_, &device),
          bodyMetrics_(body_, &device),
          cellMetrics_(cell_, &device),
          cellBoldMetrics_(cellBold_, &device),
          captionMetrics_(caption_, &device),
          lineHeight_(bodyMetrics_.height() * 1.3),
          rowHeight_(cellMetrics_.height() * 1.25),
          headingHeight_(headingMetrics_.height() * 1.6),
          pad_(kCellPadMillimetres * mm_) {
        const std::array<double, kTableColumns> widths = TextWidths();
        double x = 0;
        for (int c = 0; c < kTableColumns; ++c) {
            columnLeft_[c] = x;
            x += kColumnShares[c] * width_;
            columnRight_[c] = x;
            captions_[c] =
                captionMetrics_.elidedText(Text(content.captions[c]), Qt::ElideRight, widths[c]);
        }
    }

    void Draw() {
        const double footer = bodyMetrics_.height() * 2;
        ReportMeasures measures{.pageHeight = device_.height() - footer,
                                .blocks = {},
                                .gap = kGapMillimetres * mm_,
                                .tableLead = headingHeight_ + rowHeight_,
                                .tableHeader = rowHeight_,
                                .rowHeight = rowHeight_,
                                .rows = static_cast<int>(content_.rows.size())};
        std::vector<std::function<void(double top)>> blocks;
        const auto add = [&](double height, std::function<void(double top)> draw) {
            measures.blocks.push_back(height);
            blocks.push_back(std::move(draw));
        };
        add(titleMetrics_.height() * 1.4, [this](double top) { DrawTitle(top); });
        if (!content_.facts.empty()) {
            add(lineHeight_ * static_cast<double>(content_.facts.size()),
                [this](double top) { DrawFacts(top); });
        }
        if (!content_.statistics.empty()) {
            add(headingHeight_ + rowHeight_ * static_cast<double>(content_.statistics.size()),
                [this](double top) { DrawStatistics(top); });
        }
        if (content_.drawChart) {
            const double height = std::min(kChartMillimetres * mm_, measures.pageHeight);
            add(height, [this, height](double top) {
                painter_.save();
                const QRectF place(0, top, width_, height);
                painter_.setClipRect(place);
                content_.drawChart(painter_, place);
                painter_.restore();
            });
        }

        const ReportPlan plan = PlanReport(measures);
        for (int page = 0; page < plan.pages; ++page) {
            if (page > 0) {
                device_.newPage();
            }
            for (std::size_t b = 0; b < blocks.size(); ++b) {
                if (plan.blocks[b].page == page) {
                    blocks[b](plan.blocks[b].top);
                }
            }
            for (const TableSlice& slice : plan.table) {
                if (slice.page == page) {
                    DrawTableSlice(slice);
                }
            }
            DrawFooter(page + 1, plan.pages, measures.pageHeight + footer);
        }
    }

  private:
    // The width a table column leaves its text.
    std::array<double, kTableColumns> TextWidths() const {
        std::array<double, kTableColumns> widths{};
        for (int c = 0; c < kTableColumns; ++c) {
            widths[c] = kColumnShares[c] * width_ - 2 * kCellPadMillimetres * mm_;
        }
        return widths;
    }

    void DrawTitle(double top) {
        painter_.setFont(title_);
        painter_.drawText(QPointF(0, top + titleMetrics_.ascent()), Text(content_.title));
    }

    void DrawFacts(double top) {
        painter_.setFont(body_);
        double labelWidth = 0;
        for (const auto& [label, value] : content_.facts) {
            labelWidth = std::max(labelWidth, bodyMetrics_.horizontalAdvance(Text(label)));
        }
        double baseline = top + bodyMetrics_.ascent();
        for (const auto& [label, value] : content_.facts) {
            painter_.drawText(QPointF(0, baseline), Text(label));
            painter_.drawText(QPointF(labelWidth + 3 * mm_, baseline), Text(value));
            baseline += lineHeight_;
        }
    }

    void DrawHeading(double top, const std::string& text) {
        painter_.setFont(heading_);
        painter_.drawText(QPointF(0, top + headingMetrics_.ascent()), Text(text));
    }

    // The first column holds the names of the rows; the others share the rest.
    void DrawStatistics(double top) {
        DrawHeading(top, content_.statisticsTitle);
        const auto& table = content_.statistics;
        double nameWidth = 0;
        std::size_t columns = 0;
        for (const auto& row : table) {
            columns = std::max(columns, row.size());
            if (!row.empty()) {
                nameWidth = std::max(nameWidth, cellBoldMetrics_.horizontalAdvance(Text(row[0])));
            }
        }
        nameWidth = std::min(nameWidth + 2 * pad_, width_ / 3);
        const double valueWidth = columns > 1 ? (width_ - nameWidth) / double(columns - 1) : 0;
        double y = top + headingHeight_;
        for (std::size_t r = 0; r < table.size(); ++r) {
            const bool header = r == 0;
            const QFontMetricsF& metrics = header ? cellBoldMetrics_ : cellMetrics_;
            painter_.setFont(header ? cellBold_ : cell_);
            for (std::size_t c = 0; c < table[r].size(); ++c) {
                const double left = c == 0 ? 0 : nameWidth + valueWidth * double(c - 1);
                const double right = c == 0 ? nameWidth : left + valueWidth;
                const QString text =
                    metrics.elidedText(Text(table[r][c]), Qt::ElideRight, right - left - 2 * pad_);
                const double x = c == 0 ? pad_ : right - pad_ - metrics.horizontalAdvance(text);
                painter_.drawText(QPointF(x, y + metrics.ascent()), text);
            }
            y += rowHeight_;
            if (header) {
                painter_.drawLine(QPointF(0, y), QPointF(width_, y));
            }
        }
    }

    void DrawTableSlice(const TableSlice& slice) {
        double y = slice.top;
        if (slice.first) {
            DrawHeading(y, content_.tableTitle);
            y += headingHeight_;
        }
        painter_.setFont(caption_);
        for (int c = 0; c < kTableColumns; ++c) {
            DrawCell(c, y + captionMetrics_.ascent(), captions_[c], captionMetrics_);
        }
        y += rowHeight_;
        painter_.drawLine(QPointF(0, y), QPointF(width_, y));

        painter_.setFont(cell_);
        const double ascent = cellMetrics_.ascent();
        if (content_.rows.empty()) {
            painter_.drawText(QPointF(pad_, y + ascent), Text(content_.noRowsText));
        }
        for (int r = slice.firstRow; r < slice.firstRow + slice.rowCount; ++r) {
            const TableRow& row = content_.rows[static_cast<std::size_t>(r)];
            for (int c = 0; c < kTableColumns; ++c) {
                DrawCell(c, y + ascent, Text(row[c]), cellMetrics_);
            }
            y += rowHeight_;
        }
    }

    void DrawCell(int column, double baseline, const QString& text, const QFontMetricsF& metrics) {
        const double x = kRightAligned[column]
                             ? columnRight_[column] - pad_ - metrics.horizontalAdvance(text)
                             : columnLeft_[column] + pad_;
        painter_.drawText(QPointF(x, baseline), text);
    }

    void DrawFooter(int page, int pages, double bottom) {
        painter_.setFont(body_);
        const double baseline = bottom - bodyMetrics_.descent();
        painter_.drawLine(QPointF(0, baseline - bodyMetrics_.height() * 1.2),
                          QPointF(width_, baseline - bodyMetrics_.height() * 1.2));
        painter_.drawText(QPointF(0, baseline), Text(content_.title));
        const QString label =
            Text(content_.pageLabel).arg(QString::number(page), QString::number(pages));
        painter_.drawText(QPointF(width_ - bodyMetrics_.horizontalAdvance(label), baseline), label);
    }

    const ReportContent& content_;
    QPagedPaintDevice& device_;
    QPainter& painter_;
    const double mm_;
    const double width_;
    const QFont title_, heading_, body_, cell_, cellBold_, caption_;
    const QFontMetricsF titleMetrics_, headingMetrics_, bodyMetrics_, cellMetrics_,
        cellBoldMetrics_, captionMetrics_;
    const double lineHeight_, rowHeight_, headingHeight_, pad_;
    std::array<double, kTableColumns> columnLeft_{}, columnRight_{};
    std::array<QString, kTableColumns> captions_;
};

}  // namespace

bool DrawReport(const ReportContent& content, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    ReportPainter(content, device, painter).Draw();
    return painter.end();
}

void SetReportPage(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
}

}  // namespace vx
