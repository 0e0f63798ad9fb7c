#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace vx::test {

// What a command prints on its standard output.
inline std::string CommandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            output.append(buffer, n);
        }
        pclose(pipe);
    }
    return output;
}

// The text of a PDF file as poppler's pdftotext reads it, laid out as on the page;
// page 0 is the whole document.
inline std::string PdfText(const std::filesystem::path& pdf, int page = 0) {
    const std::string pages =
        page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return CommandOutput("pdftotext -layout" + pages + " '" + pdf.string() + "' - 2>/dev/null");
}

// The number of pages pdfinfo counts; 0 when it cannot read the file.
inline int PdfPages(const std::filesystem::path& pdf) {
    const std::string info = CommandOutput("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

}  // namespace vx::test
