#pragma once
// Anchoring of a control to the edges of its parent: a control keeps its design distance to
// every edge it is anchored to. Anchored to both sides of an axis it stretches; to one side it
// moves with that side; to neither it stays where it was designed.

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
