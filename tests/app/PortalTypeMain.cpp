// portal-type: types each argument, then Return, into the focused program through the
// desktop's remote-desktop portal on the session bus, as the program does in a Wayland
// session with "Mean to key buffer" on. For trying the typing on a real desktop
// (tests/portal-on-kwin); it runs until it is ended, and ends with status 1 at the
// first message the typing gives.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/PortalKeyboard.h"
#include "app/QtTimerFactory.h"
#include "support/FixedFolders.h"

namespace {

class ConsoleMessages final : public vx::MessageSink {
  public:
    void Show(const std::string& text, const std::string& caption, vx::MessageIcon,
              std::function<void()>) override {
        std::fprintf(stderr, "portal-type: %s: %s\n", caption.c_str(), text.c_str());
        QCoreApplication::exit(1);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    vx::Settings settings;
    settings.KeyBufDelayTimeMs = 10;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--pause") == 0) {
        settings.KeyBufDelayTimeMs = std::atoi(argv[2]);
        first = 3;
    }
    // A restore token, where the portal hands one out, goes here and not into the
    // user's settings.
    QTemporaryDir folder;
    vx::test::FixedFolders folders;
    folders.applicationData = folder.path().toStdString();
    ConsoleMessages messages;
    vx::QtTimerFactory timers;
    vx::PortalKeyboard keyboard(QDBusConnection::sessionBus(), settings, folders, messages, timers);
    for (int i = first; i < argc; ++i) {
        keyboard.TypeText(argv[i]);
    }
    return QCoreApplication::exec();
}
