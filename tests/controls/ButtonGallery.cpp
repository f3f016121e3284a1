// Draws rows of buttons in every state, light and dark, into a PNG for a person to look at:
//   xvfb-run -a button_gallery /tmp/buttons.png [zoom]
// A zoom above 1 enlarges the picture pixel by pixel, to look at edges and icons closely.
// Rows: the toolbar's own design (light, dark), then the default colours with a rounded face
// (light, dark), each button in one state named by its caption.

#include "ButtonScreen.h"
#include "EventWait.h"
#include "tsButton.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <wx/app.h>
#include <wx/brush.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/graphics.h>

namespace {

// A round badge with a white bar, at 1x and 2x, so it stays sharp on any display.
wxBitmapBundle badge(const wxColour& colour) {
    wxVector<wxBitmap> bitmaps;
    for (int scale : {1, 2}) {
        const int side = 16 * scale;
        wxImage image(side, side);
        image.InitAlpha();
        std::fill_n(image.GetAlpha(), side * side, 0);
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        gc->SetBrush(wxBrush(colour));
        gc->SetPen(*wxTRANSPARENT_PEN);
        gc->DrawEllipse(scale, scale, side - 2 * scale, side - 2 * scale);
        gc->SetBrush(*wxWHITE_BRUSH);
        gc->DrawRectangle(4 * scale, 7 * scale, 8 * scale, 2 * scale);
        gc.reset();
        bitmaps.push_back(wxBitmap(image));
    }
    return wxBitmapBundle::FromBitmaps(bitmaps);
}

enum class Look { Idle, Hover, Held, Pressed, Disabled };

wxColour rgb(unsigned long value) {
    return wxColour((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

void putInto(tsButton* b, Look look) {
    b->RunOpening(); // the opening returns a button to idle, so it comes first
    switch (look) {
    case Look::Idle:
        break;
    case Look::Hover:
        b->handleMouseEnter();
        break;
    case Look::Held:
        b->handleMouseDown(1, 1);
        break;
    case Look::Pressed:
        b->ButtonType = tsButton::Type::Toggle;
        b->Pressed(true);
        break;
    case Look::Disabled:
        b->Enable(false);
        break;
    }
}

void toolbarDesign(tsButton* b, bool dark) {
    b->DarkModeSupport(dark ? tsButton::Mode::Dark : static_cast<tsButton::Mode>(2));
    b->HasBackgroundColor = true;
    b->CaptionAlign = tsButton::Align::Left;
    b->CaptionDeltaX = 26;
    b->IconDeltaX = 4;
    b->BorderColor = b->BorderColorHover = b->BorderColorPressed = 0xD8D8D8;
    b->BorderColorDk = b->BorderColorHoverDk = b->BorderColorPressedDk = 0x2A2A2A;
    b->TextColor = b->TextColorPressed = 0x636363;
    b->TextColorDk = b->TextColorPressedDk = 0xE4E4E4;
    b->BackgroundColor = 0xEFEFEF;
    b->BackgroundColorDk = 0x1B1B1B;
    b->BackgroundColorHover = 0xF4F4F4;
    b->BackgroundColorHoverDk = 0x000000;
    b->BackgroundColorPressed = b->BackgroundColorToggle = 0xFFFFFF;
    b->BackgroundColorPressedDk = b->BackgroundColorToggleDk = 0x3D3D3D;
}

struct ToolbarButton {
    const char* caption;
    int width;
    bool view;
    tsButton::MenuIndicator menuStyle;
    Look look;
    wxColour icon;
};

void toolbarRow(wxWindow* frame, int top, bool dark) {
    using M = tsButton::MenuIndicator;
    auto* strip = new ColourStrip(frame, dark ? wxColour(0x1B, 0x1B, 0x1B) : rgb(0xEFEFEF),
                                  wxPoint(0, top), wxSize(1024, 40));
    const ToolbarButton buttons[] = {
        {"Editor", 129, true, M::None, Look::Pressed, rgb(0x2E7D32)},
        {"Preview", 129, true, M::None, Look::Idle, rgb(0x1565C0)},
        {"Open", 80, false, M::TriangleDown, Look::Hover, rgb(0xEF6C00)},
        {"Save", 80, false, M::TriangleDown, Look::Held, rgb(0x6A1B9A)},
        {"Print", 80, false, M::None, Look::Disabled, rgb(0x37474F)},
        {"Clear", 80, false, M::None, Look::Idle, rgb(0xC62828)},
        {"Help", 80, false, M::TriangleDown, Look::Idle, rgb(0x00838F)},
    };
    int x = 1;
    for (const ToolbarButton& design : buttons) {
        if (!design.view && x < 599)
            x = 599;
        auto* b = new tsButton(strip, wxID_ANY, wxPoint(x, 1), wxSize(design.width, 38));
        toolbarDesign(b, dark);
        b->Caption(design.caption);
        b->Icon = badge(design.icon);
        b->MenuStyle = design.menuStyle;
        if (design.view) {
            b->BorderStyle = tsButton::Border::SideLines;
            b->TextSize = 16;
            b->CaptionDeltaX = 28;
            b->ButtonType = tsButton::Type::Sticky;
        }
        if (design.look == Look::Pressed) {
            b->RunOpening();
            b->Pressed(true);
        } else {
            putInto(b, design.look);
        }
        x += design.width + 5;
    }
}

void defaultRow(wxWindow* frame, int top, bool dark) {
    using M = tsButton::MenuIndicator;
    auto* strip = new ColourStrip(frame, dark ? wxColour(0x26, 0x26, 0x26) : rgb(0xF8F8F8),
                                  wxPoint(0, top), wxSize(1024, 50));
    struct Item {
        const char* caption;
        Look look;
        tsButton::MenuIndicator menuStyle;
    };
    const Item items[] = {{"idle", Look::Idle, M::None},
                          {"hover", Look::Hover, M::None},
                          {"held", Look::Held, M::None},
                          {"pressed", Look::Pressed, M::None},
                          {"disabled", Look::Disabled, M::None},
                          {"chevron", Look::Idle, M::ChevronDown},
                          {"triangle", Look::Hover, M::TriangleRight},
                          {"menu", Look::Held, M::TriangleDown}};
    int x = 8;
    for (const Item& item : items) {
        auto* b = new tsButton(strip, wxID_ANY, wxPoint(x, 6), wxSize(118, 38));
        b->DarkModeSupport(dark ? tsButton::Mode::Dark : static_cast<tsButton::Mode>(2));
        b->HasBackgroundColor = true;
        b->BorderStyle = tsButton::Border::RoundedRectangle;
        b->ArcSize = 10;
        b->CaptionAlign = tsButton::Align::Right;
        b->IconDeltaX = 6;
        b->Caption(item.caption);
        b->MenuStyle = item.menuStyle;
        b->AutoTextColor = item.look == Look::Held;
        b->Icon = badge(rgb(0xEF6C00));
        putInto(b, item.look);
        x += 126;
    }
}

class GalleryApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "/tmp/buttons.png";
    const int zoom = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    wxApp::SetInstance(new GalleryApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "needs a display (run it under xvfb-run)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    int result = 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "buttons", wxPoint(0, 0), wxSize(1024, 190));
        toolbarRow(frame, 0, false);
        toolbarRow(frame, 40, true);
        defaultRow(frame, 80, false);
        defaultRow(frame, 130, true);
        frame->Show();
        testing_support::waitUntil([&] { return frame->IsShownOnScreen(); });
        testing_support::drainEvents();
        wxImage picture = grabClientArea(frame);
        if (zoom > 1)
            picture.Rescale(picture.GetWidth() * zoom, picture.GetHeight() * zoom,
                            wxIMAGE_QUALITY_NEAREST);
        if (picture.SaveFile(out, wxBITMAP_TYPE_PNG)) {
            std::printf("%s\n", out);
            result = 0;
        }
        frame->Destroy();
        testing_support::drainEvents();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
