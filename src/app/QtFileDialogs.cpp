#include "app/QtFileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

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

bool QtFileDialogs::AskReplace(const std::string& question) {
    return QMessageBox::question(
               QApplication::activeWindow(), "WARNING", QString::fromStdString(question),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace vx
