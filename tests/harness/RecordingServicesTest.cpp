// The recorder the command and window tests rely on: a kind of call passed on reaches the real
// services and no other kind does (a wrong one would put a real modal dialog in front of a
// test with nobody to answer it), and scripted answers come in turn, then the set default.

#include "RecordingServices.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Call = RecordingServices::Call;

// Makes one call of each kind.
void callEveryKind(WindowServices& services) {
    services.popupMenu({"item"}, 1, 2);
    services.chooseFileToOpenIn("/folder");
    services.chooseFileToSave("name.html");
    services.showMessage("message");
    services.askToSave("save?", "Discard");
    services.askToRestore("restore?");
    services.askToOverwrite("overwrite?");
    services.readClipboardText([](WindowServices::ClipboardRead) {});
    services.setClipboardText("text");
    services.showAbout("4.22.1");
    services.callLater(5, [] {});
    services.openInBrowser("https://example.invalid/");
    services.openShippedFile("/guide.html");
    services.addToRecentFiles("/notes.html");
}

// The kinds of call a recorder saw, by what it recorded.
std::vector<Call> kindsSeen(const RecordingServices& r) {
    const std::pair<Call, bool> seen[] = {
        {Call::Menus, !r.menus.empty()},
        {Call::OpenDialog, r.openDialogs > 0},
        {Call::SaveDialog, !r.proposedNames.empty()},
        {Call::Messages, !r.messages.empty()},
        {Call::SaveQuestion, !r.saveQuestions.empty()},
        {Call::RestoreQuestion, !r.restoreQuestions.empty()},
        {Call::OverwriteQuestion, !r.overwriteQuestions.empty()},
        {Call::Clipboard, r.clipboardRequests > 0 && !r.clipboardWrites.empty()},
        {Call::About, !r.abouts.empty()},
        {Call::Timers, !r.delays.empty()},
        {Call::Browser, !r.browsed.empty()},
        {Call::ShippedFiles, !r.shippedFiles.empty()},
        {Call::RecentFiles, !r.recentFiles.empty()},
    };
    std::vector<Call> kinds;
    for (const auto& [call, yes] : seen)
        if (yes)
            kinds.push_back(call);
    return kinds;
}

TEST(RecordingServices, aKindOfCallReachesTheRealServicesOnlyWhenPassedOn) {
    const std::vector<Call> all = {
        Call::Menus,        Call::OpenDialog,      Call::SaveDialog,        Call::Messages,
        Call::SaveQuestion, Call::RestoreQuestion, Call::OverwriteQuestion, Call::Clipboard,
        Call::About,        Call::Timers,          Call::Browser,           Call::ShippedFiles,
        Call::RecentFiles};
    for (Call kind : all) {
        SCOPED_TRACE(static_cast<int>(kind));
        RecordingServices real, passedOn, allBut;
        passedOn.setReal(&real);
        passedOn.passToReal({kind});
        callEveryKind(passedOn);
        EXPECT_EQ(kindsSeen(real), std::vector<Call>{kind});
        EXPECT_EQ(kindsSeen(passedOn), all); // recorded all the same

        RecordingServices others;
        allBut.setReal(&others);
        allBut.passAllToRealBut({kind});
        callEveryKind(allBut);
        std::vector<Call> rest = all;
        std::erase(rest, kind);
        EXPECT_EQ(kindsSeen(others), rest);
    }
    // Without real services nothing goes anywhere, whatever is passed on.
    RecordingServices alone;
    alone.passAllToRealBut({});
    callEveryKind(alone);
    EXPECT_EQ(kindsSeen(alone), all);
}

TEST(RecordingServices, scriptedAnswersComeInTurnThenTheDefault) {
    RecordingServices s;
    s.menuAnswers = {"First", std::nullopt, "Third"};
    s.saveAnswers = {WindowServices::SaveAnswer::Save};
    s.unansweredSave = WindowServices::SaveAnswer::Discard;
    s.overwriteAnswers = {false};
    s.unansweredOverwrite = true;
    std::vector<std::optional<std::string>> chosen;
    for (int i = 0; i < 4; ++i)
        chosen.push_back(s.popupMenu({"First", "Third"}, 0, 0));
    EXPECT_EQ(chosen, (std::vector<std::optional<std::string>>{"First", std::nullopt, "Third",
                                                               std::nullopt}));
    EXPECT_EQ(s.askToSave("q", "d"), WindowServices::SaveAnswer::Save);
    EXPECT_EQ(s.askToSave("q", "d"), WindowServices::SaveAnswer::Discard);
    EXPECT_FALSE(s.askToOverwrite("q"));
    EXPECT_TRUE(s.askToOverwrite("q"));
    EXPECT_EQ(s.askToRestore("q"), WindowServices::RestoreAnswer::Discard);

    // The scripted clipboard keeps what was written; a silent owner holds the reads back.
    std::vector<WindowServices::ClipboardRead> reads;
    const auto keep = [&](WindowServices::ClipboardRead r) { reads.push_back(r); };
    s.readClipboardText(keep);
    s.setClipboardText("written");
    s.readClipboardText(keep);
    s.clipboardSilent = true;
    s.readClipboardText(keep);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].status, WindowServices::ClipboardStatus::NoText);
    EXPECT_EQ(reads[1].status, WindowServices::ClipboardStatus::Text);
    EXPECT_EQ(reads[1].text, "written");
    EXPECT_EQ(s.clipboardReads.size(), 1u);
}

} // namespace
