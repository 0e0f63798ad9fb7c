#pragma once

#include <string_view>

namespace vx::command {

// The commands of the window's device buttons. The start-up sequence sends the first
// two among its queries and ends with the zero clear. The zero and peak commands are
// answered in the measuring stream, by a sample's status byte, not on the reply pipe.
inline constexpr std::string_view kGetFirmware = "#I05";  // reply: the firmware text
inline constexpr std::string_view kGetError = "#Y00";     // reply: the instrument's error
inline constexpr std::string_view kClearError = "#Y01";
inline constexpr std::string_view kZero = "#A03";        // a new zero reference
inline constexpr std::string_view kClearZero = "#A13";   // the zero reference back to 0
inline constexpr std::string_view kClearPeaks = "#B03";  // the peaks start anew

}  // namespace vx::command
