#include "app/CaptionFit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>

namespace vx {

void CaptionFit::AutoSize(QLabel* label) {
    autoSized_.push_back(label);
}

void CaptionFit::FitInto(QLabel* label, int room) {
    labelRooms_.push_back({label, label->font(), room});
}

void CaptionFit::Fit(QWidget& window) const {
    const auto fit = [](QWidget& control, QFont designed, auto width, int room) {
        while (designed.pixelSize() > kSmallestCaptionPixels && width(designed) > room) {
            designed.setPixelSize(designed.pixelSize() - 1);
        }
        if (control.font() != designed) {
            control.setFont(designed);
        }
    };
    for (QAbstractButton* button :
         window.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        fit(
            *button, window.font(), [button](const QFont& f) { return CaptionWidth(*button, f); },
            button->width());
    }
    for (const LabelRoom& caption : labelRooms_) {
        QLabel* label = caption.label;
        fit(
            *label, caption.designed,
            [label](const QFont& f) { return QFontMetrics(f).horizontalAdvance(label->text()); },
            caption.room);
    }
    for (QLabel* label : autoSized_) {
        label->adjustSize();
    }
}

// The width the style gives a button or check box with its caption in the given font.
int CaptionFit::CaptionWidth(const QAbstractButton& button, const QFont& font) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.fontMetrics = QFontMetrics(font);
    option.text = button.text();
    const QSize text = option.fontMetrics.size(Qt::TextShowMnemonic, button.text());
    const QStyle::ContentsType kind = qobject_cast<const QCheckBox*>(&button) != nullptr
                                          ? QStyle::CT_CheckBox
                                          : QStyle::CT_PushButton;
    return button.style()->sizeFromContents(kind, &option, text, &button).width();
}

}  // namespace vx
