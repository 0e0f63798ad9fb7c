#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QLabel>

#include <vector>

namespace vx {

// The window has no layout. Labels grow with their text, buttons keep their designed
// size. DejaVu Sans is wider than the designed face, and translations are longer than
// English: a caption that does not fit its button, or its room beside the next
// control, is drawn in the largest size that fits, down to kSmallestCaptionPixels.
class CaptionFit {
  public:
    // A label whose width follows its text.
    void AutoSize(QLabel* label);
    // A label whose text may take only `room` pixels, in its present font at most.
    void FitInto(QLabel* label, int room);
    // Fits the captions of the window's own buttons and check boxes, and the labels
    // named above.
    void Fit(QWidget& window) const;

  private:
    // The smallest character height a caption is drawn in, as the drop-down lists are.
    static constexpr int kSmallestCaptionPixels = 9;
    static int CaptionWidth(const QAbstractButton& button, const QFont& font);

    // A caption label, the font it was designed in and the width it may take.
    struct LabelRoom {
        QLabel* label;
        QFont designed;
        int room;
    };
    std::vector<QLabel*> autoSized_;
    std::vector<LabelRoom> labelRooms_;
};

}  // namespace vx
