#include "AccessibleFace.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>
#include <map>
#include <memory>
#include <wx/window.h>

namespace {

struct FaceAccessible {
    GtkContainerAccessible parent;
    AccessibleFace* face;
    // The strings handed out stay valid until the next call, as ATK expects.
    gchar* name;
    gchar* description;
    gboolean lastChecked;
};

struct FaceAccessibleClass {
    GtkContainerAccessibleClass parent;
};

GType faceAccessibleType();
gpointer faceAccessibleParentClass = nullptr;

FaceAccessible* asFace(gpointer object) {
    return G_TYPE_CHECK_INSTANCE_CAST(object, faceAccessibleType(), FaceAccessible);
}

AtkObjectClass* parentAtkClass() {
    return ATK_OBJECT_CLASS(faceAccessibleParentClass);
}

const gchar* keep(gchar*& slot, const std::string& text) {
    g_free(slot);
    slot = g_strdup(text.c_str());
    return slot;
}

const gchar* getName(AtkObject* object) {
    FaceAccessible* self = asFace(object);
    if (self->face && self->face->name)
        return keep(self->name, self->face->name());
    return parentAtkClass()->get_name(object);
}

const gchar* getDescription(AtkObject* object) {
    FaceAccessible* self = asFace(object);
    if (self->face && self->face->description) {
        const std::string text = self->face->description();
        if (!text.empty())
            return keep(self->description, text);
    }
    // The widget's tooltip, as GTK's own widgets answer.
    return parentAtkClass()->get_description(object);
}

AtkRole atkRole(AccessibleFace::Role role);

AtkRole getRole(AtkObject* object) {
    FaceAccessible* self = asFace(object);
    return self->face ? atkRole(self->face->currentRole()) : parentAtkClass()->get_role(object);
}

AtkStateSet* refStateSet(AtkObject* object) {
    AtkStateSet* states = parentAtkClass()->ref_state_set(object);
    FaceAccessible* self = asFace(object);
    if (!self->face || atk_state_set_contains_state(states, ATK_STATE_DEFUNCT))
        return states;
    // Reached with F6 (buttons) or Tab (links) though not always a GTK focus stop.
    atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
    if (self->face->currentRole() == AccessibleFace::Role::ToggleButton) {
        atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
        if (self->face->isChecked()) {
            atk_state_set_add_state(states, ATK_STATE_CHECKED);
            atk_state_set_add_state(states, ATK_STATE_PRESSED);
        }
    }
    return states;
}

const AccessibleFace::Action* actionAt(AtkAction* action, gint i) {
    FaceAccessible* self = asFace(action);
    if (!self->face || i < 0 || size_t(i) >= self->face->actions.size())
        return nullptr;
    return &self->face->actions[size_t(i)];
}

gint actionCount(AtkAction* action) {
    FaceAccessible* self = asFace(action);
    return self->face ? gint(self->face->actions.size()) : 0;
}

// The run is looked up again when its turn comes: the control may have gone meanwhile.
struct PendingAction {
    GtkAccessible* accessible;
    gint index;
};

gboolean runPending(gpointer data) {
    std::unique_ptr<PendingAction> pending(static_cast<PendingAction*>(data));
    if (const AccessibleFace::Action* a = actionAt(ATK_ACTION(pending->accessible), pending->index))
        if (a->run)
            a->run();
    g_object_unref(pending->accessible);
    return G_SOURCE_REMOVE;
}

gboolean doAction(AtkAction* action, gint i) {
    const AccessibleFace::Action* a = actionAt(action, i);
    if (!a)
        return FALSE;
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
    if (!widget || !gtk_widget_is_sensitive(widget))
        return FALSE;
    g_object_ref(action);
    g_idle_add(runPending, new PendingAction{GTK_ACCESSIBLE(action), i});
    return TRUE;
}

const gchar* actionName(AtkAction* action, gint i) {
    const AccessibleFace::Action* a = actionAt(action, i);
    return a ? a->name.c_str() : nullptr;
}

const gchar* actionDescription(AtkAction* action, gint i) {
    const AccessibleFace::Action* a = actionAt(action, i);
    return a ? a->description.c_str() : nullptr;
}

const gchar* actionKeyBinding(AtkAction* action, gint i) {
    const AccessibleFace::Action* a = actionAt(action, i);
    return a && !a->keyBinding.empty() ? a->keyBinding.c_str() : nullptr;
}

void initAction(gpointer ifacePointer, gpointer) {
    auto* iface = static_cast<AtkActionIface*>(ifacePointer);
    iface->get_n_actions = actionCount;
    iface->do_action = doAction;
    iface->get_name = actionName;
    iface->get_localized_name = actionName;
    iface->get_description = actionDescription;
    iface->get_keybinding = actionKeyBinding;
}

void finalize(GObject* object) {
    FaceAccessible* self = asFace(object);
    delete self->face;
    g_free(self->name);
    g_free(self->description);
    G_OBJECT_CLASS(faceAccessibleParentClass)->finalize(object);
}

void classInit(gpointer klass, gpointer) {
    faceAccessibleParentClass = g_type_class_peek_parent(klass);
    G_OBJECT_CLASS(klass)->finalize = finalize;
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = getName;
    atk->get_description = getDescription;
    atk->ref_state_set = refStateSet;
    atk->get_role = getRole;
}

void instanceInit(GTypeInstance* instance, gpointer) {
    FaceAccessible* self = reinterpret_cast<FaceAccessible*>(instance);
    self->face = nullptr;
    self->name = nullptr;
    self->description = nullptr;
    self->lastChecked = FALSE;
}

GType faceAccessibleType() {
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(FaceAccessibleClass);
        info.class_init = classInit;
        info.instance_size = sizeof(FaceAccessible);
        info.instance_init = instanceInit;
        const GType t = g_type_register_static(GTK_TYPE_CONTAINER_ACCESSIBLE,
                                               "HtmledFaceAccessible", &info, GTypeFlags(0));
        const GInterfaceInfo action{initAction, nullptr, nullptr};
        g_type_add_interface_static(t, ATK_TYPE_ACTION, &action);
        return t;
    }();
    return type;
}

