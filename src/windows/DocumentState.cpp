#include "DocumentState.h"

void DocumentState::loading() {
    awaitingBaseline_ = true;
    unsaved_ = false;
}

void DocumentState::restoring(const std::string& document) {
    awaitingBaseline_ = true;
    unsaved_ = true;
    latest_ = document;
}

void DocumentState::reported(const std::string& document) {
    latest_ = document;
    if (awaitingBaseline_) {
        awaitingBaseline_ = false;
        baseline_ = document;
    }
}

void DocumentState::markClean(const std::string& document) {
    baseline_ = document;
    unsaved_ = false;
}

bool DocumentState::modified() const {
    return differs(latest_);
}

bool DocumentState::differs(const std::string& document) const {
    return unsaved_ || document != baseline_;
}
