/*
 * Drives the publish window without a desktop dialog: a scripted dialog service records each alert
 * and save panel and gives the answers queued beforehand. Names typed into the window lead to a
 * suggested identifier, and confirming checks that identifier before a save panel opens. The
 * project is shared by the window and the assertions, and its edited flag is cleared in SetUp, so
 * a flag found set later was set by the window. Dialog answers have to be queued before the press
 * that asks for them.
 */
#include <platform/foundation/dialogs.h>
#include <library/model/QFNSceneModel.h>
#include <editor/app/QVEPublishWindowController.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/widgets/controls/QVETextField.h>
#include <editor/widgets/sections/QVEMenuButton.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <tests/support/scripteddialogservice.h>

namespace {

// Holds the window, a project with one page and the scripted dialogs. The helpers call the
// window's delegate methods directly, as its controls would.
class PublishWindow : public ::testing::Test {
protected:
    std::shared_ptr<testsupport::ScriptedDialogService> dialogs =
        std::make_shared<testsupport::ScriptedDialogService>();
    std::shared_ptr<QVEProjectDocument> project = QVEProjectDocument::make();
    QVEPublishWindowController window;

    void SetUp() override {
        foundation::DialogService::setShared(dialogs);
        project->setAppName(QStringLiteral("My Story"));
        // A story with a page: one without is refused before any folder is asked for.
        auto page = std::make_shared<QFNSceneModel>();
        page->setName(QStringLiteral("Page 1"));
        project->assetManager()->addScene(page);
        // Naming the app and adding the page count as edits. Clearing them here lets the tests
        // read isDocumentEdited() as what the window did.
        project->clearEdited();
        window.setEditorResources({QStringLiteral("/nonexistent/template"), {}});
    }
    // The shared service is global, so it is taken back before the next test.
    void TearDown() override { foundation::DialogService::setShared(nullptr); }

    // setText alone does not end editing. The handler is called by hand because that is the moment
    // the window works out the identifier.
    void typeCompany(const QString& text) {
        window.companyNameTextField()->setText(text);
        window.controlTextDidEndEditing(window.companyNameTextField());
    }
    // The point is in the confirm view's own coordinates: (5, 5) is inside it, and a negative x is
    // a release to the left of it.
    void pressConfirm(QPointF at = QPointF(5, 5)) { window.didMouseUpInView(window.confirmClickView(), at, {}, 0, 0); }
};

} // namespace

