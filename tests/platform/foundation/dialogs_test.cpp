/*
 * Checks the scripted dialog service, the default service that answers with no user present, and
 * the type filter of file panels. Tests queue their answers first and then show dialogs. Modal
 * calls return the answer directly, while sheets and the save panel deliver it through MainQueue,
 * so their callbacks run only once the queue is drained. That queue is shared by the process, so
 * tests that use it first cancel whatever is left in it.
 */
#include <platform/foundation/dialogs.h>
#include <platform/foundation/mainqueue.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <tests/support/scripteddialogservice.h>

using namespace foundation;
using testsupport::ScriptedDialogService;

namespace {

// Button order sets the return code: "Discard changes" answers 1000 and "Overwrite" 1001.
Alert fileUpdated() {
    Alert alert;
    alert.messageText = QStringLiteral("File updated");
    alert.buttons = {QStringLiteral("Discard changes"), QStringLiteral("Overwrite")};
    alert.showsSuppressionButton = true;
    alert.suppressionButtonTitle = QStringLiteral("Apply to all");
    return alert;
}

} // namespace

TEST(ScriptedDialogService, AnswersReachTheCallerInOrderWithTheSuppressionState) {
    ScriptedDialogService dialogs;
    // Answers are used up in the order they were queued, and the second argument is the state of
    // the suppression box.
    dialogs.answerAlert(AlertSecondButtonReturn, true);
    dialogs.answerAlert(AlertFirstButtonReturn);
    const AlertResponse first = dialogs.runModal(fileUpdated());
    EXPECT_EQ(first.code, 1001);
    EXPECT_TRUE(first.suppressed);
    Alert plain = fileUpdated();
    plain.showsSuppressionButton = false;
    EXPECT_EQ(dialogs.runModal(plain).code, 1000);
    // Nothing queued: the first button, counted as unanswered.
    EXPECT_EQ(dialogs.runModal(plain).code, 1000);
    // Three alerts were run against two queued answers, which leaves one.
    EXPECT_EQ(dialogs.unansweredCount(), 1);
    // Stops the test before first() could be called on an empty list.
    ASSERT_EQ(dialogs.alerts().size(), 3);
    EXPECT_EQ(dialogs.alerts().first().effectiveSuppressionTitle(), QStringLiteral("Apply to all"));
    EXPECT_EQ(Alert().effectiveSuppressionTitle(), QStringLiteral("Do not show this message again"));
}

TEST(ScriptedDialogService, SheetsNeverAnswerInsideTheCaller) {
    MainQueue::main().cancelAll();
    ScriptedDialogService dialogs;
    dialogs.answerAlert(AlertSecondButtonReturn);
    dialogs.answerAlert(AlertFirstButtonReturn);
    QList<int> codes;
    QObject window;
    // The callback writes to codes by reference and runs later, so codes and window must outlive
    // the drain.
    dialogs.beginSheet(fileUpdated(), &window, [&](const AlertResponse& r) { codes << r.code; });
    dialogs.beginSheet(fileUpdated(), &window, [&](const AlertResponse& r) { codes << r.code; });
    // Both answers are already queued, yet nothing may arrive before the caller has returned to
    // the main queue.
    EXPECT_TRUE(codes.isEmpty());
    MainQueue::main().drain();
    EXPECT_EQ(codes, (QList<int>{1001, 1000}));
    EXPECT_TRUE(dialogs.shown().at(0).sheet);
    EXPECT_EQ(dialogs.shown().at(0).window, &window);

    // Held sheets wait for the test.
    dialogs.setHoldsSheets(true);
    // Draining does not answer a held sheet, so the count stays at 1. answerHeldSheets then runs
    // the callback itself, with no further drain before the result is checked.
    dialogs.answerAlert(AlertSecondButtonReturn);
    dialogs.beginSheet(fileUpdated(), &window, [&](const AlertResponse& r) { codes << r.code; });
    MainQueue::main().drain();
    EXPECT_EQ(dialogs.heldSheetCount(), 1);
    dialogs.answerHeldSheets();
    EXPECT_EQ(codes, (QList<int>{1001, 1000, 1001}));
}

