#pragma once

#include <QPagedPaintDevice>

#include "report/ReportContent.h"

namespace vx {

// Draws the report onto the pages of a device, its first page on: the one drawing
// for the PDF file and the printer. False when the device cannot be painted on.
bool DrawReport(const ReportContent& content, QPagedPaintDevice& device);

// A4 portrait with margins of 15 mm: the page the report is laid out for.
void SetReportPage(QPagedPaintDevice& device);

}  // namespace vx
