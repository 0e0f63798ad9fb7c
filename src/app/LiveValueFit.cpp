#include "app/LiveValueFit.h"

#include <QFontMetrics>

#include <algorithm>

namespace vx {
namespace {

// Room kept free between a value and the next control in its row.
constexpr int kGap = 8;

bool Fits(const QFont& font, const LiveValueRoom& room) {
    const QFontMetrics metrics(font);
    const int width = room.roomEnd - kGap - room.label->x();
    const int baseline = room.label->y() + metrics.ascent();
    return std::ranges::all_of(room.widestTexts, [&](const QString& text) {
        return metrics.horizontalAdvance(text) <= width &&
               baseline + metrics.tightBoundingRect(text).bottom() < room.roomBottom;
    });
}

}  // namespace

void FitLiveValues(const std::vector<LiveValueRoom>& rooms) {
    for (const LiveValueRoom& room : rooms) {
        QFont font = room.label->font();
        font.setPixelSize(room.designedPixels);
        while (font.pixelSize() > 1 && !Fits(font, room)) {
            font.setPixelSize(font.pixelSize() - 1);
        }
        if (room.label->font() != font) {
            room.label->setFont(font);
        }
    }
}

}  // namespace vx
