#include "app/QtFileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

namespace vx {

namespace {
std::optional<std::string> Chosen(const QString& name) {
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return name.toStdString();
}
}  // namespace

std::optional<std::string> QtFileDialogs::AskSaveName(const std::string& lastName) {
    return Chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), {},
                                               QString::fromStdString(lastName), {}, nullptr,
                                               QFileDialog::DontConfirmOverwrite));
}

std::optional<std::string> QtFileDialogs::AskOpenName(const std::string& lastName) {
    return Chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), {},
                                               QString::fromStdString(lastName)));
}

std::optional<std::string> QtFileDialogs::AskExportName(const std::string& lastName,
                                                        const std::string& filters) {
    QString chosenFilter;
    QString name = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), {}, QString::fromStdString(lastName),
        QString::fromStdString(filters), &chosenFilter, QFileDialog::DontConfirmOverwrite);
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) {
        // "PDF (*.pdf)" gives ".pdf".
        static const QRegularExpression firstSuffix(R"(\*(\.[^ )]+))");
        const QRegularExpressionMatch match = firstSuffix.match(chosenFilter);
        if (match.hasMatch()) {
            name += match.captured(1);
        }
    }
    return Chosen(name);
}

bool QtFileDialogs::AskReplace(const std::string& question) {
    return QMessageBox::question(
               QApplication::activeWindow(), "WARNING", QString::fromStdString(question),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace vx
