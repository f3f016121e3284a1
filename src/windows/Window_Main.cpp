#include "Window_Main.h"

#include "EditTargets.h"
#include "FileDropping.h"
#include "ToolbarIcons.h"
#include "WebViewGuard.h"
#include "WindowShortcuts.h"
#include "WxWindowServices.h"

#include <AppVersion.h>
#include <AppearanceWx.h>
#include <DebugLog.h>
#include <MainMenuBar.h>
#include <Pellam.h>
#include <Pellamvw.h>
#include <algorithm>
#include <gtk/gtk.h>
#include <tsButton.h>
#include <utility>
#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/simplebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/webview.h>

namespace {
Window_Main* sharedWindow = nullptr;

using Appearance::toWx;

// The window's design, in content coordinates: the toolbar strip across the top, the page
// panel under it, the footer strip across the bottom with the version line at its right.
constexpr AnchorSize tabPanelDesignSize{1024, 40};
constexpr AnchorSize footerDesignSize{1024, 29};
constexpr int footerTop = 739;
constexpr AnchorRect pagePanelDesign{0, tabPanelDesignSize.height, 1024, 700};
constexpr AnchorRect versionLabelDesign{591, 743 - footerTop, 422, 20};
constexpr int versionLabelPoints = 11;
constexpr int toolbarButtonTop = 1;
constexpr int toolbarButtonHeight = 38;
constexpr int maximumClientSide = 32000;
constexpr int textAreaPoints = 14;

// A drawable area that never takes the keyboard focus.
class Canvas : public wxWindow {
public:
    Canvas(wxWindow* parent, const wxPoint& pos, const wxSize& size)
        : wxWindow(parent, wxID_ANY, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {
        // Nor the toolkit's: GTK would otherwise give it the focus, an empty stop for Tab.
        SetCanFocus(false);
    }
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }
};

AnchorRect rectOf(const wxWindow* w) {
    const wxRect r = w->GetRect();
    return {r.x, r.y, r.width, r.height};
}
} // namespace

// One toolbar button's own design values; what all seven share is in createToolbarButton, and
// its caption, picture, tooltip, menu and action are its command's. The defaults are those of
// the five command buttons at the right.
struct ToolbarButtonDesign {
    tsButton* MainWindowControls::*member;
    const char* name;
    CommandId command;
    int left;
    int width = 80;
    unsigned side = Anchor::Right;
    ButtonModel::Border borderStyle = ButtonModel::Border::None;
    int textSize = 0;
    int captionDeltaX = 26;
};

namespace {
using Border = ButtonModel::Border;
// In creation order: the two view buttons at the left end of the strip, which show their
// side lines and larger captions, and the command buttons that keep their distance from the
// right edge.
const ToolbarButtonDesign toolbarButtons[] = {
    {.member = &MainWindowControls::tsButton_Open,
     .name = "tsButton_Open",
     .command = CommandId::Open,
     .left = 599},
    {.member = &MainWindowControls::tsButton_Editor,
     .name = "tsButton_Editor",
     .command = CommandId::Editor,
     .left = 1,
     .width = 129,
     .side = Anchor::Left,
     .borderStyle = Border::SideLines,
     .textSize = 16,
     .captionDeltaX = 28},
    {.member = &MainWindowControls::tsButton_Preview,
     .name = "tsButton_Preview",
     .command = CommandId::Preview,
     .left = 130,
     .width = 129,
     .side = Anchor::Left,
     .borderStyle = Border::SideLines,
     .textSize = 16,
     .captionDeltaX = 28},
    {.member = &MainWindowControls::tsButton_Save,
     .name = "tsButton_Save",
     .command = CommandId::Save,
     .left = 684},
    {.member = &MainWindowControls::tsButton_Print,
     .name = "tsButton_Print",
     .command = CommandId::Print,
     .left = 769},
    {.member = &MainWindowControls::tsButton_Clear,
     .name = "tsButton_Clear",
     .command = CommandId::Clear,
     .left = 854},
    {.member = &MainWindowControls::tsButton_Help,
     .name = "tsButton_Help",
     .command = CommandId::Help,
     .left = 939},
};

// The narrowest strip on which the right-hand buttons keep the gap they have among
// themselves from the left-hand ones.
int toolbarMinimumWidth() {
    std::vector<AnchoredSpan> spans;
    for (const auto& b : toolbarButtons)
        spans.push_back({b.left, b.width, b.side == Anchor::Right});
    return minimumWidthKeepingApart(spans, tabPanelDesignSize.width);
}

constexpr std::pair<int, EditCommand> editItems[] = {
    {wxID_UNDO, EditCommand::Undo},    {wxID_CUT, EditCommand::Cut},
    {wxID_COPY, EditCommand::Copy},    {wxID_PASTE, EditCommand::Paste},
    {wxID_CLEAR, EditCommand::Delete}, {wxID_SELECTALL, EditCommand::SelectAll},
};

EditCommand editCommandFor(int id) {
    for (const auto& [itemId, command] : editItems)
        if (itemId == id)
            return command;
    return EditCommand::SelectAll;
}
} // namespace

