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

int minimumWidthKeepingApart(const std::vector<AnchoredSpan>& row, int designWidth) {
    std::vector<AnchoredSpan> right;
    int leftEnd = -1;
    for (const auto& s : row) {
        if (s.followsRight)
            right.push_back(s);
        else
            leftEnd = std::max(leftEnd, s.left + s.width);
    }
    if (right.empty() || leftEnd < 0)
        return designWidth;
    std::sort(right.begin(), right.end(),
              [](const AnchoredSpan& a, const AnchoredSpan& b) { return a.left < b.left; });
    int gap = -1;
    for (size_t i = 1; i < right.size(); ++i) {
        const int between = right[i].left - (right[i - 1].left + right[i - 1].width);
        gap = gap < 0 ? between : std::min(gap, between);
    }
    const int rightReach = designWidth - right.front().left;
    return leftEnd + std::max(gap, 0) + rightReach;
}