TEST_F(PublishWindow, ShowsTheProjectsNamesAndOffersAnIdentifierMadeFromThem) {
    window.fillFromProject(project, QImage());
    window.showWindow();
    EXPECT_EQ(window.appNameTextField()->text(), QStringLiteral("My Story"));
    EXPECT_EQ(window.appVersionTextField()->text(), QStringLiteral("Version 1.0"));
    EXPECT_EQ(window.bundleIDTextField()->placeholderText(), QStringLiteral("com.company-name.app-name"));
    EXPECT_TRUE(window.confirmTitle()->isVisible());
    EXPECT_FALSE(window.confirmProgressIndicator()->isVisible());

    struct Case {
        const char* company;
        const char* app;
        std::optional<QString> had; // the project's identifier when the window was filled
        const char* typed;
        const char* expected;
    };
    // The name is lower-cased, spaces become hyphens and "&" is dropped, so "Acme & Sons" leaves
    // two hyphens in a row. A typed identifier gives way to the suggestion unless the project
    // already had one; a blank field is filled even then. With no company name nothing is
    // suggested, and "com.kept" stays.
    const Case cases[] = {
        {"Acme Games", "My Story", std::nullopt, "", "com.acme-games.my-story"},
        {"Acme & Sons", "Tale", std::nullopt, "", "com.acme--sons.tale"},
        {"Acme", "Tale", std::nullopt, "com.typed.id", "com.acme.tale"},
        {"Acme", "Tale", QStringLiteral("com.old.id"), "com.old.id", "com.old.id"},
        {"Acme", "Tale", QStringLiteral("com.old.id"), "   ", "com.acme.tale"},
        {"", "Tale", std::nullopt, "com.kept", "com.kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company + std::string(" / ") + c.typed);
        window.updateAppname(c.app, "1.0", QImage(), std::nullopt, c.had);
        // Before the company name, since ending the edit of that field decides whether this text
        // is kept.
        window.bundleIDTextField()->setText(c.typed);
        typeCompany(c.company);
        EXPECT_EQ(window.bundleIDTextField()->text(), QString::fromUtf8(c.expected));
    }
}

// Entering the field selects the identifier made from the company name, so what the
// author types replaces it; an identifier the author typed is left as it is.
TEST_F(PublishWindow, EnteringTheFieldSelectsTheSuggestion) {
    window.fillFromProject(project, QImage());
    window.showWindow();
    QCoreApplication::processEvents(); // the window becomes active, so focus moves at once
    typeCompany(QStringLiteral("Pip Books"));
    QVETextField* field = window.bundleIDTextField();
    const QString suggested = field->text();
    ASSERT_FALSE(suggested.isEmpty());
    field->setFocus(Qt::MouseFocusReason);
    // Setting the cursor drops any selection, as a click does. The window's selection has to come
    // after this, which is why the events are processed before it is checked.
    field->setCursorPosition(0); // where the click put it
    QCoreApplication::processEvents();
    EXPECT_EQ(field->selectedText(), suggested);
    // insert replaces the selection, so the suggestion is gone and is not mixed with the new text.
    field->insert(QStringLiteral("com.pipbooks.pipstory"));
    EXPECT_EQ(field->text(), QStringLiteral("com.pipbooks.pipstory"));
    window.companyNameTextField()->setFocus();
    // Marks the text as the author's own. On the next focus the cursor then stays at 3 with
    // nothing selected.
    field->textEdited(field->text());
    field->setFocus(Qt::MouseFocusReason);
    field->setCursorPosition(3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(field->selectedText().isEmpty());
}

// A missing or invalid identifier is named and the window stays as it was; a valid one
// (letters of any script included) closes the window and opens the save panel.
TEST_F(PublishWindow, ChecksTheIdentifierOnConfirm) {
    struct Case {
        const char* identifier;
        const char* alert; // none: accepted
    };
    // Accepted are two or more non-empty parts joined by dots: "com.acme" is the shortest here,
    // and "acme" has one part too few. A dot at either end or two together leaves an empty part.
    // Spaces and slashes are refused, and a field of blanks counts as missing, not as invalid.
    const Case cases[] = {
        {"", "No Bundle ID"},
        {"   ", "No Bundle ID"},
        {"com.acme games.tale", "Invalid Bundle ID"},
        {"com.acme/tale", "Invalid Bundle ID"},
        {"acme", "Invalid Bundle ID"},
        {"com..tale", "Invalid Bundle ID"},
        {".com.acme", "Invalid Bundle ID"},
        {"com.acme.", "Invalid Bundle ID"},
        {"com.acme", nullptr},
        {"com.caf\u00e9.tale", nullptr},
        {"com.acme-games.my-story", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        // The alerts and panels are counted for each row, so the record starts empty each time.
        dialogs->clear();
        window.fillFromProject(project, QImage());
        window.showWindow();
        window.bundleIDTextField()->setText(QString::fromUtf8(c.identifier));
        pressConfirm(QPointF(-3, 5)); // outside the button: nothing
        EXPECT_TRUE(dialogs->shown().isEmpty());
        // Queued before the press, because an accepted identifier opens the save panel during it.
        dialogs->cancelPanel();
        pressConfirm();
        if (c.alert) {
            ASSERT_EQ(dialogs->alerts().size(), 1);
            EXPECT_EQ(dialogs->alerts()[0].messageText, QString::fromUtf8(c.alert));
            EXPECT_TRUE(window.isVisible());
            // The refused text stays exactly as typed, blanks included, for the author to correct.
            EXPECT_EQ(window.bundleIDTextField()->text(), QString::fromUtf8(c.identifier));
        } else {
            EXPECT_TRUE(dialogs->alerts().isEmpty());
            ASSERT_EQ(dialogs->shown().size(), 1);
            EXPECT_EQ(dialogs->shown()[0].kind, testsupport::ScriptedDialogService::Kind::SavePanel);
            EXPECT_FALSE(window.isVisible());
        }
        // Neither an alert nor a cancelled save panel changes the project.
        EXPECT_FALSE(project->bundleID());
        EXPECT_FALSE(project->isDocumentEdited());
    }
}

// Typing the company has put a suggestion in the window by now, yet neither the name nor the
// identifier may reach the project.
TEST_F(PublishWindow, TheCloseButtonStoresNothing) {
    window.fillFromProject(project, QImage());
    window.showWindow();
    typeCompany(QStringLiteral("Acme"));
    window.closeButtonDidPress();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(project->companyName());
    EXPECT_FALSE(project->bundleID());
    EXPECT_FALSE(project->isDocumentEdited());
    EXPECT_TRUE(dialogs->shown().isEmpty());
}
