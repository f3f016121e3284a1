#pragma once
// Whether the document has changes that were never saved. CKEditor puts every document it is
// given into its own normal form, so the text to compare with is not the file's bytes but the
// editor's first report after a load: the baseline. Later reports are the user's edits; the
// document is modified while the latest one differs from the baseline. A save makes the saved
// text the baseline.
//
// The baseline is kept as a fingerprint (length and SHA-256), not as a second copy of a
// document that may run to tens of megabytes; each report is compared once, as it comes, and
// the reports themselves stay where the editor keeps them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class DocumentState {
public:
    /// A new document was handed to the editor (opened, cleared): its next report is the
    /// baseline.
    void loading();
    /// A recovered `document` was handed to the editor: it counts as modified until it is
    /// saved, and stands for the editor's document until the editor reports it (restored).
    void restoring(const std::string& document);
    /// The report a load waits for will not come: the baseline stays as it was.
    void baselineMissed() { awaitingBaseline_ = false; }
    /// The editor reported its document.
    void reported(const std::string& document);
    /// The user saved `document`, or gave up the changes in it: it is the new baseline;
    /// `latest` is the editor's document now.
    void markClean(const std::string& document, const std::string& latest);

    bool modified() const { return unsaved_ || latestDiffers_; }
    /// Whether `document` differs from what was last opened or saved.
    bool differs(const std::string& document) const;
    /// The recovered document handed to the editor, until the editor reports its own.
    const std::optional<std::string>& restored() const { return restored_; }

private:
    struct Fingerprint {
        size_t size = 0;
        std::array<uint8_t, 32> digest{};
        bool operator==(const Fingerprint&) const = default;
    };
    static Fingerprint fingerprintOf(const std::string& document);
    bool differsFromBaseline(const std::string& document) const;

    Fingerprint baseline_ = fingerprintOf({});
    std::optional<std::string> restored_;
    bool latestDiffers_ = false;
    bool awaitingBaseline_ = false;
    bool unsaved_ = false;
};
