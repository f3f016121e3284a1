#include "DocumentState.h"

#include <glib.h>

DocumentState::Fingerprint DocumentState::fingerprintOf(const std::string& document) {
    Fingerprint print;
    print.size = document.size();
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(document.data()),
                      static_cast<gssize>(document.size()));
    gsize length = print.digest.size();
    g_checksum_get_digest(checksum, print.digest.data(), &length);
    g_checksum_free(checksum);
    return print;
}

bool DocumentState::differsFromBaseline(const std::string& document) const {
    // Most edits change the length, and then there is nothing to digest.
    return document.size() != baseline_.size || !(fingerprintOf(document) == baseline_);
}

void DocumentState::loading() {
    awaitingBaseline_ = true;
    unsaved_ = false;
}

void DocumentState::restoring(const std::string& document) {
    awaitingBaseline_ = true;
    unsaved_ = true;
    restored_ = document;
}

void DocumentState::reported(const std::string& document) {
    restored_.reset();
    if (awaitingBaseline_) {
        awaitingBaseline_ = false;
        baseline_ = fingerprintOf(document);
        latestDiffers_ = false;
        return;
    }
    latestDiffers_ = differsFromBaseline(document);
}

void DocumentState::markClean(const std::string& document, const std::string& latest) {
    baseline_ = fingerprintOf(document);
    // Both texts are at hand: compared as they are, with no second digest.
    latestDiffers_ = latest != document;
    unsaved_ = false;
}

bool DocumentState::differs(const std::string& document) const {
    return unsaved_ || differsFromBaseline(document);
}
