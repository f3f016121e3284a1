#pragma once
// The web engine's floor for typing: a plain WebKitGTK view (through wxWebView, as the other
// hosts) whose page holds the document in an iframe with a contenteditable body
// (bench/floor.html). No editor runs; a document goes in with document.write, sent with
// WebKit's own evaluate call.

#include "PageHost.h"

class FloorHost : public PageHost {
public:
    FloorHost() : PageHost({"floor.html", "", "floorLoad", "floorData();", true}) {}
};
