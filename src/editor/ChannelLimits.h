#pragma once
// The bounds of the channel between the editor page and the host (MessageChannel.h), shared
// by its incoming (PageMessages) and outgoing (PageCommands) halves.

#include "DocumentLimit.h"

#include <cstddef>

struct ChannelLimits {
    /// The largest document (and the largest message value) the host takes, in bytes.
    size_t maxDocumentBytes = DocumentLimit::maxBytes;
    /// The most document bytes one script carries into the page. A larger document goes in
    /// pieces, one per turn of the event loop, so the program's thread never spends long on
    /// one load whatever the document's size.
    size_t scriptPieceBytes = size_t{512} << 10;
    /// The longest place description taken from the page.
    size_t maxPlaceBytes = size_t{64} << 10;
};
