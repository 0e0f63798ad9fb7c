#pragma once

#include <string>

#include "report/ReportContent.h"

namespace vx {

// Writes the report as a PDF file. The file is replaced only once the whole report is
// written; false when it could not be.
bool WriteReportPdf(const ReportContent& content, const std::string& path);

}  // namespace vx
