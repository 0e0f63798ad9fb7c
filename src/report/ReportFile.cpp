#include "report/ReportFile.h"

#include <QPdfWriter>
#include <QSaveFile>

#include "report/ReportPages.h"

namespace vx {

bool WriteReportPdf(const ReportContent& content, const std::string& path) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QPdfWriter writer(&file);
    SetReportPage(writer);
    writer.setTitle(QString::fromStdString(content.title));
    writer.setCreator(QStringLiteral("Software VX 212"));
    return DrawReport(content, writer) && file.commit();
}

}  // namespace vx
