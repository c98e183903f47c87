/*
 * Prepares shared services, a saved document and an editor hub before each test, and takes them
 * down after it. SetUp wires the host to the document and the hub; show() then makes a page, hands
 * it that host and loads it. The page reaches the project and the story edits through the host, so
 * a test works the page's controls and reads the outcome from the document, the host's records or
 * the scripted dialogs. Work that finishes later needs settle() before its result is read.
 */
#pragma once

// An overview page over an in-memory project saved in a temporary package: three
// scenes (Meadow, Orchard, Night, one thumbnail), an editor page for the story edits
// and a host that records usage events and leaving.

#include <platform/foundation/undomanager.h>
#include <platform/foundation/userdefaults.h>
#include <library/model/QFNSceneModel.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/overview/QVEOverviewChildViewController.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/project/QVEProjectFiles.h>
#include <library/desktop/QFNDesktopLibrary.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include <tests/support/hubfakes.h>
#include <tests/support/mainqueuewait.h>
#include <tests/support/scripteddialogservice.h>

#include <memory>

namespace overviewtest {

class Host : public QVEOverviewPageHost {
public:
    // Weak, so the host does not keep the document alive; project() gives null once it is gone.
    std::weak_ptr<QVEProjectDocument> document;
    QVEStoryEditing* editing = nullptr;
    int dismissed = 0;
    QList<std::pair<QString, QVariantMap>> events;
    QStringList tutorials;
    QVEProjectDocumentRef project() const override { return document.lock(); }
    QVEStoryEditing* storyEditing() const override { return editing; }
    void dismissStoryOverview() override { ++dismissed; }
    void logUsageEvent(const QString& event, const QVariantMap& properties) override {
        events << std::pair{event, properties};
    }
    void showTutorial(const QString& identifier, const QList<QVEOverviewTutorialStep>&) override {
        tutorials << identifier;
    }
};

class OverviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFNDesktopLibrary::install();
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        dialogs = std::make_shared<testsupport::ScriptedDialogService>();
        foundation::DialogService::setShared(dialogs);
        document = QVEProjectDocument::make();
        for (const char* name : {"Meadow", "Orchard", "Night"}) {
            auto scene = std::make_shared<QFNSceneModel>();
            scene->setName(QString::fromLatin1(name));
            document->assetManager()->addScene(scene);
            scenes << scene;
        }
        document->setOrderedStoryScenes(scenes);
        ASSERT_TRUE(folder.isValid());
        ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(path())));
        QImage thumbnail(16, 12, QImage::Format_RGB32);
        thumbnail.fill(Qt::green);
        document->assetManager()->updateThumbnail(thumbnail, scenes.first()->documentID());
        document->clearEdited();
        hub = new QVEEditorViewController({new hubfakes::RecordingCanvas(log), new hubfakes::RecordingDetails(log),
                                           new hubfakes::RecordingPanel(log), new hubfakes::RecordingControls(log)},
                                          nullptr);
        undo = std::make_shared<foundation::UndoManager>();
        undo->setGroupsByEvent(false);
        hub->setUndoManager(undo);
        hub->setProject(document);
        // Cleared again after setProject, so that a test's check of isDocumentEdited sees just
        // what happened after setup.
        document->clearEdited();
        host.document = document;
        host.editing = hub;
    }
    void TearDown() override {
        // The page goes first because it was given the host, whose editing pointer leads to the
        // hub. The shared services are reset after both are gone. In a test without show() this
        // deletes a null pointer, which does nothing.
        delete page;
        delete hub;
        foundation::DialogService::setShared(nullptr);
        foundation::UserDefaults::setStandard(nullptr);
    }
    QString path() const { return folder.filePath("Book.pmp"); }
    // The page loaded, with its grid as wide as a window's.
    template <class Page> Page* show() {
        auto* made = new Page;
        // Kept for TearDown to delete. There is room for one page, so a test calls show() once.
        page = made;
        made->resize(1200, 800);
        made->setOverviewViewController(&host);
        made->loadView();
        settle();
        return made;
    }
    // Lets the scenes store's second answer arrive.
    void settle() {
        // The order matters: a finished scan may leave its answer on the main queue, and running
        // that may post Qt events, so each stage is emptied before the next.
        testsupport::runEventsUntil([] { return QVEPendingScans() == 0; });
        foundation::MainQueue::main().drain();
        QCoreApplication::processEvents();
    }
    QStringList titles(QVEOverviewCollectionView* grid) const {
        QStringList out;
        for (int i = 0; i < grid->numberOfItems(0); ++i)
            if (auto* tile = dynamic_cast<QVESceneCollectionViewItem*>(grid->itemAtIndexPath({0, i})))
                out << tile->title();
        return out;
    }
    QStringList story() const {
        QStringList out;
        for (const QFNSceneModelRef& s : document->orderedStoryScenes()) out << s->name();
        return out;
    }

    // Declared first and therefore destroyed last, so the directory is still there while the
    // document and the other members are released.
    QTemporaryDir folder;
    hubfakes::CallLog log;
    std::shared_ptr<testsupport::ScriptedDialogService> dialogs;
    std::shared_ptr<QVEProjectDocument> document;
    QList<QFNSceneModelRef> scenes;
    QVEEditorViewController* hub = nullptr;
    std::shared_ptr<foundation::UndoManager> undo;
    Host host;
    QVEOverviewChildViewController* page = nullptr;
};

} // namespace overviewtest
