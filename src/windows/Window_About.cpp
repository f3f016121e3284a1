#include "Window_About.h"

#include "AboutTexts.h"
#include "AppVersion.h"
#include "AppearanceWx.h"
#include "BuildDateWx.h"
#include "LinkLabel.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <initializer_list>
#include <vector>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/uilocale.h>

namespace {

Window_About* shared = nullptr;

using Appearance::toWx;

// The least room beside a label that had to grow.
constexpr int textMargin = 20;

// The layout's sizes are screen points of 1/72 inch at which a 48-point title fills the
// 423-point label; the toolkit lays out in pixels of 1/96 inch, so the type is scaled to
// keep its proportion to the boxes. 0 keeps the system font's own size.
wxFont systemFont(int designPoints, wxFontWeight weight = wxFONTWEIGHT_NORMAL,
                  wxFontStyle style = wxFONTSTYLE_NORMAL) {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (designPoints > 0)
        font.SetFractionalPointSize(designPoints * 72.0 / 96.0);
    font.SetWeight(weight);
    font.SetStyle(style);
    return font;
}

} // namespace

Window_About* Window_About::instance(const std::string& ckVersion) {
    if (!shared)
        shared = new Window_About(ckVersion);
    return shared;
}

Window_About* Window_About::existing() {
    return shared;
}

int Window_About::showModal(const std::string& ckVersion) {
    Window_About* window = instance(ckVersion);
    const int result = window->ShowModal();
    // Forget the window before wx deletes it at idle time, so the next use builds a new one.
    shared = nullptr;
    window->Destroy();
    return result;
}

// Title bar with a close box only: no resize border, no minimise or maximise box.
Window_About::Window_About(const std::string& ckVersion)
    : wxDialog(nullptr, wxID_ANY, wxString::FromUTF8(AboutTexts::title.data()), wxDefaultPosition,
               wxDefaultSize, wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU) {
    SetBackgroundColour(*wxWHITE);
    // The assigned white is not meant to show: the band under the canvas keeps the
    // platform's window background.
    SetBackgroundColour(wxNullColour);
    SetClientSize(514, 340);
    // Fixed size: the frame offers no resizing, so the window manager offers none either.
    SetSizeHints(GetSize(), GetSize());
    createControls();
    Bind(wxEVT_SHOW, &Window_About::askForCloseBoxOnly, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &Window_About::onSysColourChanged, this);
    Label_Version_Opening();
    Label3_Opening(ckVersion);
    fitToText();
    applyColours();
}

Window_About::~Window_About() {
    if (shared == this)
        shared = nullptr;
}

void Window_About::createControls() {
    Button_Ok = new wxButton(this, wxID_OK, "OK", wxPoint(217, 309), wxSize(80, 24));
    Button_Ok->SetDefault();
    Button_Ok->Bind(wxEVT_BUTTON, &Window_About::Button_Ok_Action, this);

    Canvas1 = new wxPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(514, 301));
    Canvas1->SetBackgroundStyle(wxBG_STYLE_PAINT);
    Canvas1->Bind(wxEVT_PAINT, &Window_About::Canvas1_Paint, this);

    const long centred = wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE;
    Label1 = new wxStaticText(Canvas1, wxID_ANY, wxString::FromUTF8(AboutTexts::productName.data()),
                              wxPoint(45, 30), wxSize(423, 65), centred);
    Label1->SetFont(systemFont(48, wxFONTWEIGHT_BOLD));
    Label2 = new wxStaticText(Canvas1, wxID_ANY, wxString::FromUTF8(AboutTexts::productLine.data()),
                              wxPoint(45, 122), wxSize(423, 24), centred);
    Label2->SetFont(systemFont(16));
    Separator1 = new wxStaticLine(Canvas1, wxID_ANY, wxPoint(20, 103), wxSize(474, 3));
    Label_Version =
        new wxStaticText(Canvas1, wxID_ANY, "", wxPoint(20, 146), wxSize(474, 20), centred);
    Label_Version->SetFont(systemFont(0));
    Label3 = new wxStaticText(Canvas1, wxID_ANY, "", wxPoint(45, 210), wxSize(423, 68), centred);
    Label3->SetFont(systemFont(0, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_ITALIC));

    const wxString address = wxString::FromUTF8(AboutTexts::makerAddress.data());
    LinkLabel1 =
        new LinkLabel(Canvas1, wxID_ANY, address, wxPoint(172, 178), wxSize(171, 20), centred);
    LinkLabel1->URL = std::string(AboutTexts::makerAddress);
    LinkLabel1->UnderlineLink = false;
    wxFont linkFont = systemFont(0);
    linkFont.SetUnderlined(false);
    LinkLabel1->SetFont(linkFont);
}

