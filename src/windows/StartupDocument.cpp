#include "StartupDocument.h"

#include "CommandLine.h"
#include "DocumentWindow.h"
#include "MainCommands.h"
#include "WindowServices.h"

namespace StartupDocument {

void openWhenReady(DocumentWindow& window, std::vector<std::string> files) {
    if (files.empty())
        return;
    // Once, so a later reload (an appearance change) does not open the file again; after the
    // ready report has been handled everywhere, so the message box of a file that cannot be
    // read does not sit inside the editor's callback; and after the question about drafts of
    // an earlier session, so the file neither opens behind it nor is replaced by a restored
    // draft without a word (opened over a restored draft, it asks about that draft's changes
    // first).
    window.afterEditorReady([&window, files = std::move(files)] {
        window.commands().whenDraftsAnswered([&window, files] {
            if (files.size() == 1)
                window.commands().openFile(files.front());
            else
                window.services().showMessage(CommandLine::tooManyFilesMessage(files));
        });
    });
}

} // namespace StartupDocument
