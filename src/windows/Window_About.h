#pragma once
// The modal About window: product name, version, build date, copyright, the maker's web
// address as a link, and the CKEditor version its opener hands it. Its upper
// area (Canvas1) is painted light or dark with the desktop's appearance.
//
// Used through one shared instance: showModal() builds a fresh window, shows it, and destroys
// it once it has closed, so every opening computes its texts again.

#include <string>
#include <wx/dialog.h>

class LinkLabel;
class wxButton;
class wxPanel;
class wxStaticLine;
class wxStaticText;

class Window_About : public wxDialog {
public:
    /// The shared window, created (without a parent) when none exists; `ckVersion` is the
    /// editor's version that a new window shows.
    static Window_About* instance(const std::string& ckVersion = {});
    /// The shared window if one exists, else nullptr.
    static Window_About* existing();
    /// Shows the shared window modally and destroys it when it closes.
    static int showModal(const std::string& ckVersion = {});

    ~Window_About() override;

    wxButton* Button_Ok = nullptr;
    wxPanel* Canvas1 = nullptr;
    wxStaticText* Label1 = nullptr;
    wxStaticText* Label2 = nullptr;
    wxStaticLine* Separator1 = nullptr;
    wxStaticText* Label_Version = nullptr;
    wxStaticText* Label3 = nullptr;
    LinkLabel* LinkLabel1 = nullptr;

    /// The build date as the user's locale writes a date in full, without the time.
    static std::string longBuildDate();

private:
    explicit Window_About(const std::string& ckVersion);

    void createControls();
    /// Grows the boxes whose text no longer fits them, and the window around them.
    void fitToText();
    void applyColours();
    void Label_Version_Opening();
    void Label3_Opening(const std::string& ckVersion);
    void Canvas1_Paint(wxPaintEvent& event);
    void Button_Ok_Action(wxCommandEvent& event);
    void onSysColourChanged(wxSysColourChangedEvent& event);
    void askForCloseBoxOnly(wxShowEvent& event);
};
