#pragma once

#include <clocale>
#include <string>

namespace vx::test {

// The numeric part of the process locale, for as long as it lives.
class NumericLocale {
  public:
    explicit NumericLocale(const char* name) : previous_(std::setlocale(LC_NUMERIC, nullptr)) {
        valid_ = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~NumericLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;
    bool Valid() const { return valid_; }

  private:
    std::string previous_;
    bool valid_ = false;
};

}  // namespace vx::test
