#pragma once
// What assistive technologies (screen readers, switch access, test tools reading AT-SPI) are
// told about an owner-drawn control: its role, name, description, whether it is checked, and
// the actions they may run on it. wx on GTK has no accessibility of its own, so a plain wx
// window reaches AT-SPI as an unnamed panel; attachTo gives its GTK widget an ATK object that
// answers from this face instead.
//
// Use: fill a face, attachTo the control right after creating it (before anything could have
// asked the widget for its accessible object), detach in the control's destructor.

#include <functional>
#include <string>
#include <vector>

class wxWindow;

class AccessibleFace {
public:
    enum class Role { PushButton, ToggleButton, Link };

    struct Action {
        /// The action's name as AT-SPI clients know it ("click").
        std::string name;
        std::string description;
        /// The key that does the same, in GTK's accelerator syntax ("<Control>o"); may be empty.
        std::string keyBinding;
        /// Runs on a later turn of the event loop, never inside the client's request: an
        /// action may open a menu or a modal dialog.
        std::function<void()> run;
    };

    /// Asked each time, as a control's kind may be set after it was made; missing: a push
    /// button.
    std::function<Role()> role;
    std::function<std::string()> name;
    /// Empty or missing: the control's tooltip.
    std::function<std::string()> description;
    /// For a toggle button: whether it is the current one.
    std::function<bool()> checked;

    Role currentRole() const { return role ? role() : Role::PushButton; }
    bool isChecked() const { return currentRole() == Role::ToggleButton && checked && checked(); }
    std::vector<Action> actions;

    /// Gives `control` this face from now on.
    static void attachTo(wxWindow& control, AccessibleFace face);
    /// Tells listening clients that the checked state may have changed.
    static void notifyChecked(wxWindow& control);
    /// Forgets the face; the accessible object may outlive the control in a client's hands.
    static void detach(wxWindow& control);
};
