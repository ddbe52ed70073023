// The one-line text dialog driven through the person's keys and clicks as it waits, and
// its file button over a file requester that answers as a test says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/catalogue.h"
#include "dialogs/pagedialogs.h"
#include "engine/messages.h"
#include "engine/records.h"
#include "platform/keymap.h"
#include "tests/dialogs/dialog_screen.h"
#include "tests/platform/person_steps.h"

namespace {

// The hook lambdas capture nothing, so what they record and what they answer lives at file scope.
std::vector<std::string> told;
// The first two are the requester's answer, where an empty chosenFile stands for a cancelled
// requester; startedIn records the drawer it was opened in.
std::string chosenDrawer, chosenFile, startedIn;

// The gadget is looked up when the step runs, not when it is made: the step lists are built before
// the dialog has opened its window.
PersonStep Click(int id)
{
    return [id](Window *w) { ClickGadget(w, GetStrGadgets[id]); };
}
PersonStep Key(uint32_t usage)
{
    return [usage](Window *w) { TapKey(w, usage); };
}
// Keeps the pointer, not a copy of the text, so the text must outlive the step; the string
// literals passed here do.
PersonStep Type(const char *utf8)
{
    return [utf8](Window *w) { HostQueueText(w->WScreen->host, utf8); };
}
// Several actions in one wait: typing alone sends no message to wait for.
PersonStep All(std::vector<PersonStep> actions)
{
    // The list is copied into the step, which runs later than the expression that built it.
    return [actions](Window *w) {
        for (const auto &a : actions) a(w);
    };
}
constexpr uint32_t KEY_RETURN = 40, KEY_ESC = 41;

struct GetString : ::testing::Test {
    DialogHooks saved;
    std::unique_ptr<Document> doc = std::make_unique<Document>();

    void SetUp() override
    {
        ASSERT_TRUE(OpenDialogScreen(nullptr));
        saved = dialogHooks;
        SetFileStringScripted(false);
        told.clear();
        dialogHooks.programScreen = [] { return Scr; };
        dialogHooks.information2 = [](Document *, const char *body) { told.push_back(body); };
        dialogHooks.waitPort = PersonWaits;
        dialogHooks.fileRequester = [](Document *d, const char *, const char *, const char *, int, int, uint32_t flags) {
            // Without this flag bit the record becomes "?", which fails the test's comparison with
            // the field's drawer.
            startedIn = flags & 0x10000 ? d->directory : "?";
            if (chosenFile.empty()) return 0;
            // The answer arrives in the document's own path fields, overwriting them, so the
            // dialog has to put the old path back afterwards.
            std::strcpy(d->directory, chosenDrawer.c_str());
            std::strcpy(d->fileName, chosenFile.c_str());
            return 1;
        };
        std::strcpy(doc->directory, "/muj/adresar");
        std::strcpy(doc->fileName, "muj.qve");
    }
    void TearDown() override
    {
        dialogHooks = saved;
        SetFileStringScripted(true);
        CloseDialogScreen();
    }
    std::string Run(const char *initial, int activate, int fileButton)
    {
        const char *got = GetFileString(doc.get(), "N\xC1zev", initial, activate, fileButton);
        return got ? got : "<none>";
    }
};

// A step is played at one wait of the dialog. Return in an active field ends just the field, so a
// second Return is needed to confirm: "ab" takes two steps, while "ARexx/" with the field not
// activated takes one.
TEST_F(GetString, TheTextIsConfirmedOrCancelledAsThePersonAnswers)
{
    struct Case {
        const char *what, *initial;
        int activate;
        std::vector<PersonStep> steps;
        std::string expected;
    } cases[] = {
        {"typed and OK", "", 1, {All({Type("abc"), Click(1)})}, "abc"},
        {"Return in the field does not confirm", "", 1, {All({Type("ab"), Key(KEY_RETURN)}), Key(KEY_RETURN)}, "ab"},
        {"the start text kept", "ARexx/", 0, {Key(KEY_RETURN)}, "ARexx/"},
        {"Esc", "x", 0, {Key(KEY_ESC)}, "<none>"},
        {"Cancel", "x", 0, {Click(2)}, "<none>"},
        {"close gadget", "x", 0, {}, "<none>"},
        {"the shortcut activates the field", "", 0, {Type("t"), All({Type("yz"), Key(KEY_RETURN)}), Key(KEY_RETURN)}, "yz"},
    };
    for (Case &c : cases) {
        PersonSteps(c.steps);
        EXPECT_EQ(Run(c.initial, c.activate, 0), c.expected) << c.what;
        // Fails if the dialog ended before the person had played the whole list.
        EXPECT_EQ(personNext, c.steps.size()) << c.what;
    }
    EXPECT_EQ(Run(nullptr, 0, 0), "<none>");
    EXPECT_EQ(GetFileString(nullptr, "x", "y", 1, 1), nullptr) << "no document, no dialog";
}

// The file button starts in the field's drawer and puts the chosen path into the field
// whole; a path the field cannot hold is refused with message 100 and the text stays.
TEST_F(GetString, TheFileButtonFillsTheFieldWithTheWholePath)
{
    // told is the number of messages expected. The second path is 191 + 1 + 11 = 203 characters
    // with its slash and is refused; the third is 188 + 1 + 11 = 200 and still fits.
    struct Case {
        std::string drawer, file, expected;
        size_t told;
    } cases[] = {
        {"/home/jan/makra", "tisk.rexx", "/home/jan/makra/tisk.rexx", 0},
        {"/" + std::string(190, 'd'), "dlouhy.rexx", "ARexx/puvodni.rexx", 1},
        {"/" + std::string(187, 'd'), "kratsi.rexx", "/" + std::string(187, 'd') + "/kratsi.rexx", 0},   // 200 exactly
    };
    for (const Case &c : cases) {
        chosenDrawer = c.drawer;
        chosenFile = c.file;
        told.clear();
        PersonSnapshot("getstring.png");
        // Two Returns, because the first may go to an active field and merely end it.
        PersonSteps({Click(3), Key(KEY_RETURN), Key(KEY_RETURN)});
        EXPECT_EQ(Run("ARexx/puvodni.rexx", 0, 1), c.expected) << c.drawer.size();
        // The drawer part of "ARexx/puvodni.rexx", not the document's own directory.
        EXPECT_EQ(startedIn, "ARexx");
        EXPECT_EQ(told.size(), c.told);
        if (c.told) {
            EXPECT_STREQ(told[0].c_str(), GS(100));
        }
        EXPECT_STREQ(doc->directory, "/muj/adresar") << "the document's path is given back";
        EXPECT_STREQ(doc->fileName, "muj.qve");
    }
    // Without the file argument the button does nothing.
    chosenFile = "x.rexx";
    // Click and Return share one wait because a button that does nothing gives the dialog nothing
    // to wake for.
    PersonSteps({All({Click(3), Key(KEY_RETURN)})});
    EXPECT_EQ(Run("a", 0, 0), "a");
}

}  // namespace
