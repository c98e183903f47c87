#include <platform/appkit/widgetdialogservice.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

using namespace foundation;

namespace {

Alert clashAlert() {
    Alert alert;
    alert.messageText = QStringLiteral("An image named \"tree\" already exists.");
    alert.informativeText = QStringLiteral("Do you want to replace it?");
    alert.buttons = {QStringLiteral("Replace"), QStringLiteral("Keep Both"), QStringLiteral("Cancel")};
    alert.showsSuppressionButton = true;
    alert.suppressionButtonTitle = QStringLiteral("Apply to all");
    return alert;
}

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
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), clashAlert().messageText);
    EXPECT_EQ(box->informativeText(), clashAlert().informativeText);
    ASSERT_NE(box->checkBox(), nullptr);
    EXPECT_EQ(box->checkBox()->text(), QStringLiteral("Apply to all"));
    box->checkBox()->setChecked(true);
    buttonTitled(box, QStringLiteral("Keep Both"))->click();
    QApplication::processEvents();
    ASSERT_TRUE(answered);
    EXPECT_EQ(response.code, AlertSecondButtonReturn);
    EXPECT_TRUE(response.suppressed);
}

TEST(WidgetDialogService, AModalAlertReturnsTheButtonsCodeInOrder) {
    appkit::WidgetDialogService dialogs;
    for (int index = 0; index < 3; ++index) {
        QTimer::singleShot(0, [index] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            buttonTitled(box, clashAlert().buttons.at(index))->click();
        });
        const AlertResponse r = dialogs.runModal(clashAlert());
        EXPECT_EQ(r.code, AlertFirstButtonReturn + index);
        EXPECT_FALSE(r.suppressed);
    }
}

TEST(WidgetDialogService, AnOpenPanelSheetHasItsTitlePromptAndTypes) {
    QTemporaryDir dir;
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
    QMetaObject::invokeMethod(dialog, "accept");
    QApplication::processEvents();
    ASSERT_TRUE(answered);
    EXPECT_EQ(response.code, ModalResponseOK);
    EXPECT_EQ(response.url(), QUrl::fromLocalFile(dir.filePath("tree.png")));
}
