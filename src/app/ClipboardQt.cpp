#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "desktop/Clipboard.h"

namespace vx {

namespace {

// Text and pictures on the clipboard selection; Qt keeps serving them to other
// programs while the event loop runs.
class QtClipboard final : public Clipboard {
  public:
    void SetText(const std::string& text) override {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
    }
    void SetImage(const ClipboardImage& image) override {
        // The view on the pixels is copied before they go.
        const QImage view(reinterpret_cast<const uchar*>(image.pixels.data()), image.width,
                          image.height, image.width * 4, QImage::Format_ARGB32);
        QGuiApplication::clipboard()->setImage(view.copy(), QClipboard::Clipboard);
    }
};

}  // namespace

Clipboard& SystemClipboard() {
    static QtClipboard clipboard;
    return clipboard;
}

}  // namespace vx
