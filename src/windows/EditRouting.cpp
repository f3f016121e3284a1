#include "EditRouting.h"

bool EditAbilities::allows(EditCommand command) const {
    switch (command) {
    case EditCommand::Undo:
        return undo;
    case EditCommand::Cut:
        return cut;
    case EditCommand::Copy:
        return copy;
    case EditCommand::Paste:
        return paste;
    case EditCommand::Delete:
        return del;
    case EditCommand::SelectAll:
        return selectAll;
    }
    return false;
}

struct EditRouting::State {
    std::function<void()> abilitiesChanged;
    const void* answeredFor = nullptr;
    EditAbilities answer;
    unsigned question = 0;
};

EditRouting::EditRouting(FocusedTarget focused, std::function<void()> abilitiesChanged)
    : focused_(std::move(focused)), state_(std::make_shared<State>()) {
    state_->abilitiesChanged = std::move(abilitiesChanged);
}

EditRouting::~EditRouting() = default;

void EditRouting::menuOpening() {
    const std::shared_ptr<EditTarget> target = focused_();
    const unsigned question = ++state_->question;
    if (!target) {
        state_->answeredFor = nullptr;
        return;
    }
    // The answer may come after this object is gone, or after a newer question.
    std::weak_ptr<State> weak = state_;
    target->queryAbilities([weak, question, control = target->control()](EditAbilities a) {
        const auto state = weak.lock();
        if (!state || state->question != question)
            return;
        state->answeredFor = control;
        state->answer = a;
        if (state->abilitiesChanged)
            state->abilitiesChanged();
    });
}

bool EditRouting::enabled(EditCommand command) const {
    const std::shared_ptr<EditTarget> target = focused_();
    return target && target->control() == state_->answeredFor && state_->answer.allows(command);
}

bool EditRouting::perform(EditCommand command) {
    const std::shared_ptr<EditTarget> target = focused_();
    if (!target)
        return false;
    target->perform(command);
    return true;
}
