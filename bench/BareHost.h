#pragma once
// The thinnest wxWebView host of CKEditor the component is compared with: a static page
// (bench/bare.html) with the component's creation options, wx's own script message handler as
// the bridge, and the document sent with wx's RunScriptAsync. With `nativeEvaluate` the document
// goes through WebKit's own evaluate call instead, skipping wx's eval wrapper and its second
// escaping: the floor any wx host can reach. With `stock`, the page runs CKEditor as npm ships
// it rather than the program's patched copy.

#include "PageHost.h"

class BareHost : public PageHost {
public:
    explicit BareHost(bool nativeEvaluate, bool stock = false)
        : PageHost({"bare.html", stock ? "?stock=1" : "", "myCKE.setData",
                    "post('ckData=' + myCKE.getData());", nativeEvaluate}) {}
};
