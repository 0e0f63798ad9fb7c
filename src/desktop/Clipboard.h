#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx {

// A picture for the clipboard: 32-bit pixels 0xAARRGGBB, row by row from the top.
struct ClipboardImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// The system clipboard as the data-set export and the chart's copy use it.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's contents with the UTF-8 text.
    virtual void SetText(const std::string& text) = 0;
    // Replaces the clipboard's contents with the picture.
    virtual void SetImage(const ClipboardImage& image) = 0;
};

// The desktop's clipboard, through Qt; needs the application object when used.
Clipboard& SystemClipboard();

}  // namespace vx