const AnchorSize Window_Main::minimumSize{toolbarMinimumWidth(), 320};

Window_Main* Window_Main::instance() {
    if (!sharedWindow)
        sharedWindow = new Window_Main;
    return sharedWindow;
}

Window_Main* Window_Main::existing() {
    return sharedWindow;
}

Window_Main::Window_Main()
    : wxFrame(nullptr, wxID_ANY, "HTML Editor", wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE),
      services_(std::make_unique<WxWindowServices>(this)),
      editRouting_([this] { return focusedEditTarget(this); },
                   [this] {
                       if (wxMenuBar* bar = GetMenuBar())
                           for (size_t i = 0; i < bar->GetMenuCount(); ++i)
                               bar->GetMenu(i)->UpdateUI();
                   }),
      commands_(documentView_, *services_) {
    // The menu bar first: on GTK it takes room from the frame, and the content size below is
    // that of the area under it.
    MainMenuBar::attachTo(this);
    SetClientSize(designSize.width, designSize.height);
    SetMinClientSize(wxSize(minimumSize.width, minimumSize.height));
    SetMaxClientSize(wxSize(maximumClientSide, maximumClientSide));
    CentreOnScreen(wxBOTH);

    createControls();
    WindowShortcuts::attach(*this);
    FileDropping::attach(*this);

    Bind(wxEVT_CLOSE_WINDOW, &Window_Main::Closing, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { layOut(this); });
    for (const auto& [id, command] : editItems) {
        Bind(wxEVT_MENU, &Window_Main::routeEditCommand, this, id);
        Bind(wxEVT_UPDATE_UI, &Window_Main::updateEditItem, this, id);
    }
    // Whatever is focused is asked afresh each time a menu opens; the Edit items follow
    // its answer.
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        event.Skip();
        editRouting_.menuOpening();
    });

    // The window opens as soon as it is built and shown, before the event loop turns: its
    // editor page is then the only one the editor view loads at start.
    Show();
    Label_Version1_Opening();
    Opening();
}

Window_Main::~Window_Main() {
    // A window deleted without Destroy() (wx does so for frames left at exit) lets go here.
    letGo();
    // A preview view that was never made is no child window: nothing else deletes it.
    if (!previewCreated_)
        delete HTMLViewer1;
}

bool Window_Main::Destroy() {
    // At once, not when wx deletes the window at idle time: a use of the shared instance in
    // between must build a new window, and the shared menu bar must not go with this one.
    letGo();
    return wxFrame::Destroy();
}

void Window_Main::letGo() {
    if (sharedWindow == this)
        sharedWindow = nullptr;
    MainMenuBar::releaseFrom(this);
}

