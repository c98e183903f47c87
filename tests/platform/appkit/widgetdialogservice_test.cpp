/*
 * Plays the user for alerts and file panels: it finds the QMessageBox or QFileDialog the service
 * made, fills it in, presses a button and checks the response. Sheets return at once and answer
 * through a callback, so those tests act on the dialog and then run processEvents before looking
 * at the result. A modal alert blocks its caller, so there the click is queued beforehand. The
 * callbacks write to locals by reference and must not run after the test has returned.
 */
#include <platform/appkit/widgetdialogservice.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

using namespace foundation;

namespace {

// The order of the titles matters, because the response code is the button's position: Replace is
// first, Keep Both second, Cancel third.
Alert clashAlert() {
    Alert alert;
    alert.messageText = QStringLiteral("An image named \"tree\" already exists.");
    alert.informativeText = QStringLiteral("Do you want to replace it?");
    alert.buttons = {QStringLiteral("Replace"), QStringLiteral("Keep Both"), QStringLiteral("Cancel")};
    alert.showsSuppressionButton = true;
    alert.suppressionButtonTitle = QStringLiteral("Apply to all");
    return alert;
}

// Compares the whole visible text, so the tests don't rely on the order in which the box lists its
// buttons. The result is null when no title matches, and the callers use it without a check.
QAbstractButton* buttonTitled(QMessageBox* box, const QString& title) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == title) return b;
    return nullptr;
}

} // namespace

TEST(WidgetDialogService, ASheetShowsTheTextsAndAnswersWithTheButtonAndCheckBox) {
    appkit::WidgetDialogService dialogs;
    QWidget window;
    window.resize(400, 300);
    window.show();
    bool answered = false;
    AlertResponse response;
    dialogs.beginSheet(clashAlert(), &window, [&](const AlertResponse& r) {
        answered = true;
        response = r;
    });
    // The caller goes on; the box waits on the window.
    EXPECT_FALSE(answered);
    // Finding the box among the window's children also shows that the service parented it to the
    // window it was asked to cover.
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), clashAlert().messageText);
    EXPECT_EQ(box->informativeText(), clashAlert().informativeText);
    ASSERT_NE(box->checkBox(), nullptr);
    EXPECT_EQ(box->checkBox()->text(), QStringLiteral("Apply to all"));
    // Ticked before the click, because the answer reports the state of the check box together with
    // the button.
    box->checkBox()->setChecked(true);
    buttonTitled(box, QStringLiteral("Keep Both"))->click();
    QApplication::processEvents();
    ASSERT_TRUE(answered);
    // Keep Both is the second title in clashAlert.
    EXPECT_EQ(response.code, AlertSecondButtonReturn);
    EXPECT_TRUE(response.suppressed);
}

TEST(WidgetDialogService, WithdrawnSheetsCloseUnansweredAndOthersStay) {
    appkit::WidgetDialogService dialogs;
    // A question that is no window: its alert shows on its own.
    auto question = std::make_unique<QObject>(), other = std::make_unique<QObject>();
    QStringList answers;
    dialogs.beginSheet(clashAlert(), question.get(), [&](const AlertResponse&) { answers << "question"; });
    dialogs.beginSheet(clashAlert(), other.get(), [&](const AlertResponse&) { answers << "other"; });
    // Counts only boxes on screen, so one that is closed but not yet deleted does not disturb the
    // result.
    auto visibleBoxes = [] {
        QList<QMessageBox*> boxes;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) boxes << box;
        return boxes;
    };
    ASSERT_EQ(visibleBoxes().size(), 2);
    // Withdrawn while the question still exists, because the service looks the sheet up by that
    // pointer.
    dialogs.withdrawSheets(question.get());
    question.reset();
    QApplication::processEvents();
    const auto left = visibleBoxes();
    ASSERT_EQ(left.size(), 1);
    // Closing by withdrawal must not look like an answer, so neither callback may have run by now.
    EXPECT_TRUE(answers.isEmpty());
    buttonTitled(left[0], QStringLiteral("Replace"))->click();
    QApplication::processEvents();
    // The remaining sheet still works and answers once.
    EXPECT_EQ(answers, QStringList{"other"});
}

