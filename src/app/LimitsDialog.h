#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <optional>
#include <string>

#include "judging/ToleranceLimits.h"

namespace vx {

using TextLookup = std::function<std::string(const std::string&)>;

// The tolerance limits of the mean value, each switched on by its check box and
// entered in the instrument's unit with either decimal mark. OK closes the dialog only
// with limits that can be taken; else the dialog says why and stays open.
class LimitsDialog final : public QDialog {
  public:
    LimitsDialog(const ToleranceLimits& current, const std::string& unit,
                 const std::string& decimalSeparator, const TextLookup& translate, QWidget* parent);

    // The limits as entered; nullopt, with the reason shown, when they cannot be taken.
    std::optional<ToleranceLimits> Entered();
    void accept() override;

    QCheckBox* lowerCheck;
    QLineEdit* lowerField;
    QCheckBox* upperCheck;
    QLineEdit* upperField;
    // Why the limits cannot be taken; empty while they can.
    QLabel* problem;
    QPushButton* okButton;
    QPushButton* cancelButton;

  private:
    TextLookup translate_;
};

}  // namespace vx
