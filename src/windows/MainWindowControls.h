#pragma once
// The main window's controls, by their names in the window. The window makes them and owns
// them (through wx's parent chain); its own helpers (keys, file drops, the commands' view)
// and the GUI tests reach them through Window_Main::controls(), nothing else does.

class Pellam;
class tsButton;
class wxSimplebook;
class wxStaticText;
class wxTextCtrl;
class wxWebView;
class wxWindow;

struct MainWindowControls {
    wxSimplebook* PagePanel1 = nullptr;
    /// Page 2 of PagePanel1 once the preview has been wanted.
    wxWebView* HTMLViewer1 = nullptr;
    wxTextCtrl* TextArea1 = nullptr;
    Pellam* Pellam1 = nullptr;
    wxWindow* Canvas_TabPanel = nullptr;
    tsButton* tsButton_Open = nullptr;
    tsButton* tsButton_Editor = nullptr;
    tsButton* tsButton_Preview = nullptr;
    tsButton* tsButton_Save = nullptr;
    tsButton* tsButton_Print = nullptr;
    tsButton* tsButton_Clear = nullptr;
    tsButton* tsButton_Help = nullptr;
    wxWindow* Canvas_footer = nullptr;
    wxStaticText* Label_Version1 = nullptr;
};