TEST(WidgetDialogService, AModalAlertReturnsTheButtonsCodeInOrder) {
    appkit::WidgetDialogService dialogs;
    for (int index = 0; index < 3; ++index) {
        // The zero timer fires once runModal spins its event loop. It has to be set first, since
        // nothing after runModal runs until the box is answered.
        QTimer::singleShot(0, [index] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            buttonTitled(box, clashAlert().buttons.at(index))->click();
        });
        const AlertResponse r = dialogs.runModal(clashAlert());
        // The codes are consecutive, so Cancel at index 2 gives AlertFirstButtonReturn + 2.
        EXPECT_EQ(r.code, AlertFirstButtonReturn + index);
        EXPECT_FALSE(r.suppressed);
    }
}

TEST(WidgetDialogService, AnOpenPanelSheetHasItsTitlePromptAndTypes) {
    QTemporaryDir dir;
    // Creates an empty file for the panel to select. The temporary QFile closes it at the end of
    // the statement.
    QFile(dir.filePath("tree.png")).open(QIODevice::WriteOnly);
    appkit::WidgetDialogService dialogs;
    QWidget window;
    window.show();
    FilePanel panel;
    panel.title = QStringLiteral("Import Images");
    panel.prompt = QStringLiteral("Import");
    panel.allowedTypes = {QStringLiteral("png")};
    panel.directory = QUrl::fromLocalFile(dir.path());
    PanelResponse response;
    bool answered = false;
    dialogs.beginOpenPanel(panel, &window, [&](const PanelResponse& r) {
        answered = true;
        response = r;
    });
    auto* dialog = window.findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Import Images"));
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Import"));
    EXPECT_TRUE(dialog->nameFilters().join(' ').contains(QStringLiteral("*.png")));
    dialog->selectFile(dir.filePath("tree.png"));
    // accept is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
    QApplication::processEvents();
    ASSERT_TRUE(answered);
    EXPECT_EQ(response.code, ModalResponseOK);
    EXPECT_EQ(response.url(), QUrl::fromLocalFile(dir.filePath("tree.png")));
}

// A save panel answers the name as typed: double quotes stay part of it, and the name of
// a folder already there is answered (the caller asks about replacing it) instead of
// being walked into. A sheet waits on its window until it is answered.
TEST(WidgetDialogService, ASavePanelAnswersTheTypedNameAsItStands) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("My Story"));
    appkit::WidgetDialogService dialogs;
    QWidget window;
    window.show();
    FilePanel panel;
    panel.directory = QUrl::fromLocalFile(dir.path());
    // The first name holds double quotes, the second is the folder made above.
    for (const QString& typed : {QStringLiteral("The \"Big\" Day"), QStringLiteral("My Story")}) {
        SCOPED_TRACE(typed.toStdString());
        PanelResponse response;
        bool answered = false;
        dialogs.beginSavePanel(panel, &window, [&](const PanelResponse& r) {
            answered = true;
            response = r;
        });
        EXPECT_TRUE(dialogs.hasSheet(&window));
        // A guarded pointer, because the dialog may be deleted while events are processed below.
        QPointer<QFileDialog> dialog = window.findChild<QFileDialog*>();
        ASSERT_NE(dialog, nullptr);
        // This is the object name Qt gives the name field of its own widget dialog. A native
        // dialog has no such child, and the assertion below would stop the test.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(typed);
        QMetaObject::invokeMethod(dialog, "accept");
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_TRUE(answered);
        EXPECT_EQ(response.code, ModalResponseOK);
        EXPECT_EQ(response.url(), QUrl::fromLocalFile(dir.filePath(typed)));
        EXPECT_FALSE(dialogs.hasSheet(&window));
        // Makes sure the old dialog is gone before the next name, as findChild could otherwise
        // return it again. Deleting null is harmless if it went away by itself.
        delete dialog.data();
    }
}