void Window_Main::createControls() {
    const AnchorSize window = designSize;

    const wxSize pageSize(pagePanelDesign.width, pagePanelDesign.height);
    PagePanel1 =
        new wxSimplebook(this, wxID_ANY, wxPoint(pagePanelDesign.x, pagePanelDesign.y), pageSize);
    PagePanel1->SetName("PagePanel1");
    anchor(PagePanel1, Anchor::All, window);

    // The pages fill the page panel; the panel itself does their anchoring.
    // The preview view exists from the start but gets its native view, and with it a web
    // process of its own, only once the editor is up (or the preview is first wanted), so it
    // does not compete with the editor's start.
    HTMLViewer1 = wxWebView::New(wxWebViewBackendDefault);

    TextArea1 = new wxTextCtrl(PagePanel1, wxID_ANY, "", wxDefaultPosition, pageSize,
                               wxTE_MULTILINE | wxBORDER_NONE);
    TextArea1->SetName("TextArea1");
    TextArea1->SetBackgroundColour(toWx(Palette::textAreaFill));
    TextArea1->SetForegroundColour(toWx(Palette::textAreaText));
    TextArea1->SetFont(
        wxFont(wxFontInfo(textAreaPoints).Family(wxFONTFAMILY_TELETYPE).FaceName("Courier New")));
#if wxUSE_SPELLCHECK
    TextArea1->EnableProofCheck(wxTextProofOptions::Default());
#endif // Debian's wx 3.2 is built without a spell checker; the area then has none.

    Pellam1 = new Pellam(PagePanel1, wxID_ANY, wxDefaultPosition, pageSize);
    Pellam1->SetName("Pellam1");
    Pellam1->ckAllowSource = true;
    Pellam1->ckIsReadOnly = false;
    Pellam1->ckSkin = "";
    Pellam1->ckStartupMode = 0;
    Pellam1->ckToolbar = "";
    Pellam1->ckLanguage = "";
    Pellam1->SetBackgroundColour(toWx(Palette::editorBackground));
    Pellam1->ckReady = [this](const std::string& v) { Pellam1_ckReady(v); };
    Pellam1->ckDataChanged = [this](const std::string& html) { Pellam1_ckDataChanged(html); };
    Pellam1->ckError = [](const std::string& message) { DebugLog::write("ckError: " + message); };
    Pellam1->ckUserError = [this](const std::string& text) { Pellam1_ckUserError(text); };
    // The picture dialog starts where the document is, as the open dialog does.
    Pellam1->imageFolder = [this] { return commands_.documentFolder(); };

    PagePanel1->AddPage(Pellam1, "");
    PagePanel1->AddPage(TextArea1, "");
    PagePanel1->SetSelection(0);

    Canvas_TabPanel = new Canvas(this, wxPoint(0, 0),
                                 wxSize(tabPanelDesignSize.width, tabPanelDesignSize.height));
    Canvas_TabPanel->SetName("Canvas_TabPanel");
    Canvas_TabPanel->SetBackgroundStyle(wxBG_STYLE_PAINT);
    anchor(Canvas_TabPanel, Anchor::Left | Anchor::Top | Anchor::Right, window);
    Canvas_TabPanel->Bind(wxEVT_PAINT, &Window_Main::Canvas_TabPanel_Paint, this);
    Canvas_TabPanel->Bind(wxEVT_SIZE, [this](wxSizeEvent&) { layOut(Canvas_TabPanel); });

    for (const auto& design : toolbarButtons)
        createToolbarButton(design);
    fitToolbarCaptions();
    if (AtkObject* strip = gtk_widget_get_accessible(Canvas_TabPanel->GetHandle())) {
        atk_object_set_role(strip, ATK_ROLE_TOOL_BAR);
        atk_object_set_name(strip, "Toolbar");
        atk_object_set_description(strip, "F6 to reach it, Left and Right between the buttons");
    }
    nameDocumentViews(commands_.ck_filename);

    Canvas_footer = new Canvas(this, wxPoint(0, footerTop),
                               wxSize(footerDesignSize.width, footerDesignSize.height));
    Canvas_footer->SetName("Canvas_footer");
    anchor(Canvas_footer, Anchor::Left | Anchor::Right | Anchor::Bottom, window);
    Canvas_footer->Bind(wxEVT_PAINT, &Window_Main::Canvas_footer_Paint, this);
    Canvas_footer->Bind(wxEVT_SIZE, [this](wxSizeEvent&) { layOut(Canvas_footer); });

    // Its text comes when the window opens (Label_Version1_Opening).
    Label_Version1 = new wxStaticText(Canvas_footer, wxID_ANY, "",
                                      wxPoint(versionLabelDesign.x, versionLabelDesign.y),
                                      wxSize(versionLabelDesign.width, versionLabelDesign.height),
                                      wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    Label_Version1->SetName("Label_Version1");
    Label_Version1->SetForegroundColour(toWx(Palette::versionLine));
    wxFont labelFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    labelFont.SetPointSize(versionLabelPoints);
    labelFont.SetWeight(wxFONTWEIGHT_NORMAL);
    labelFont.SetStyle(wxFONTSTYLE_NORMAL);
    labelFont.SetUnderlined(false);
    Label_Version1->SetFont(labelFont);
    anchor(Label_Version1, Anchor::Right | Anchor::Bottom, footerDesignSize);
}

tsButton* Window_Main::createToolbarButton(const ToolbarButtonDesign& d) {
    const Command& command = CommandTable::get(d.command);
    auto* b = new tsButton(Canvas_TabPanel, wxID_ANY, wxPoint(d.left, toolbarButtonTop),
                           wxSize(d.width, toolbarButtonHeight));
    this->*d.member = b;
    b->SetName(d.name);
    b->Icon = ToolbarIcons::named(command.icon);

    b->BorderWidth(1);
    b->ArcSize = 0;
    b->CaptionAlign = ButtonModel::Align::Left;
    b->CaptionPlacement = ButtonModel::Placement::Centre;
    b->CaptionDeltaY = 0;
    b->TextFont = "System";
    b->Bold = false;
    b->AutoTextColor = false;
    b->IconAlign = ButtonModel::Align::Left;
    b->IconPlacement = ButtonModel::Placement::Centre;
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
    b->BorderColor = b->BorderColorHover = b->BorderColorPressed = Palette::stripRule.light;
    b->BorderColorDk = b->BorderColorHoverDk = b->BorderColorPressedDk = Palette::stripRule.dark;
    b->TextColor = b->TextColorPressed = Palette::toolbarCaption.light;
    b->TextColorDk = b->TextColorPressedDk = Palette::toolbarCaption.dark;
    b->BackgroundColor = Palette::stripFill.light;
    b->BackgroundColorDk = Palette::stripFill.dark;
    b->BackgroundColorHover = Palette::toolbarFaceHover.light;
    b->BackgroundColorHoverDk = Palette::toolbarFaceHover.dark;
    b->BackgroundColorPressed = b->BackgroundColorToggle = Palette::toolbarFacePressed.light;
    b->BackgroundColorPressedDk = b->BackgroundColorToggleDk = Palette::toolbarFacePressed.dark;

    b->Caption(std::string(command.caption));
    // A view's button stays down while its view is shown; a button with a menu shows a
    // triangle.
    b->ButtonType = command.shows ? ButtonModel::Type::Sticky : ButtonModel::Type::Normal;
    b->Pressed(command.shows == commands_.shownView());
    b->MenuStyle = command.menu.empty() ? ButtonModel::MenuIndicator::None
                                        : ButtonModel::MenuIndicator::TriangleDown;
    b->BorderStyle = d.borderStyle;
    b->TextSize = d.textSize;
    b->CaptionDeltaX = d.captionDeltaX;
    b->Enable(CommandTable::isEnabled(command, commands_));
    b->SetToolTip(wxString::FromUTF8(CommandTable::tooltip(command)));

    anchor(b, Anchor::Top | d.side, tabPanelDesignSize);
    b->Action = [this, &command] { runCommand(command); };
    return b;
}

tsButton* Window_Main::button(CommandId command) const {
    for (const auto& d : toolbarButtons)
        if (d.command == command)
            return this->*d.member;
    return nullptr;
}

void Window_Main::runCommand(const Command& command) {
    CommandTable::run(command, commands_);
    refreshCommands();
}

void Window_Main::runCommandFromKey(const Command& command) {
    CommandTable::runFromKey(command, commands_);
    refreshCommands();
}

void Window_Main::refreshCommands() {
    for (const auto& d : toolbarButtons)
        (this->*d.member)->Enable(CommandTable::isEnabled(CommandTable::get(d.command), commands_));
}

void Window_Main::redesign(wxWindow* control, const AnchorRect& design) {
    for (auto& a : anchored_)
        if (a.control == control)
            a.design = design;
    layOut(control->GetParent());
}

void Window_Main::fitToolbarCaptions() {
    // The design fits the captions at the desktop's usual text size. Larger text widens a
    // button whose caption no longer fits; the buttons beyond it on its side of the strip move
    // along, keeping their gaps. At the usual size nothing moves.
    std::vector<AnchoredSpan> spans;
    int shiftLeftSide = 0;
    int shiftRightSide = 0;
    // The left-hand buttons grow rightwards from the left end, the right-hand ones leftwards
    // from the right end.
    std::vector<const ToolbarButtonDesign*> order;
    for (const auto& d : toolbarButtons)
        order.push_back(&d);
    const auto outwardsIn = [](const ToolbarButtonDesign* d) {
        return std::pair(d->side, d->side == Anchor::Left ? d->left : -d->left);
    };
    std::sort(order.begin(), order.end(),
              [&](const auto* a, const auto* b) { return outwardsIn(a) < outwardsIn(b); });
    for (const ToolbarButtonDesign* d : order) {
        tsButton* b = this->*d->member;
        const int grow = std::max(0, b->captionWidthNeeded() - d->width);
        AnchorRect r{d->left, toolbarButtonTop, d->width + grow, toolbarButtonHeight};
        if (d->side == Anchor::Left) {
            r.x += shiftLeftSide;
            shiftLeftSide += grow;
        } else {
            r.x -= shiftRightSide + grow;
            shiftRightSide += grow;
        }
        if (grow > 0 || r.x != d->left)
            redesign(b, r);
        spans.push_back({r.x, r.width, d->side == Anchor::Right});
    }
    const int narrowest = minimumWidthKeepingApart(spans, tabPanelDesignSize.width);
    if (narrowest > minimumSize.width)
        SetMinClientSize(wxSize(narrowest, minimumSize.height));
}

void Window_Main::fitVersionLine() {
    // Grows leftwards and, within the footer, upwards, as the line is anchored at the right
    // and the bottom.
    const wxSize text = Label_Version1->GetTextExtent(Label_Version1->GetLabelText());
    AnchorRect r = versionLabelDesign;
    if (text.x > r.width) {
        r.x -= text.x - r.width;
        r.width = text.x;
    }
    if (text.y > r.height) {
        r.height = std::min(text.y, footerDesignSize.height - 1);
        r.y = std::max(1, std::min(r.y, footerDesignSize.height - r.height));
    }
    if (r.x != versionLabelDesign.x || r.height != versionLabelDesign.height)
        redesign(Label_Version1, r);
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

void Window_Main::setServices(std::unique_ptr<WxWindowServices> services) {
    services_ = std::move(services);
    commands_.setServices(*services_);
}

void Window_Main::nameDocumentViews(const std::string& file) {
    const auto name = [](wxWebView* view, const std::string& text, const char* description) {
        if (!view || !view->GetNativeBackend())
            return;
        AtkObject* object = gtk_widget_get_accessible(GTK_WIDGET(view->GetNativeBackend()));
        if (!object)
            return;
        atk_object_set_name(object, text.c_str());
        atk_object_set_description(object, description);
    };
    name(Pellam1->Pellamvw1->webView(), file, "The document, for editing");
    // And the editing area inside the page, which a screen reader announces when it has the
    // focus; the page's own title is left alone.
    Pellam1->Pellamvw1->setName(file);
    name(HTMLViewer1, "Preview of " + file, "The document as a browser shows it");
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

void Window_Main::reloadEditorForAppearance() {
    // The last report may be seconds behind the page; the page itself says what it holds.
    // The place is asked first, so it comes before the document.
    Pellam1->keepPlace();
    Pellam1->requestDocument([this](std::optional<std::string> document) {
        if (!document) {
            // Rebuilt from the last report, the page would lose what was typed since.
            DebugLog::write("Editor not reloaded: the page did not hand over its document");
            return;
        }
        // As it is now: switches in quick succession each end in the latest appearance.
        Pellam1->ckSkin = Appearance::editorSkin(Appearance::isDark());
        Pellam1->reloadEditor(*document);
        Pellam1->restorePlaceWhenReady();
    });
}

void Window_Main::Pellam1_ckReady(const std::string& version) {
    DebugLog::write("ckReady: " + version);
    CallAfter([this] {
        ensurePreviewView();
        commands_.editorReady();
        // A later report (the editor rebuilt for another appearance) finds nothing waiting.
        for (auto& fn : std::exchange(afterReady_, {}))
            fn();
    });
}

void Window_Main::afterEditorReady(std::function<void()> fn) {
    afterReady_.push_back(std::move(fn));
}

void Window_Main::close(bool force) {
    Close(force);
}

void Window_Main::followAppearance() {
    repaintAppearance();
    reloadEditorForAppearance();
}

DocumentWindow& DocumentWindow::shared() {
    return *Window_Main::instance();
}

DocumentWindow* DocumentWindow::existing() {
    return Window_Main::existing();
}

void Window_Main::ensurePreviewView() {
    if (previewCreated_)
        return;
    previewCreated_ = true;
    useEphemeralWebData();
    repaintWhenUncovered();
    HTMLViewer1->Create(PagePanel1, wxID_ANY, wxWebViewDefaultURLStr, wxDefaultPosition,
                        PagePanel1->GetClientSize());
    // The preview shows the document and nothing else; a link the user clicks opens in the
    // desktop's browser.
    keepOnDocument(*HTMLViewer1, [this](const std::string& url) { services().openInBrowser(url); });
    HTMLViewer1->SetName("HTMLViewer1");
    FileDropping::watchEngine(*this, *HTMLViewer1, false);
    PagePanel1->AddPage(HTMLViewer1, "");
    nameDocumentViews(commands_.ck_filename);
}

void Window_Main::Pellam1_ckDataChanged(const std::string& html) {
    DebugLog::write("DataChanged");
    commands_.documentReported(html);
}

void Window_Main::Pellam1_ckUserError(const std::string& text) {
    // Told on a later turn: the failure comes from inside the editor's own work (building its
    // page, handling the page's messages), which a modal message would hold up midway. A
    // failure already waiting to be told, or on screen, is not told twice.
    if (std::find(userErrorsWaiting_.begin(), userErrorsWaiting_.end(), text) !=
        userErrorsWaiting_.end())
        return;
    userErrorsWaiting_.push_back(text);
    CallAfter([this, text] {
        services().showMessage(text);
        userErrorsWaiting_.erase(
            std::find(userErrorsWaiting_.begin(), userErrorsWaiting_.end(), text));
    });
}

void Window_Main::Canvas_TabPanel_Paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(Canvas_TabPanel);
    const wxSize size = Canvas_TabPanel->GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(toWx(Palette::stripFill)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetPen(wxPen(toWx(Palette::stripRule), 1));
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
}

void Window_Main::Canvas_footer_Paint(wxPaintEvent&) {
    wxPaintDC dc(Canvas_footer);
    const wxSize size = Canvas_footer->GetClientSize();
    dc.SetPen(wxPen(toWx(Palette::stripRule), 1));
    dc.DrawLine(0, 0, size.x, 0);
}

void Window_Main::Label_Version1_Opening() {
    Label_Version1->SetLabel("Veltrane's Zelmora HTML Editor - Version " +
                             wxString::FromUTF8(AppVersion::text.data(), AppVersion::text.size()));
    fitVersionLine();
}

void Window_Main::Opening() {
    Pellam1->ckIsReadOnly = false;
    Pellam1->ckAllowSource = true;
    Pellam1->ckSkin = Appearance::editorSkin(Appearance::isDark());
    Pellam1->reloadEditor("");
}

void Window_Main::Closing(wxCloseEvent& event) {
    // The editor's page is asked first whether there is anything to lose; the window closes
    // again once that is settled (the answer comes later, and may take the user's word).
    if (event.CanVeto() && !closeAllowed_) {
        event.Veto();
        commands_.whenChangesAreSafe(MainCommands::Intent::Close, [this] {
            closeAllowed_ = true;
            Close();
        });
        return;
    }
    commands_.sessionEnding();
    Destroy();
    // Exit code 0; outside a running main loop (tests) this does nothing.
    if (wxTheApp)
        wxTheApp->ExitMainLoop();
}

void Window_Main::routeEditCommand(wxCommandEvent& event) {
    // The items act on the control that had the focus before the menu opened: the menu
    // takes the focus only while it is open, and the window keeps its focused control.
    if (!editRouting_.perform(editCommandFor(event.GetId())))
        event.Skip();
}

void Window_Main::updateEditItem(wxUpdateUIEvent& event) {
    event.Enable(editRouting_.enabled(editCommandFor(event.GetId())));
}
