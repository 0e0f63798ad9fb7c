#include "app/LimitsDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QVBoxLayout>

namespace vx {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A limit in the field as the user writes numbers.
QString FieldText(std::optional<double> limit, const std::string& decimalSeparator) {
    return Q(LimitText(limit)).replace('.', Q(decimalSeparator));
}

}  // namespace

LimitsDialog::LimitsDialog(const ToleranceLimits& current, const std::string& unit,
                           const std::string& decimalSeparator, const TextLookup& translate,
                           QWidget* parent)
    : QDialog(parent), translate_(translate) {
    setObjectName("LimitsDialog");
    setWindowTitle(Q(translate("Tolerance limits")));
    auto* grid = new QGridLayout;
    const auto addLimit = [&](int row, const char* caption, std::optional<double> limit,
                              QCheckBox*& check, QLineEdit*& field) {
        check = new QCheckBox(Q(translate(caption)), this);
        field = new QLineEdit(FieldText(limit, decimalSeparator), this);
        check->setChecked(limit.has_value());
        field->setEnabled(limit.has_value());
        connect(check, &QCheckBox::toggled, field, &QLineEdit::setEnabled);
        grid->addWidget(check, row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(new QLabel(Q(unit), this), row, 2);
    };
    addLimit(0, "Lower limit", current.lower, lowerCheck, lowerField);
    addLimit(1, "Upper limit", current.upper, upperCheck, upperField);

    problem = new QLabel(this);
    QPalette red = problem->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    problem->setPalette(red);

    auto* buttons = new QDialogButtonBox(this);
    okButton = buttons->addButton(Q(translate("OK")), QDialogButtonBox::AcceptRole);
    cancelButton = buttons->addButton(Q(translate("Cancel")), QDialogButtonBox::RejectRole);
    okButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &LimitsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LimitsDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(problem);
    layout->addWidget(buttons);
}

std::optional<ToleranceLimits> LimitsDialog::Entered() {
    ToleranceLimits entered;
    for (auto [check, field, limit] : {std::tuple{lowerCheck, lowerField, &entered.lower},
                                       std::tuple{upperCheck, upperField, &entered.upper}}) {
        if (!check->isChecked()) {
            continue;
        }
        *limit = ReadLimit(field->text().trimmed().toStdString());
        if (!*limit) {
            problem->setText(Q(translate_("Enter a number for each limit that is checked.")));
            field->setFocus();
            return std::nullopt;
        }
    }
    if (entered.lower && entered.upper && *entered.lower > *entered.upper) {
        problem->setText(Q(translate_("The lower limit is above the upper limit.")));
        lowerField->setFocus();
        return std::nullopt;
    }
    problem->clear();
    return entered;
}

void LimitsDialog::accept() {
    if (Entered()) {
        QDialog::accept();
    }
}

}  // namespace vx