TEST(ScriptedDialogService, PanelsAnswerWithUrlsOrCancel) {
    MainQueue::main().cancelAll();
    ScriptedDialogService dialogs;
    const QUrl picked = QUrl::fromLocalFile(QStringLiteral("/tmp/a.pmp"));
    dialogs.answerPanel({picked});
    dialogs.cancelPanel();
    FilePanel panel;
    panel.title = QStringLiteral("Open");
    const PanelResponse open = dialogs.runOpenPanel(panel);
    EXPECT_EQ(open.code, ModalResponseOK);
    EXPECT_EQ(open.url(), picked);
    // Starts out as an accepted response with a file, so the checks below fail if the callback
    // never runs or leaves either field alone.
    PanelResponse saved{ModalResponseOK, {picked}};
    dialogs.beginSavePanel(panel, nullptr, [&](const PanelResponse& r) { saved = r; });
    MainQueue::main().drain();
    EXPECT_EQ(saved.code, ModalResponseCancel);
    EXPECT_TRUE(saved.urls.isEmpty());
    // Index 0 is the open panel shown earlier.
    EXPECT_EQ(dialogs.shown().at(1).kind, ScriptedDialogService::Kind::SavePanel);
}

// With no service installed nobody can answer: alerts take their first button, panels
// are cancelled, and a sheet answers on a later turn, holding its window till then.
TEST(DialogService, TheDefaultAnswersUnattended) {
    MainQueue::main().cancelAll();
    // The shared service is process-wide, so one installed by another test has to be cleared.
    DialogService::setShared(nullptr);
    DialogService& dialogs = DialogService::shared();
    EXPECT_EQ(dialogs.runModal(fileUpdated()).code, AlertFirstButtonReturn);
    EXPECT_EQ(dialogs.runOpenPanel({}).code, ModalResponseCancel);
    QObject window;
    QList<int> answers;
    dialogs.beginSheet(fileUpdated(), &window, [&](const AlertResponse& r) { answers << r.code; });
    dialogs.beginSavePanel({}, &window, [&](const PanelResponse& r) { answers << r.code; });
    EXPECT_TRUE(answers.isEmpty());
    // Two sheets now wait on this window; it counts as free again only after the drain has
    // answered both.
    EXPECT_TRUE(dialogs.hasSheet(&window));
    MainQueue::main().drain();
    // 1000 comes from the alert and the cancel code from the panel, in the order they were begun.
    EXPECT_EQ(answers, (QList<int>{AlertFirstButtonReturn, ModalResponseCancel}));
    EXPECT_FALSE(dialogs.hasSheet(&window));
}

TEST(FilePanel, AllowedTypesTakeExtensionsAndTypeIdentifiers) {
    QTemporaryDir dir;
    FilePanel panel;
    // The first entry is a plain extension, the second a type identifier that covers several, png
    // and jpeg among them.
    panel.allowedTypes = {QStringLiteral("wav"), QStringLiteral("public.image")};
    // The upper-case WAV shows that case is ignored, and the bare "a" that a name with no
    // extension is refused. None of these files is created, so the answer rests on the name.
    struct Case {
        const char* name;
        bool allowed;
    } cases[] = {{"a.wav", true},  {"a.WAV", true}, {"a.png", true}, {"a.jpeg", true},
                 {"a.mp3", false}, {"a", false},    {"a.txt", false}};
    for (const Case& c : cases) EXPECT_EQ(panel.allows(dir.filePath(c.name)), c.allowed) << c.name;
    // Folders pass the types so the author can move through them; the name filter has the last word.
    EXPECT_TRUE(panel.allows(dir.path()));
    // a.jpeg passed by type above; the filter now rejects it.
    panel.nameFilter = [](const QString& path) { return !path.endsWith(QStringLiteral(".jpeg")); };
    EXPECT_FALSE(panel.allows(dir.filePath("a.jpeg")));
    // The identifier is expanded into extensions here, while wav is listed as it was given.
    EXPECT_TRUE(panel.allowedExtensions().contains(QStringLiteral("png")));
    EXPECT_TRUE(panel.allowedExtensions().contains(QStringLiteral("wav")));
}
