#include "workbook/WorkbookWriter.h"

#include <locale.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "base/FileReplace.h"
#include "base/TextEncoding.h"
#include "datasets/DataSetFileSave.h"
#include "workbook/WorkbookCells.h"

namespace vx {

namespace {

constexpr const char* kDateTimeFormat = "yyyy-mm-dd hh:mm:ss.000";
constexpr double kNarrowestColumn = 8.0;
constexpr double kWidestColumn = 60.0;

// Characters of a UTF-8 text, for column widths.
size_t Characters(const std::string& text) {
    return Utf8CodePoints(text).size();
}

// Widths of a sheet's columns, from the widest text each shows.
class ColumnWidths {
  public:
    void Fit(lxw_col_t column, size_t characters) {
        double& width = widths_[column];
        width = std::clamp(static_cast<double>(characters) + 2.0, std::max(width, kNarrowestColumn),
                           kWidestColumn);
    }
    void Apply(lxw_worksheet* sheet) const {
        for (const auto& [column, width] : widths_) {
            worksheet_set_column(sheet, column, column, width, nullptr);
        }
    }

  private:
    std::map<lxw_col_t, double> widths_;
};

// An anonymous file in memory. libxlsxwriter writes only to a file it opens by name;
// the workbook is assembled there and then saved as a whole.
class MemoryFile {
  public:
    MemoryFile() : fd_(memfd_create("workbook", MFD_CLOEXEC)) {}
    ~MemoryFile() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    bool Opened() const { return fd_ >= 0; }
    std::string Name() const { return "/proc/self/fd/" + std::to_string(fd_); }
    // Its contents; nullopt and errno when they cannot be read.
    std::optional<std::string> Contents() const {
        struct stat st {};
        if (fstat(fd_, &st) != 0) {
            return std::nullopt;
        }
        std::string bytes(static_cast<size_t>(st.st_size), '\0');
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got =
                pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return std::nullopt;
            }
            done += static_cast<size_t>(got);
        }
        return bytes;
    }

  private:
    int fd_;
};

// The "C" locale on this thread while it lives: libxlsxwriter prints numbers with the
// thread's locale, and a decimal comma in the file makes every number unreadable.
class CNumbers {
  public:
    CNumbers() : c_(newlocale(LC_ALL_MASK, "C", nullptr)) {
        if (c_ != nullptr) {
            previous_ = uselocale(c_);
        }
    }
    ~CNumbers() {
        if (c_ != nullptr) {
            uselocale(previous_);
            freelocale(c_);
        }
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

  private:
    locale_t c_;
    locale_t previous_ = nullptr;
};

class WorkbookBuilder {
  public:
    explicit WorkbookBuilder(const std::string& fileName) : book_(workbook_new(fileName.c_str())) {}
    ~WorkbookBuilder() {
        if (book_ != nullptr) {
            workbook_close(book_);
        }
    }
    WorkbookBuilder(const WorkbookBuilder&) = delete;
    WorkbookBuilder& operator=(const WorkbookBuilder&) = delete;

    // Why the workbook cannot be made; nullopt when it can.
    std::optional<std::string> Failure() const {
        if (book_ == nullptr) {
            return "the workbook cannot be created";
        }
        return std::nullopt;
    }

    std::optional<std::string> AddDataSheet(const WorkbookContent& content) {
        lxw_worksheet* sheet = AddSheet(content.dataSheetName);
        if (sheet == nullptr) {
            return SheetNameFailure(content.dataSheetName);
        }
        ColumnWidths widths;
        const auto captions = DataSheetCaptions(content.captions);
        for (lxw_col_t c = 0; c < kDataSheetColumns; ++c) {
            worksheet_write_string(sheet, 0, c, captions[c].c_str(), Bold());
            widths.Fit(c, Characters(captions[c]));
        }
        worksheet_freeze_panes(sheet, 1, 0);
        lxw_row_t r = 1;
        for (const TableRow& row : content.rows) {
            const auto cells = DataSheetRow(row, content.decimalSeparator, content.locale);
            for (lxw_col_t c = 0; c < kDataSheetColumns; ++c) {
                widths.Fit(c, Write(sheet, r, c, cells[c]));
            }
            ++r;
        }
        widths.Apply(sheet);
        return std::nullopt;
    }

    std::optional<std::string> AddIdentitySheet(const WorkbookContent& content) {
        lxw_worksheet* sheet = AddSheet(content.identitySheetName);
        if (sheet == nullptr) {
            return SheetNameFailure(content.identitySheetName);
        }
        ColumnWidths widths;
        lxw_row_t r = 0;
        for (const auto& [label, value] : content.identity) {
            worksheet_write_string(sheet, r, 0, label.c_str(), Bold());
            worksheet_write_string(sheet, r, 1, value.c_str(), nullptr);
            widths.Fit(0, Characters(label));
            widths.Fit(1, Characters(value));
            ++r;
        }
        widths.Apply(sheet);
        return std::nullopt;
    }