AtkRole atkRole(AccessibleFace::Role role) {
    switch (role) {
    case AccessibleFace::Role::ToggleButton:
        return ATK_ROLE_TOGGLE_BUTTON;
    case AccessibleFace::Role::Link:
        return ATK_ROLE_LINK;
    case AccessibleFace::Role::PushButton:
        break;
    }
    return ATK_ROLE_PUSH_BUTTON;
}

// A widget with a face keeps its accessible object under this key; its class hands that out.
constexpr const char* accessibleKey = "htmled-accessible-face";

using GetAccessible = AtkObject* (*)(GtkWidget*);

// The classes whose accessible lookup was taken over, with the lookup they had.
std::map<GType, GetAccessible>& originalLookups() {
    static std::map<GType, GetAccessible> lookups;
    return lookups;
}

AtkObject* faceOrOriginal(GtkWidget* widget) {
    if (gpointer object = g_object_get_data(G_OBJECT(widget), accessibleKey))
        return ATK_OBJECT(object);
    // A subclass made after the takeover inherits it: the nearest original answers.
    for (GType type = G_TYPE_FROM_INSTANCE(widget); type; type = g_type_parent(type)) {
        const auto found = originalLookups().find(type);
        if (found != originalLookups().end())
            return found->second(widget);
    }
    return nullptr;
}

// GTK asks a widget's class for its accessible object, and makes one of the class's kind the
// first time. wx's windows are all of one class, so the class answers with the face where a
// widget has one, and as before otherwise.
void takeOverLookup(GtkWidget* widget) {
    GtkWidgetClass* klass = GTK_WIDGET_GET_CLASS(widget);
    if (klass->get_accessible == faceOrOriginal)
        return;
    originalLookups()[G_TYPE_FROM_CLASS(klass)] = klass->get_accessible;
    klass->get_accessible = faceOrOriginal;
}

FaceAccessible* faceOf(wxWindow& control) {
    GtkWidget* widget = control.GetHandle();
    if (!widget)
        return nullptr;
    gpointer object = g_object_get_data(G_OBJECT(widget), accessibleKey);
    if (!object || !G_TYPE_CHECK_INSTANCE_TYPE(object, faceAccessibleType()))
        return nullptr;
    return asFace(object);
}

void onWidgetDestroy(GtkWidget*, gpointer accessible) {
    FaceAccessible* self = asFace(accessible);
    delete self->face;
    self->face = nullptr;
    gtk_accessible_set_widget(GTK_ACCESSIBLE(accessible), nullptr);
}

} // namespace

void AccessibleFace::attachTo(wxWindow& control, AccessibleFace face) {
    GtkWidget* widget = control.GetHandle();
    if (!widget || !GTK_IS_CONTAINER(widget))
        return;
    if (g_object_get_data(G_OBJECT(widget), accessibleKey))
        return;
    takeOverLookup(widget);
    AtkObject* object = ATK_OBJECT(g_object_new(faceAccessibleType(), "widget", widget, nullptr));
    atk_object_initialize(object, widget);
    atk_object_set_role(object, atkRole(face.currentRole()));
    FaceAccessible* self = asFace(object);
    self->face = new AccessibleFace(std::move(face));
    self->lastChecked = self->face->isChecked();
    // The widget owns the object, as it owns the ones GTK makes.
    g_object_set_data_full(G_OBJECT(widget), accessibleKey, object, g_object_unref);
    g_signal_connect(widget, "destroy", G_CALLBACK(onWidgetDestroy), object);
}

void AccessibleFace::notifyChecked(wxWindow& control) {
    FaceAccessible* self = faceOf(control);
    if (!self || !self->face)
        return;
    const gboolean now = self->face->isChecked();
    if (now == self->lastChecked)
        return;
    self->lastChecked = now;
    atk_object_notify_state_change(ATK_OBJECT(self), ATK_STATE_CHECKED, now);
    atk_object_notify_state_change(ATK_OBJECT(self), ATK_STATE_PRESSED, now);
}

void AccessibleFace::detach(wxWindow& control) {
    FaceAccessible* self = faceOf(control);
    if (!self)
        return;
    delete self->face;
    self->face = nullptr;
}
