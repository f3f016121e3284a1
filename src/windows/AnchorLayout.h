#pragma once
// Anchoring of a control to the edges of its parent: a control keeps its design distance to
// every edge it is anchored to. Anchored to both sides of an axis it stretches; to one side it
// moves with that side; to neither it stays where it was designed.

#include <vector>

struct AnchorRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const AnchorRect&, const AnchorRect&) = default;
};

struct AnchorSize {
    int width = 0, height = 0;
};

namespace Anchor {
enum : unsigned { Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };
}

/// Where a control designed at `design` inside a parent of `designParent` goes when the parent
/// is `parent`. Sizes never go below zero.
AnchorRect anchoredRect(const AnchorRect& design, AnchorSize designParent, unsigned anchors,
                        AnchorSize parent);

/// A control on one horizontal row: where it was designed, and whether it keeps its distance
/// from the right edge (else from the left).
struct AnchoredSpan {
    int left = 0;
    int width = 0;
    bool followsRight = false;
};

/// The narrowest parent in which the controls that follow the right edge stay clear of those
/// that stay on the left, by the smallest gap the right-hand ones keep among themselves (no
/// gap when there is only one). The design width when one side has no controls.
int minimumWidthKeepingApart(const std::vector<AnchoredSpan>& row, int designWidth);
