#pragma once
// The Edit menu's items act on the control that has the keyboard focus in the window (the
// menu takes the focus only while it is open). Each item is enabled only while that control
// can carry it out. A control may answer what it can do later (a web view asks its page), so
// the answer is asked for when a menu opens and the items follow it when it comes; an answer
// about a control that has lost the focus meanwhile is dropped.
//
// Plain C++: the window supplies the focused control as an EditTarget.

#include <functional>
#include <memory>

enum class EditCommand { Undo, Cut, Copy, Paste, Delete, SelectAll };

struct EditAbilities {
    bool undo = false, cut = false, copy = false, paste = false, del = false, selectAll = false;
    bool allows(EditCommand command) const;
};

/// One focused control, as the Edit menu sees it.
class EditTarget {
public:
    virtual ~EditTarget() = default;
    /// Which control this is; two targets for the same control say the same.
    virtual const void* control() const = 0;
    /// Calls `done` once, at once or later, with what the control can do now.
    virtual void queryAbilities(std::function<void(EditAbilities)> done) = 0;
    virtual void perform(EditCommand command) = 0;
};

class EditRouting {
public:
    using FocusedTarget = std::function<std::shared_ptr<EditTarget>()>;

    /// `focused` gives the focused control (nullptr for none); `abilitiesChanged` is called
    /// when an answer has come in, so the items can be updated while the menu is open.
    EditRouting(FocusedTarget focused, std::function<void()> abilitiesChanged);
    ~EditRouting();

    /// A menu opens: asks the focused control what it can do.
    void menuOpening();
    /// Whether the item is enabled: the focused control's last answer allows it.
    bool enabled(EditCommand command) const;
    /// Carries the command out on the focused control; false when there is none.
    bool perform(EditCommand command);

private:
    struct State;
    FocusedTarget focused_;
    std::shared_ptr<State> state_;
};
