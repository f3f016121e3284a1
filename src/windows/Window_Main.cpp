#include "Window_Main.h"

#include "ToolbarIcons.h"
#include "WindowShortcuts.h"
#include "WxWindowServices.h"

#include <AppVersion.h>
#include <DebugLog.h>
#include <MainMenuBar.h>
#include <Pellam.h>
#include <tsButton.h>
#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/simplebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/webview.h>

namespace {
Window_Main* shared = nullptr;

wxColour rgb(std::uint32_t value) {
    return wxColour((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// The strips' colours; the idle buttons use the same ones, so only their icons and captions
// stand out against the strip.
struct StripColours {
    std::uint32_t fill;
    std::uint32_t rule;
};
constexpr StripColours lightStrip{0xEFEFEF, 0xD8D8D8};
constexpr StripColours darkStrip{0x1B1B1B, 0x2A2A2A};
constexpr std::uint32_t versionTextColour = 0x636363;
constexpr std::uint32_t editorBackground = 0xA38585;

const StripColours& stripColours() {
    return tsButton::DesktopIsDark() ? darkStrip : lightStrip;
}

// A drawable area that never takes the keyboard focus.
class Canvas : public wxWindow {
public:
    Canvas(wxWindow* parent, const wxPoint& pos, const wxSize& size)
        : wxWindow(parent, wxID_ANY, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {}
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }
};

AnchorRect rectOf(const wxWindow* w) {
    const wxRect r = w->GetRect();
    return {r.x, r.y, r.width, r.height};
}
} // namespace

struct ToolbarButtonDesign {
    tsButton* Window_Main::*member;
    const char* name;
    const char* caption;
    int left;
    int width;
    unsigned side;
    ButtonModel::Type type;
    bool pressed;
    int menuStyle;
    int borderStyle;
    int textSize;
    int captionDeltaX;
    bool enabled;
    const wxBitmapBundle& (*icon)();
    void (MainCommands::*action)();
};

namespace {
using Type = ButtonModel::Type;
// In creation order. All sit at top 1 with height 38 on the toolbar strip.
const ToolbarButtonDesign toolbarButtons[] = {
    {&Window_Main::tsButton_Open, "tsButton_Open", "Open", 599, 80, Anchor::Right, Type::Normal,
     false, 1, 0, 0, 26, true, &ToolbarIcons::open_16, &MainCommands::tsButton_Open_Action},
    {&Window_Main::tsButton_Editor, "tsButton_Editor", "Editor", 1, 129, Anchor::Left, Type::Sticky,
     true, 0, 3, 16, 28, true, &ToolbarIcons::Editor_16, &MainCommands::tsButton_Editor_Action},
    {&Window_Main::tsButton_Preview, "tsButton_Preview", "Preview", 130, 129, Anchor::Left,
     Type::Sticky, false, 0, 3, 16, 28, true, &ToolbarIcons::preview_18,
     &MainCommands::tsButton_Preview_Action},
    {&Window_Main::tsButton_Save, "tsButton_Save", "Save", 684, 80, Anchor::Right, Type::Normal,
     false, 1, 0, 0, 26, true, &ToolbarIcons::save_16, &MainCommands::tsButton_Save_Action},
    {&Window_Main::tsButton_Print, "tsButton_Print", "Print", 769, 80, Anchor::Right, Type::Normal,
     false, 0, 0, 0, 26, false, &ToolbarIcons::print_16, &MainCommands::tsButton_Print_Action},
    {&Window_Main::tsButton_Clear, "tsButton_Clear", "Clear", 854, 80, Anchor::Right, Type::Normal,
     false, 0, 0, 0, 26, true, &ToolbarIcons::clear_16, &MainCommands::tsButton_Clear_Action},
    {&Window_Main::tsButton_Help, "tsButton_Help", "Help", 939, 80, Anchor::Right, Type::Normal,
     false, 1, 0, 0, 26, true, &ToolbarIcons::help_16, &MainCommands::tsButton_Help_Action},
};
constexpr AnchorSize tabPanelDesignSize{1024, 40};
constexpr AnchorSize footerDesignSize{1024, 29};
} // namespace

Window_Main* Window_Main::instance() {
    if (!shared)
        shared = new Window_Main;
    return shared;
}

Window_Main* Window_Main::existing() {
    return shared;
}

Window_Main::Window_Main()
    : wxFrame(nullptr, wxID_ANY, "HTML Editor", wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE),
      services_(std::make_unique<WxWindowServices>(this)), commands_(*this) {
    // The menu bar first: on GTK it takes room from the frame, and the content size below is
    // that of the area under it.
    MainMenuBar::attachTo(this);
    SetClientSize(designSize.width, designSize.height);
    SetMinClientSize(wxSize(minimumSize.width, minimumSize.height));
    SetMaxClientSize(wxSize(32000, 32000));
    CentreOnScreen(wxBOTH);

    createControls();
    WindowShortcuts::attach(*this);

    Bind(wxEVT_CLOSE_WINDOW, &Window_Main::Closing, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { layOut(this); });
    Bind(wxEVT_MENU, &Window_Main::routeEditCommand, this, wxID_CUT, wxID_CLEAR);
    Bind(wxEVT_MENU, &Window_Main::routeEditCommand, this, wxID_SELECTALL);
    Bind(wxEVT_MENU, &Window_Main::routeEditCommand, this, wxID_UNDO);

    // The window opens as soon as it is built and shown, before the event loop turns: its
    // editor page is then the only one the editor view loads at start.
    Show();
    Label_Version1_Opening();
    Opening();
}

Window_Main::~Window_Main() {
    if (shared == this)
        shared = nullptr;
    // A preview view that was never made is no child window: nothing else deletes it.
    if (!previewCreated_)
        delete HTMLViewer1;
    // The menu bar is shared and must outlive this window.
    MainMenuBar::releaseFrom(this);
}

bool Window_Main::Destroy() {
    if (shared == this)
        shared = nullptr;
    MainMenuBar::releaseFrom(this);
    return wxFrame::Destroy();
}

void Window_Main::createControls() {
    const AnchorSize window = designSize;

    PagePanel1 = new wxSimplebook(this, wxID_ANY, wxPoint(0, 40), wxSize(1024, 700));
    PagePanel1->SetName("PagePanel1");
    anchor(PagePanel1, Anchor::All, window);

    // The pages fill the page panel; the panel itself does their anchoring.
    // The preview view exists from the start but gets its native view, and with it a web
    // process of its own, only once the editor is up (or the preview is first wanted), so it
    // does not compete with the editor's start.
    HTMLViewer1 = wxWebView::New(wxWebViewBackendDefault);

    TextArea1 = new wxTextCtrl(PagePanel1, wxID_ANY, "", wxDefaultPosition, wxSize(1024, 700),
                               wxTE_MULTILINE | wxBORDER_NONE);
    TextArea1->SetName("TextArea1");
    TextArea1->SetBackgroundColour(*wxWHITE);
    TextArea1->SetForegroundColour(*wxBLACK);
    TextArea1->SetFont(
        wxFont(wxFontInfo(14).Family(wxFONTFAMILY_TELETYPE).FaceName("Courier New")));
#if wxUSE_SPELLCHECK
    TextArea1->EnableProofCheck(wxTextProofOptions::Default());
#endif // Debian's wx 3.2 is built without a spell checker; the area then has none.

    Pellam1 = new Pellam(PagePanel1, wxID_ANY, wxDefaultPosition, wxSize(1024, 700));
    Pellam1->SetName("Pellam1");
    Pellam1->ckAllowSource = true;
    Pellam1->ckIsReadOnly = false;
    Pellam1->ckSkin = "";
    Pellam1->ckStartupMode = 0;
    Pellam1->ckToolbar = "";
    Pellam1->ckLanguage = "";
    Pellam1->rawHTML = "";
    Pellam1->SetBackgroundColour(rgb(editorBackground));
    Pellam1->ckReady = [this](const std::string& v) { Pellam1_ckReady(v); };
    Pellam1->ckDataChanged = [this](const std::string& html) { Pellam1_ckDataChanged(html); };

    PagePanel1->AddPage(Pellam1, "");
    PagePanel1->AddPage(TextArea1, "");
    PagePanel1->SetSelection(0);

    Canvas_TabPanel = new Canvas(this, wxPoint(0, 0), wxSize(1024, 40));
    Canvas_TabPanel->SetName("Canvas_TabPanel");
    Canvas_TabPanel->SetBackgroundStyle(wxBG_STYLE_PAINT);
    anchor(Canvas_TabPanel, Anchor::Left | Anchor::Top | Anchor::Right, window);
    Canvas_TabPanel->Bind(wxEVT_PAINT, &Window_Main::Canvas_TabPanel_Paint, this);
    Canvas_TabPanel->Bind(wxEVT_SIZE, [this](wxSizeEvent&) { layOut(Canvas_TabPanel); });

    for (const auto& design : toolbarButtons)
        createToolbarButton(design);

    Canvas_footer = new Canvas(this, wxPoint(0, 739), wxSize(1024, 29));
    Canvas_footer->SetName("Canvas_footer");
    anchor(Canvas_footer, Anchor::Left | Anchor::Right | Anchor::Bottom, window);
    Canvas_footer->Bind(wxEVT_PAINT, &Window_Main::Canvas_footer_Paint, this);
    Canvas_footer->Bind(wxEVT_SIZE, [this](wxSizeEvent&) { layOut(Canvas_footer); });

    // 591, 743 in window coordinates.
    Label_Version1 = new wxStaticText(Canvas_footer, wxID_ANY, "", wxPoint(591, 743 - 739),
                                      wxSize(422, 20), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    Label_Version1->SetName("Label_Version1");
    Label_Version1->SetForegroundColour(rgb(versionTextColour));
    wxFont labelFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    labelFont.SetPointSize(11);
    labelFont.SetWeight(wxFONTWEIGHT_NORMAL);
    labelFont.SetStyle(wxFONTSTYLE_NORMAL);
    labelFont.SetUnderlined(false);
    Label_Version1->SetFont(labelFont);
    Label_Version1->SetLabel("Veltrane's Zelmora HTML Editor");
    anchor(Label_Version1, Anchor::Right | Anchor::Bottom, footerDesignSize);
}

tsButton* Window_Main::createToolbarButton(const ToolbarButtonDesign& d) {
    auto* b = new tsButton(Canvas_TabPanel, wxID_ANY, wxPoint(d.left, 1), wxSize(d.width, 38));
    this->*d.member = b;
    b->SetName(d.name);
    b->Icon = d.icon();

    b->BorderWidth(1);
    b->ArcSize = 0;
    b->CaptionAlign = 1;
    b->CaptionPlacement = 0;
    b->CaptionDeltaY = 0;
    b->TextFont = "System";
    b->Bold = false;
    b->AutoTextColor = false;
    b->IconAlign = 1;
    b->IconPlacement = 0;
    b->IconDeltaX = 4;
    b->IconDeltaY = 0;
    b->ScaleIcon = false;
    b->IconData_x1("");
    b->IconData_x1Dk("");
    b->IconData_x2("");
    b->IconData_x2Dk("");
    b->DarkModeSupport(ButtonModel::Mode::Auto);
    b->HasBackgroundColor = true;
    b->mCurrentBackgroundColor = 0x000000;
    b->BorderColor = b->BorderColorHover = b->BorderColorPressed = lightStrip.rule;
    b->BorderColorDk = b->BorderColorHoverDk = b->BorderColorPressedDk = darkStrip.rule;
    b->TextColor = b->TextColorPressed = 0x636363;
    b->TextColorDk = b->TextColorPressedDk = 0xE4E4E4;
    b->BackgroundColor = lightStrip.fill;
    b->BackgroundColorDk = darkStrip.fill;
    b->BackgroundColorHover = 0xF4F4F4;
    b->BackgroundColorHoverDk = 0x000000;
    b->BackgroundColorPressed = b->BackgroundColorToggle = 0xFFFFFF;
    b->BackgroundColorPressedDk = b->BackgroundColorToggleDk = 0x3D3D3D;

    b->Caption(d.caption);
    b->ButtonType = d.type;
    b->Pressed(d.pressed);
    b->MenuStyle = d.menuStyle;
    b->BorderStyle = d.borderStyle;
    b->TextSize = d.textSize;
    b->CaptionDeltaX = d.captionDeltaX;
    b->Enable(d.enabled);

    anchor(b, Anchor::Top | d.side, tabPanelDesignSize);
    b->Action = [this, action = d.action] { (commands_.*action)(); };
    return b;
}

void Window_Main::anchor(wxWindow* control, unsigned anchors, AnchorSize designParent) {
    anchored_.push_back({control, rectOf(control), designParent, anchors});
}

void Window_Main::layOut(wxWindow* parent) {
    const wxSize size = parent->GetClientSize();
    for (const auto& a : anchored_) {
        if (a.control->GetParent() != parent)
            continue;
        const AnchorRect r = anchoredRect(a.design, a.designParent, a.anchors, {size.x, size.y});
        a.control->SetSize(r.x, r.y, r.width, r.height);
    }
}

void Window_Main::setServices(std::unique_ptr<WindowServices> services) {
    services_ = std::move(services);
}

void Window_Main::PrintHTMLViewer() {
    commands_.PrintHTMLViewer();
}

void Window_Main::RefreshPreview() {
    commands_.RefreshPreview();
}

void Window_Main::repaintAppearance() {
    // Every child asks the appearance afresh when it paints.
    std::function<void(wxWindow*)> refresh = [&](wxWindow* w) {
        w->Refresh();
        for (wxWindow* child : w->GetChildren())
            refresh(child);
    };
    refresh(this);
}

void Window_Main::Pellam1_ckReady(const std::string& version) {
    DebugLog::write("ckReady: " + version);
    CallAfter([this] { ensurePreviewView(); });
}

void Window_Main::ensurePreviewView() {
    if (previewCreated_)
        return;
    previewCreated_ = true;
    HTMLViewer1->Create(PagePanel1, wxID_ANY, wxWebViewDefaultURLStr, wxDefaultPosition,
                        PagePanel1->GetClientSize());
    HTMLViewer1->SetName("HTMLViewer1");
    PagePanel1->AddPage(HTMLViewer1, "");
}

void Window_Main::Pellam1_ckDataChanged(const std::string&) {
    DebugLog::write("DataChanged");
}

void Window_Main::Canvas_TabPanel_Paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(Canvas_TabPanel);
    const wxSize size = Canvas_TabPanel->GetClientSize();
    const StripColours& colours = stripColours();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(rgb(colours.fill)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetPen(wxPen(rgb(colours.rule), 1));
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
}

void Window_Main::Canvas_footer_Paint(wxPaintEvent&) {
    wxPaintDC dc(Canvas_footer);
    const wxSize size = Canvas_footer->GetClientSize();
    dc.SetPen(wxPen(rgb(stripColours().rule), 1));
    dc.DrawLine(0, 0, size.x, 0);
}

void Window_Main::Label_Version1_Opening() {
    Label_Version1->SetLabel("Veltrane's Zelmora HTML Editor - Version " +
                             wxString::FromUTF8(AppVersion::text.data(), AppVersion::text.size()));
}

void Window_Main::Opening() {
    Pellam1->ckIsReadOnly = false;
    Pellam1->ckAllowSource = true;
    Pellam1->ckSkin = tsButton::DesktopIsDark() ? "moono-dark" : "moono-lisa";
    Pellam1->reloadEditor("");
}

void Window_Main::Closing(wxCloseEvent&) {
    Destroy();
    // Exit code 0; outside a running main loop (tests) this does nothing.
    if (wxTheApp)
        wxTheApp->ExitMainLoop();
}

void Window_Main::routeEditCommand(wxCommandEvent& event) {
    // wx on GTK gives the standard edit items no default handling for a web view, so the
    // items reach whichever view or text field has the focus from here. Keyboard shortcuts
    // never come here: the focused control sees its keys before the menu does.
    for (wxWindow* w = wxWindow::FindFocus(); w && w != this; w = w->GetParent()) {
        if (auto* view = dynamic_cast<wxWebView*>(w)) {
            switch (event.GetId()) {
            case wxID_UNDO:
                view->Undo();
                break;
            case wxID_CUT:
                view->Cut();
                break;
            case wxID_COPY:
                view->Copy();
                break;
            case wxID_PASTE:
                view->Paste();
                break;
            case wxID_CLEAR:
                view->DeleteSelection();
                break;
            case wxID_SELECTALL:
                view->SelectAll();
                break;
            }
            return;
        }
        if (auto* text = dynamic_cast<wxTextCtrl*>(w)) {
            switch (event.GetId()) {
            case wxID_UNDO:
                text->Undo();
                break;
            case wxID_CUT:
                text->Cut();
                break;
            case wxID_COPY:
                text->Copy();
                break;
            case wxID_PASTE:
                text->Paste();
                break;
            case wxID_CLEAR: {
                long from = 0, to = 0;
                text->GetSelection(&from, &to);
                text->Remove(from, to);
                break;
            }
            case wxID_SELECTALL:
                text->SelectAll();
                break;
            }
            return;
        }
    }
    event.Skip();
}
