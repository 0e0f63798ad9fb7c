// The save that a data error or a lost connection forces: the data sets go to a
// rescue file at once, then the user is asked for a file of their own.
#include <ctime>

#include "app/TForm1.h"
#include "base/Folders.h"

namespace vx {

RescueOutcome TForm1::WriteRescue() {
    return WriteRescueFile(RescuePlaces(services_.folders), DataLines(), std::time(nullptr));
}

void TForm1::ForcedSave(RescueOutcome rescue, std::function<void()> whenSafe) {
    // Data sets the poll took from the ring after the fault go into the rescue too.
    rescue = UpdateRescueFile(std::move(rescue), RescuePlaces(services_.folders), DataLines(),
                              std::time(nullptr));
    const bool saved = SaveDataSets();
    const FileMessage message = RescueMessage(rescue, saved);
    if (message.text.empty()) {
        if (whenSafe) {
            whenSafe();
        }
        return;
    }
    if (!rescue.written && !saved) {
        whenSafe = {};
    }
    services_.messages.Show(message.text, message.caption, MessageIcon::None, std::move(whenSafe));
}

std::filesystem::path TForm1::SaveCopyFolder() const {
    return PerUserFolder(services_.folders).value_or(services_.folders.WorkingDirectory());
}

}  // namespace vx
