#include "StartupDocument.h"

#include "CommandLine.h"
#include "Window_Main.h"

#include <Pellam.h>
#include <memory>

namespace StartupDocument {

void openWhenReady(Window_Main& window, std::vector<std::string> files) {
    if (files.empty())
        return;
    // Heard after the window's own ready handling; it acts on the first report only, so a
    // later reload (an appearance change) does not open the file again.
    auto pending = std::make_shared<bool>(true);
    window.Pellam1->ckReady.add([&window, pending, files = std::move(files)](const std::string&) {
        if (!*pending)
            return;
        *pending = false;
        // After the ready report has been handled everywhere, so the message box of a file
        // that cannot be read does not sit inside the editor's callback; and after the
        // question about drafts of an earlier session, so the file neither opens behind it nor
        // is replaced by a restored draft without a word (opened over a restored draft, it
        // asks about that draft's changes first).
        window.CallAfter([&window, files] {
            window.commands_.whenDraftsAnswered([&window, files] {
                if (files.size() == 1)
                    window.commands_.openFile(files.front());
                else
                    window.services().showMessage(CommandLine::tooManyFilesMessage(files));
            });
        });
    });
}

} // namespace StartupDocument
