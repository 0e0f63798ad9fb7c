#pragma once

#include <QApplication>

#include <string>
#include <tuple>

#include "app/LimitsDialog.h"
#include "app/TForm1.h"

namespace vx::test {

// Opens the window's limits dialog, enters the limits (empty: none) and presses OK.
// Returns the dialog when it is still open then, having refused them.
inline LimitsDialog* EnterLimits(TForm1& form, const std::string& lower, const std::string& upper) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // a dialog closed before
    form.LimitsClick();
    auto* dialog = form.findChild<LimitsDialog*>();
    if (dialog == nullptr) {
        return nullptr;
    }
    for (auto [check, field, text] : {std::tuple{dialog->lowerCheck, dialog->lowerField, lower},
                                      {dialog->upperCheck, dialog->upperField, upper}}) {
        check->setChecked(!text.empty());
        field->setText(QString::fromStdString(text));
    }
    dialog->okButton->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return form.findChild<LimitsDialog*>();
}

}  // namespace vx::test
