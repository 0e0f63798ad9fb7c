#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

#include "base/MessageSink.h"

namespace vx {

// Message boxes with one OK button, shown without blocking: Show() returns at once and
// the event loop, with the window's timers, goes on while a box is open.
// Overlong names in the text are shortened to their start and end (ShortenLongNames).
// Create it on the user-interface thread; Show() may be called from any thread.
class QtMessageSink final : public MessageSink {
  public:
    QtMessageSink();
    void Show(const std::string& text, const std::string& caption, MessageIcon icon,
              std::function<void()> onClosed) override;

    // Boxes opened from now on belong to this window: they stay above it, so that a
    // click on the window cannot bury them, and leave it usable. Without it (before
    // the window exists) a box has no owner.
    void SetOwnerWindow(QWidget* window) { owner_ = window; }

    // The main window has closed: every open box closes without running what was to
    // follow it, and no further box opens.
    void CloseAll();

  private:
    void OpenBox(const QString& text, const QString& caption, MessageIcon icon,
                 std::function<void()> onClosed);

    // Lives on the user-interface thread; boxes asked for elsewhere are queued to it,
    // and dropped if the sink is gone by then.
    QObject uiThread_;
    // Shared with the boxes' close handlers, which may outlive the sink.
    std::shared_ptr<bool> closedAll_ = std::make_shared<bool>(false);
    std::vector<QPointer<QMessageBox>> boxes_;
    QPointer<QWidget> owner_;
};

}  // namespace vx
