#include "datasets/DataSetFileScanner.h"

namespace vx {

namespace {

bool IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

DataSetFileScanner::DataSetFileScanner(Source source) : source_(std::move(source)) {}

DataSetFileScanner::DataSetFileScanner(std::string_view bytes) : bytes_(bytes) {}

int DataSetFileScanner::Peek() {
    if (position_ == bytes_.size() && source_) {
        bytes_ = source_(readError_);
        position_ = 0;
        if (bytes_.empty()) {
            source_ = nullptr;  // the end, or a failed read: nothing more comes
        }
    }
    return position_ < bytes_.size() ? static_cast<unsigned char>(bytes_[position_]) : -1;
}

void DataSetFileScanner::Take() {
    if (bytes_[position_++] == '\n') {
        ++line_;
    }
}

DataSetFileScanner::Result DataSetFileScanner::Word(std::string& word) {
    word.clear();
    while (IsBlank(Peek())) {
        Take();
    }
    textLine_ = line_;
    for (int c = Peek(); c >= 0 && !IsBlank(c); c = Peek()) {
        if (word.size() == kMaxWordLength) {
            return Result::TooLong;
        }
        word += static_cast<char>(c);
        Take();
    }
    if (Peek() < 0) {
        atEnd_ = true;
    }
    return readError_ != 0 ? Result::ReadFailed : Result::Ok;
}

DataSetFileScanner::Result DataSetFileScanner::Field(std::string& field) {
    field.clear();
    textLine_ = line_;
    for (int c = Peek(); c >= 0; c = Peek()) {
        Take();
        if (c == '\t') {
            return Result::Ok;
        }
        if (field.size() == kMaxFieldLength) {
            return Result::TooLong;
        }
        field += static_cast<char>(c);
    }
    atEnd_ = true;
    return readError_ != 0 ? Result::ReadFailed : Result::Ok;
}

}  // namespace vx
