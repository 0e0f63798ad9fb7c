#include "datasets/DataSetFileParse.h"

#include <array>

#include "base/TextEncoding.h"
#include "measurement/DataSetStore.h"

namespace vx {

namespace {

using Reason = DataSetFileStop::Reason;

// Header words per caption of columns 1 to 8; word 1 is "Number", the last one the
// window length.
constexpr std::array<int, 8> kCaptionWords = {1, 1, 3, 3, 3, 3, 3, 3};
// Date and time may hold blanks: they are read as fields up to their TAB, the texts
// after them as words.
constexpr size_t kFieldTexts = 2;

class Parser {
  public:
    Parser(DataSetFileScanner& in, DataSetFileContent& out) : in_(in), out_(out) {}

    void Run();

  private:
    // False, with the stop noted, when the read did not succeed.
    bool Succeeded(DataSetFileScanner::Result result, Reason tooLong);
    bool Word(std::string& word) { return Succeeded(in_.Word(word), Reason::WordTooLong); }
    bool Field(std::string& field) { return Succeeded(in_.Field(field), Reason::FieldTooLong); }
    bool ReadHeader();
    bool ReadDataLine(DataSetFileLine& line);

    DataSetFileScanner& in_;
    DataSetFileContent& out_;
    int32_t numbered_ = 0;
};

bool Parser::Succeeded(DataSetFileScanner::Result result, Reason tooLong) {
    if (result == DataSetFileScanner::Result::Ok) {
        return true;
    }
    const bool failed = result == DataSetFileScanner::Result::ReadFailed;
    out_.stop = DataSetFileStop{failed ? Reason::ReadFailed : tooLong, in_.Line(),
                                failed ? in_.ReadError() : 0};
    return false;
}

void Parser::Run() {
    // A first word too long for the word buffer is no "Number" either.
    std::string first;
    const auto result = in_.Word(first);
    if (result == DataSetFileScanner::Result::ReadFailed) {
        Succeeded(result, Reason::ReadFailed);
        return;
    }
    out_.known = result == DataSetFileScanner::Result::Ok && first == "Number";
    if (!out_.known || !ReadHeader()) {
        return;
    }
    while (!in_.AtEnd()) {
        if (!ReadDataLine(out_.lines.emplace_back())) {
            return;
        }
    }
}

bool Parser::ReadHeader() {
    for (int words : kCaptionWords) {
        std::string caption;
        std::string word;
        for (int k = 0; k < words; ++k) {
            if (!Word(word)) {
                return false;
            }
            caption += word;
        }
        out_.captions.push_back(Cp1252ToUtf8(caption));
    }
    std::string windowLength;
    return Word(windowLength);
}

bool Parser::ReadDataLine(DataSetFileLine& line) {
    std::string number;
    if (!Word(number)) {
        return false;
    }
    if (number.empty()) {
        return true;
    }
    line.line = in_.Line();
    if (numbered_ == DataSetStore::kDataListSize) {
        out_.stop = DataSetFileStop{Reason::StoreFull, in_.Line()};
        return false;
    }
    ++numbered_;
    line.number = Cp1252ToUtf8(number);

    std::string afterNumber;  // the TAB that follows the number
    if (!Field(afterNumber)) {
        return false;
    }
    // Both fields are read before either is taken, the words one by one.
    std::array<std::string, kFieldTexts> fields;
    for (std::string& field : fields) {
        if (!Field(field)) {
            return false;
        }
    }
    tDataListArray& record = line.record;
    for (size_t c = 0; c < kFieldTexts; ++c) {
        record.*kRecordTexts[c] = Cp1252ToUtf8(fields[c]);
    }
    std::string word;
    for (size_t c = kFieldTexts; c < kRecordTexts.size(); ++c) {
        if (!Word(word)) {
            return false;
        }
        record.*kRecordTexts[c] = Cp1252ToUtf8(word);
    }
    return true;
}

}  // namespace

DataSetFileContent ParseDataSetFile(DataSetFileScanner& in) {
    DataSetFileContent content;
    Parser(in, content).Run();
    return content;
}

DataSetFileContent ParseDataSetFile(std::string_view bytes) {
    DataSetFileScanner in(bytes);
    return ParseDataSetFile(in);
}

}  // namespace vx
