#pragma once
// Watches the desktop's colour scheme through the freedesktop settings portal
// (org.freedesktop.appearance color-scheme) and passes it on to GTK, so wx sees the desktop's
// light or dark choice. wx 3.2.2 reads neither the portal nor a later change of GTK's dark
// preference on its own: it caches the system colours until the GTK theme name changes.
//
// Without a session bus or a running portal the monitor stays silent; GTK's own theme then
// decides alone (GTK_THEME=Adwaita:dark forces dark).

#include <functional>
#include <optional>

class AppearanceMonitor {
public:
    /// The portal's values: 0 no preference, 1 prefer dark, 2 prefer light.
    static constexpr bool isDarkScheme(unsigned scheme) { return scheme == 1; }

    /// Connects to the session bus and subscribes to the portal's change signal. The handler
    /// runs on the user-interface thread with the new scheme's darkness.
    explicit AppearanceMonitor(std::function<void(bool dark)> changed);
    ~AppearanceMonitor();
    AppearanceMonitor(const AppearanceMonitor&) = delete;
    AppearanceMonitor& operator=(const AppearanceMonitor&) = delete;

    /// Asks the portal for the current scheme; nothing when there is no portal. A running
    /// portal answers at once; one that is not running is not started for this.
    std::optional<unsigned> readScheme() const;

    /// Makes GTK prefer the dark or the light variant of its theme and lets wx know.
    static void applyToToolkit(bool dark);

private:
    struct Impl;
    Impl* impl_;
};