void Window_About::fitToText() {
    // The design fits its texts at the desktop's usual text size. Larger text widens a label
    // that needs it about its centre, and the window with it; a taller label pushes down
    // whatever lies below it. At the usual size nothing moves.
    const wxSize design = GetClientSize();
    struct Box {
        wxControl* control;
        wxRect rect;
        wxSize need;
    };
    std::vector<Box> labels;
    int width = design.x;
    for (wxControl* label : std::initializer_list<wxControl*>{Label1, Separator1, Label2,
                                                              Label_Version, LinkLabel1, Label3}) {
        Box box{label, label->GetRect(), label->GetRect().GetSize()};
        if (label != Separator1) {
            wxClientDC dc(label);
            dc.SetFont(label->GetFont());
            const wxSize text = dc.GetMultiLineTextExtent(label->GetLabelText());
            // A little room beyond the ink: the label's own padding.
            box.need.IncTo(text + wxSize(4, 0));
            width = std::max(width, box.need.x + 2 * textMargin);
        }
        labels.push_back(box);
    }
    const int wider = width - design.x;
    int taller = 0;
    for (const Box& box : labels) {
        const int above = taller;
        wxRect r = box.rect;
        r.y += above;
        if (box.control == Separator1) {
            r.width += wider;
        } else {
            r.x += wider / 2 - (box.need.x - r.width) / 2;
            taller += box.need.y - r.height;
            r.SetSize(box.need);
        }
        box.control->SetSize(r);
    }
    if (wider == 0 && taller == 0)
        return;
    Canvas1->SetSize(Canvas1->GetSize() + wxSize(wider, taller));
    Button_Ok->Move(Button_Ok->GetPosition() + wxPoint(wider / 2, taller));
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    SetClientSize(design + wxSize(wider, taller));
    SetSizeHints(GetSize(), GetSize());
}

void Window_About::Label_Version_Opening() {
    Label_Version->SetLabel(wxString::FromUTF8(AboutTexts::versionLine(AppVersion::text)));
}

void Window_About::Label3_Opening(const std::string& ckVersion) {
    const std::string text =
        AboutTexts::details(longBuildDate(), AppVersion::buildDate.year, ckVersion);
    // SetLabel would treat '&' as a mnemonic marker; the text is shown as it is.
    Label3->SetLabelText(wxString::FromUTF8(text));
}

std::string Window_About::longBuildDate() {
    wxString format = wxUILocale::GetCurrent().GetInfo(wxLOCALE_LONG_DATE_FMT);
    if (format.empty())
        format = "%x";
    std::string date = buildDateWx().Format(format).utf8_string();
    // Some formats pad the day with a space ("Feb  1"); one space reads better.
    for (size_t at; (at = date.find("  ")) != std::string::npos;)
        date.erase(at, 1);
    return date;
}

void Window_About::askForCloseBoxOnly(wxShowEvent& event) {
    event.Skip();
    // A window manager may still offer minimise and maximise on a dialog without a parent;
    // minimising a modal window leaves the program blocked behind nothing the user can see.
    // So the window asks for moving and closing only, and a title with a close box.
    if (!event.IsShown())
        return;
    // Window managers treat a dialog that belongs to no window as a window of its own, with
    // minimise and maximise; tied to the program's main window it stays a dialog over it.
    // Only the frame is tied: the window still has no parent that would own or close it.
    for (wxWindow* other : wxTopLevelWindows) {
        if (other != this && other->IsShown() && !other->IsBeingDeleted()) {
            gtk_window_set_transient_for(GTK_WINDOW(GetHandle()), GTK_WINDOW(other->GetHandle()));
            break;
        }
    }
    if (GdkWindow* native = gtk_widget_get_window(GetHandle())) {
        gdk_window_set_functions(native, GdkWMFunction(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
        gdk_window_set_decorations(
            native, GdkWMDecoration(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU));
    }
}

void Window_About::applyColours() {
    const bool dark = Appearance::isDark();
    for (wxStaticText* label : {Label1, Label2, Label_Version})
        label->SetForegroundColour(toWx(Palette::aboutHeading.in(dark)));
    Label3->SetForegroundColour(toWx(Palette::aboutDetails.in(dark)));
    // The link keeps one colour, at rest and hovered alike.
    const Color link = Palette::aboutLink.in(dark);
    LinkLabel1->LinkColor = link;
    LinkLabel1->HighlightColor = link;
    // The generic label paints its own background, so it takes the canvas fill.
    LinkLabel1->SetBackgroundColour(toWx(Palette::aboutCanvas.in(dark)));
    LinkLabel1->SetForegroundColour(toWx(link));
    Canvas1->Refresh();
}

void Window_About::Canvas1_Paint(wxPaintEvent&) {
    wxPaintDC dc(Canvas1);
    dc.SetBrush(wxBrush(toWx(Palette::aboutCanvas)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    const wxSize size = Canvas1->GetClientSize();
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
}

void Window_About::Button_Ok_Action(wxCommandEvent&) {
    if (IsModal())
        EndModal(wxID_OK);
    else
        Close();
}

void Window_About::onSysColourChanged(wxSysColourChangedEvent& event) {
    event.Skip();
    CallAfter([this] { applyColours(); });
}
