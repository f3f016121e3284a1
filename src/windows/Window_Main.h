#pragma once
// The application's one document window: the toolbar strip with its seven buttons, the page
// panel with the editor (page 0), a text area (page 1) and the preview (page 2), and the footer
// with the version line. Used through one shared instance. The window lays out and paints;
// its buttons, their tooltips and menus and its keys come from CommandTable, what the commands
// do lives in MainCommands, and what the commands need of the platform in WindowServices.
//
// The window owns its controls (through wx's parent chain), its commands and its services.

#include "AnchorLayout.h"
#include "CommandTable.h"
#include "DocumentWindow.h"
#include "EditRouting.h"
#include "MainCommands.h"
#include "MainDocumentView.h"
#include "MainWindowControls.h"
#include "WxWindowServices.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/frame.h>

class Pellam;
class tsButton;
class wxWebView;

// The controls are a private base, so their names read the same inside the window and nobody
// outside reaches them but through controls().
class Window_Main : public wxFrame, public DocumentWindow, private MainWindowControls {
public:
    /// The shared window: created and shown on first use, and anew after it has closed.
    static Window_Main* instance();
    /// The shared window if one is open, else nullptr.
    static Window_Main* existing();

    ~Window_Main() override;
    /// Ends the shared instance at once; the window itself goes when wx deletes it.
    bool Destroy() override;

    /// The window's controls, for its own helpers and the GUI tests.
    const MainWindowControls& controls() const { return *this; }

    MainCommands& commands() override { return commands_; }
    WxWindowServices& services() override { return *services_; }
    void setServices(std::unique_ptr<WxWindowServices> services);
    void afterEditorReady(std::function<void()> fn) override;
    void close(bool force) override;
    void followAppearance() override;

    /// The toolbar button of `command`; nullptr for a command without one.
    tsButton* button(CommandId command) const;
    /// Runs `command` as one of its keys does (CommandTable::runFromKey), and lets every
    /// button ask its command again whether it is enabled.
    void runCommandFromKey(const Command& command);

    /// The content size the window is designed for, and its smallest one.
    static constexpr AnchorSize designSize{1024, 768};
    /// Wide enough that the right-hand toolbar buttons never reach the left-hand ones.
    static const AnchorSize minimumSize;

private:
    friend class MainDocumentView;

    Window_Main();

    /// Gives HTMLViewer1 its native view and makes it page 2, the first time it is asked.
    void ensurePreviewView();
    /// Names the editor and preview views for assistive technologies after the document's
    /// file, leaving the page's own title alone.
    void nameDocumentViews(const std::string& file);
    /// Repaints the strips, the buttons and the label, after an appearance change.
    void repaintAppearance();
    /// Rebuilds the editor in the skin of the current appearance around the document its page
    /// holds, keeping the user's place and giving the editor back the focus. Nothing changes
    /// when the page does not hand its document over.
    void reloadEditorForAppearance();

    /// Forgets the shared instance and hands back the shared menu bar.
    void letGo();
    void createControls();
    tsButton* createToolbarButton(const struct ToolbarButtonDesign& design);
    void anchor(wxWindow* control, unsigned anchors, AnchorSize designParent);
    void layOut(wxWindow* parent);
    /// Gives an anchored control a new design rectangle, in its parent's design.
    void redesign(wxWindow* control, const AnchorRect& design);
    /// Widens the toolbar buttons whose captions outgrew them (larger desktop text).
    void fitToolbarCaptions();
    /// Grows the version line when its text outgrew it.
    void fitVersionLine();

    void Pellam1_ckReady(const std::string& version);
    void Pellam1_ckDataChanged(const std::string& html);
    void Pellam1_ckUserError(const std::string& text);
    void Canvas_TabPanel_Paint(wxPaintEvent& event);
    void Canvas_footer_Paint(wxPaintEvent& event);
    void Label_Version1_Opening();
    void Closing(wxCloseEvent& event);
    void Opening();
    void routeEditCommand(wxCommandEvent& event);
    void updateEditItem(wxUpdateUIEvent& event);
    /// Runs `command` as its button or menu item does, when it is enabled, then refreshes.
    void runCommand(const Command& command);
    /// Each button takes its command's enabled state.
    void refreshCommands();

    struct Anchored {
        wxWindow* control;
        AnchorRect design;
        AnchorSize designParent;
        unsigned anchors;
    };
    std::vector<Anchored> anchored_;
    std::unique_ptr<WxWindowServices> services_;
    // The editor's failures waiting to be told to the user, or being told.
    std::vector<std::string> userErrorsWaiting_;
    bool previewCreated_ = false;
    /// The user has answered the unsaved-changes question for this close.
    bool closeAllowed_ = false;
    MainDocumentView documentView_{*this};
    EditRouting editRouting_;
    /// What waits for the editor's next ready report (afterEditorReady).
    std::vector<std::function<void()>> afterReady_;
    MainCommands commands_;
};
