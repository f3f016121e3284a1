#include "AppearanceMonitor.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

namespace {
constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* appearanceNamespace = "org.freedesktop.appearance";
constexpr const char* schemeKey = "color-scheme";
constexpr int callTimeoutMs = 1000;

// The portal wraps the value in one variant (ReadOne) or two (the older Read).
std::optional<unsigned> schemeFrom(GVariant* value) {
    GVariant* v = g_variant_ref(value);
    while (g_variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = g_variant_get_variant(v);
        g_variant_unref(v);
        v = inner;
    }
    std::optional<unsigned> scheme;
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32))
        scheme = g_variant_get_uint32(v);
    else if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT32))
        scheme = static_cast<unsigned>(g_variant_get_int32(v));
    g_variant_unref(v);
    return scheme;
}
} // namespace

struct AppearanceMonitor::Impl {
    std::function<void(bool)> changed;
    GDBusConnection* bus = nullptr;
    guint subscription = 0;

    static void onSettingChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                 const gchar*, GVariant* parameters, gpointer self) {
        const gchar* ns = nullptr;
        const gchar* key = nullptr;
        GVariant* value = nullptr;
        g_variant_get(parameters, "(&s&sv)", &ns, &key, &value);
        auto* impl = static_cast<Impl*>(self);
        if (g_strcmp0(ns, appearanceNamespace) == 0 && g_strcmp0(key, schemeKey) == 0) {
            if (auto scheme = schemeFrom(value); scheme && impl->changed)
                impl->changed(isDarkScheme(*scheme));
        }
        g_variant_unref(value);
    }
};

AppearanceMonitor::AppearanceMonitor(std::function<void(bool dark)> changed) : impl_(new Impl) {
    impl_->changed = std::move(changed);
    impl_->bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!impl_->bus)
        return;
    impl_->subscription = g_dbus_connection_signal_subscribe(
        impl_->bus, nullptr, settingsInterface, "SettingChanged", portalPath, appearanceNamespace,
        G_DBUS_SIGNAL_FLAGS_NONE, &Impl::onSettingChanged, impl_, nullptr);
}

AppearanceMonitor::~AppearanceMonitor() {
    if (impl_->bus) {
        if (impl_->subscription)
            g_dbus_connection_signal_unsubscribe(impl_->bus, impl_->subscription);
        g_object_unref(impl_->bus);
    }
    delete impl_;
}

std::optional<unsigned> AppearanceMonitor::readScheme() const {
    if (!impl_->bus)
        return std::nullopt;
    for (const char* method : {"ReadOne", "Read"}) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            impl_->bus, portalName, portalPath, settingsInterface, method,
            g_variant_new("(ss)", appearanceNamespace, schemeKey), G_VARIANT_TYPE("(v)"),
            G_DBUS_CALL_FLAGS_NO_AUTO_START, callTimeoutMs, nullptr, &error);
        if (reply) {
            GVariant* value = nullptr;
            g_variant_get(reply, "(v)", &value);
            auto scheme = schemeFrom(value);
            g_variant_unref(value);
            g_variant_unref(reply);
            return scheme;
        }
        // Only a portal too old for ReadOne is worth a second try.
        const bool unknownMethod =
            g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
        g_error_free(error);
        if (!unknownMethod)
            return std::nullopt;
    }
    return std::nullopt;
}

void AppearanceMonitor::applyToToolkit(bool dark) {
    GtkSettings* settings = gtk_settings_get_default();
    if (!settings)
        return;
    g_object_set(settings, "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
    // wx drops its cached system colours and sends wxEVT_SYS_COLOUR_CHANGED only when the
    // theme name is set, so set it again to the same name.
    gchar* theme = nullptr;
    g_object_get(settings, "gtk-theme-name", &theme, nullptr);
    g_object_set(settings, "gtk-theme-name", theme, nullptr);
    g_free(theme);
}