    // Writes the file; nullopt on success, else the system's reason where there is
    // one (a full disk), libxlsxwriter's otherwise.
    std::optional<std::string> Close() {
        errno = 0;
        const lxw_error error = workbook_close(book_);
        const int systemError = errno;
        book_ = nullptr;
        if (error == LXW_NO_ERROR) {
            return std::nullopt;
        }
        if (systemError != 0) {
            return std::strerror(systemError);
        }
        std::string reason = lxw_strerror(error);
        while (reason.ends_with('.')) {
            reason.pop_back();
        }
        return reason;
    }

  private:
    lxw_worksheet* AddSheet(const std::string& name) {
        if (workbook_validate_sheet_name(book_, name.c_str()) != LXW_NO_ERROR) {
            return nullptr;
        }
        return workbook_add_worksheet(book_, name.c_str());
    }

    static std::string SheetNameFailure(const std::string& name) {
        return "\"" + name + "\" cannot name a sheet";
    }

    // Writes a cell; the characters it shows, for the column's width.
    size_t Write(lxw_worksheet* sheet, lxw_row_t r, lxw_col_t c, const WorkbookCell& cell) {
        if (const auto* number = std::get_if<NumberCell>(&cell)) {
            worksheet_write_number(sheet, r, c, number->value, NumberFormat(number->decimals));
            const size_t fraction =
                number->decimals > 0 ? 1 + static_cast<size_t>(number->decimals) : 0;
            return std::to_string(static_cast<long long>(number->value)).size() + fraction;
        }
        if (const auto* dateTime = std::get_if<DateTimeCell>(&cell)) {
            worksheet_write_number(sheet, r, c, dateTime->value, DateTimeFormat());
            return std::strlen(kDateTimeFormat);
        }
        if (const auto* text = std::get_if<std::string>(&cell)) {
            worksheet_write_string(sheet, r, c, text->c_str(), nullptr);
            return Characters(*text);
        }
        return 0;
    }

    lxw_format* Bold() {
        if (bold_ == nullptr) {
            bold_ = workbook_add_format(book_);
            format_set_bold(bold_);
        }
        return bold_;
    }

    lxw_format* DateTimeFormat() {
        if (dateTime_ == nullptr) {
            dateTime_ = workbook_add_format(book_);
            format_set_num_format(dateTime_, kDateTimeFormat);
        }
        return dateTime_;
    }

    // "0", "0.0", "0.00", ...: a value shows the decimals its text had.
    lxw_format* NumberFormat(int decimals) {
        lxw_format*& format = numbers_[decimals];
        if (format == nullptr) {
            format = workbook_add_format(book_);
            const std::string pattern =
                decimals > 0 ? "0." + std::string(static_cast<size_t>(decimals), '0') : "0";
            format_set_num_format(format, pattern.c_str());
        }
        return format;
    }

    lxw_workbook* book_;
    lxw_format* bold_ = nullptr;
    lxw_format* dateTime_ = nullptr;
    std::map<int, lxw_format*> numbers_;
};

// The workbook as the bytes of an .xlsx file, or why it could not be made.
std::optional<std::string> BuildWorkbook(const WorkbookContent& content, std::string& bytes) {
    MemoryFile memory;
    if (!memory.Opened()) {
        return std::strerror(errno);
    }
    const CNumbers numbers;
    WorkbookBuilder builder(memory.Name());
    std::optional<std::string> failure = builder.Failure();
    if (!failure) {
        failure = builder.AddDataSheet(content);
    }
    if (!failure) {
        failure = builder.AddIdentitySheet(content);
    }
    if (!failure) {
        failure = builder.Close();
    }
    if (failure) {
        return failure;
    }
    std::optional<std::string> contents = memory.Contents();
    if (!contents) {
        return std::strerror(errno);
    }
    bytes = std::move(*contents);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteWorkbook(const WorkbookContent& content,
                                         const std::filesystem::path& path) {
    std::string bytes;
    if (const auto reason = BuildWorkbook(content, bytes)) {
        std::error_code error;
        const OldFile old =
            std::filesystem::is_regular_file(path, error) ? OldFile::Unchanged : OldFile::None;
        return NotWrittenText(path.string(), {*reason, old});
    }
    if (const auto failure = ReplaceFileContents(path.string(), bytes)) {
        return NotWrittenText(path.string(), *failure);
    }
    return std::nullopt;
}

}  // namespace vx
