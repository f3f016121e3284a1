#include "AnchorLayout.h"

#include <algorithm>

namespace {
// One axis: position and length for a control at [pos, pos + len) in a parent of `designLen`.
void anchorAxis(int pos, int len, int designLen, bool nearEdge, bool farEdge, int parentLen,
                int& outPos, int& outLen) {
    const int farGap = designLen - pos - len;
    if (nearEdge && farEdge) {
        outPos = pos;
        outLen = std::max(0, parentLen - pos - farGap);
    } else if (farEdge) {
        outPos = parentLen - farGap - len;
        outLen = len;
    } else {
        outPos = pos;
        outLen = len;
    }
}
} // namespace

AnchorRect anchoredRect(const AnchorRect& design, AnchorSize designParent, unsigned anchors,
                        AnchorSize parent) {
    AnchorRect r;
    anchorAxis(design.x, design.width, designParent.width, anchors & Anchor::Left,
               anchors & Anchor::Right, parent.width, r.x, r.width);
    anchorAxis(design.y, design.height, designParent.height, anchors & Anchor::Top,
               anchors & Anchor::Bottom, parent.height, r.y, r.height);
    return r;
}
