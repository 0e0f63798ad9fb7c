#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace vx::test {

// The sheets of an .xlsx file as openpyxl reads them, printed by
// tests/workbook/DumpWorkbook.py: one line per row, cells joined by "|".
inline std::string ReadBackWorkbook(const std::filesystem::path& file) {
    const std::string command =
        std::string(VX_SYSTEM_PYTHON) + " " + VX_DUMP_WORKBOOK + " '" + file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return {};
    }
    std::string out;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, got);
    }
    EXPECT_EQ(pclose(pipe), 0) << out;
    return out;
}

}  // namespace vx::test
