/*
 * Checks the store that keeps a project's models in memory and in one archive per folder on disk.
 * The main question throughout is which side wins: the cached model, which may be edited or in
 * use, or an archive that changed behind the store's back. The tests therefore write archives past
 * the store, move their modification dates, and compare what is loaded, scanned or saved. Scans
 * run in the background and answer later, so tests wait for the second answer before they look.
 * Further tests cover damaged and linked archives, conflicts at saving, postponed deletion and
 * thumbnails.
 */
#include "project_test_support.h"

#include <platform/foundation/notifications.h>
#include <platform/foundation/problems.h>
#include <library/model/QFNDocument.h>
#include <editor/project/QVEModelManager.h>

#include <tests/support/problemcapture.h>
#include <tests/support/programrun.h>
#include <unistd.h>

using namespace testsupport;

namespace {

// The store is created for one model class, here the scene, and refuses archives that hold
// another.
class ModelManagerTest : public PackageTest {
protected:
    void SetUp() override {
        PackageTest::SetUp();
        store = std::make_shared<QVEModelManager>(&QFNSceneModel::staticMetaObject);
        store->setManagingDirectory(url("Scenes"), package);
    }
    QString archivePath(const QString& id) const { return path("Scenes/" + id + "/Contents.aro"); }
    // Reads the file past the store, so the result is what was really written and not a cached
    // model. It is empty when there is no readable archive.
    QString nameOnDisk(const QString& id) const {
        const QFNModelRef m = QFNDocument::readModelFromFile(archivePath(id));
        return m ? m->name() : QString();
    }
    // Caches what the folder holds, as opening a project does.
    QList<QFNModelRef> scan() {
        QList<QFNModelRef> result;
        bool done = false;
        int calls = 0;
        // The first call answers with what is cached already, so its list is ignored. The second
        // comes after the folder was read and carries the result.
        store->requestModels([&](const QList<QFNModelRef>& models, bool) {
            if (++calls == 2) {
                result = models;
                done = true;
            }
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return result;
    }
    QVEModelManagerRef store;
};

} // namespace

TEST_F(ModelManagerTest, LoadModelAnswersFromTheCacheOnlyWhileTheArchiveIsUnchanged) {
    struct Case {
        // The cached model is answered as long as the archive's date equals the recorded one. If
        // the date differs, the archive is read again, unless the model is in use or modified,
        // since that would lose the author's work. Without an archive the cached model is the one
        // copy there is.
        const char* what;
        bool inUse, modified, archiveOnDisk, dateChanged;
        bool cached; // the cached instance comes back, not the one on disk
    } cases[] = {
        {"clean, date equal", false, false, true, false, true},
        {"clean, date differs", false, false, true, true, false},
        {"in use, date differs", true, false, true, true, true},
        {"modified, date differs", false, true, true, true, true},
        {"no archive yet", false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case, so that no marks, dates or cached models carry over from the
        // one before.
        store = std::make_shared<QVEModelManager>(&QFNSceneModel::staticMetaObject);
        store->setManagingDirectory(url("Scenes"), package);
        QDir(path("Scenes")).removeRecursively();
        auto mine = scene("1", "mine");
        if (c.archiveOnDisk) {
            // Writing returns an error or nothing, so false means that the archive was written.
            ASSERT_FALSE(store->writeModel(mine, QUrl::fromLocalFile(archivePath("1"))));
        } else {
            store->cacheModel(mine);
        }
        // Records the archive's date together with the model. This is the value that loadModel
        // compares with the file later.
        store->cacheModel(mine, QVEModelManager::fileModificationDate(QUrl::fromLocalFile(archivePath("1"))));
        if (c.inUse) store->setInUseID("1");
        if (c.modified) store->markModified(mine);
        if (c.dateChanged) {
            // Plays another program that saves its own version. The touch makes sure the date
            // differs, as two writes in quick succession could end up with the same one.
            writeModel(path("Scenes"), scene("1", "theirs"));
            touch(archivePath("1"), 30);
        }
        const QFNModelRef loaded = store->loadModel("1");
        ASSERT_NE(loaded, nullptr);
        // Compares instances and not contents, because a model read anew from an unchanged archive
        // would have the same name.
        EXPECT_EQ(loaded == mine, c.cached);
        if (!c.cached) {
            EXPECT_EQ(loaded->name(), QStringLiteral("theirs"));
        }
    }
}

TEST_F(ModelManagerTest, LoadModelReadsOnlyModelsOfItsClassAndNothingUnbound) {
    writeModel(path("Scenes"), scene("1"));
    // This archive is readable but holds a layer, so it is refused for its class. It is marked as
    // damaged below, but not counted among those that cannot be read.
    writeModel(path("Scenes"), layer("2"));
    writeFile(archivePath("3"), "not an archive");
    testsupport::ProblemCapture problems;
    EXPECT_NE(store->loadModel("1"), nullptr);
    EXPECT_EQ(store->loadModel("2"), nullptr); // a linked object in the scenes folder
    EXPECT_EQ(store->loadModel("3"), nullptr);
    EXPECT_EQ(problems.count("cannot be read"), 1); // the damaged one is named
    // No archive at all is no damage: the answer is empty and 4 is missing from the marked IDs.
    EXPECT_EQ(store->loadModel("4"), nullptr);
    QDir().mkpath(archivePath("5")); // a folder in the archive's place is named and marked too
    EXPECT_EQ(store->loadModel("5"), nullptr);
    EXPECT_EQ(problems.count("a folder, not a file"), 1);
    EXPECT_EQ(store->damagedModelIDs(), (QStringList{"2", "3", "5"}));
    // Without a managing directory there is no folder to load from, and even the model just handed
    // over is not answered.
    QVEModelManager unbound(&QFNSceneModel::staticMetaObject);
    unbound.cacheModel(scene("1"));
    EXPECT_EQ(unbound.loadModel("1"), nullptr);
    EXPECT_TRUE(unbound.modelURL(QStringLiteral("1")).isEmpty());
}

TEST_F(ModelManagerTest, RequestModelsAnswersAtOnceThenAfterTheScanWithoutReplacingTheModelInUse) {
    writeModel(path("Scenes"), scene("1", "on disk"));
    writeModel(path("Scenes"), scene("2"));
    writeModel(path("Scenes"), scene("9", "moved"), "5"); // folder name differs from its identifier
    auto shown = scene("1", "being edited");
    // Set before the model is cached, because the store does not take a model whose ID is already
    // in use.
    store->setInUseID("1");
    store->cacheModel(shown); // in use: not taken
    QList<std::pair<int, bool>> calls;
    QList<QFNModelRef> last;
    store->requestModels([&](const QList<QFNModelRef>& models, bool updated) {
        calls.append({int(models.size()), updated});
        last = models;
    });
    ASSERT_EQ(calls.size(), 1);
    // Nothing is cached at this moment, so the immediate answer is empty. It comes before
    // requestModels returns, which is why the test can check it without waiting.
    EXPECT_EQ(calls.at(0), std::make_pair(0, true));
    ASSERT_TRUE(waitUntil([&] { return calls.size() == 2; }));
    // Of the three archives the scan leaves out 1, which is in use. The remaining two are listed
    // by the identifiers inside the models, so folder 5 appears as 9.
    EXPECT_EQ(calls.at(1), std::make_pair(2, true));
    QStringList ids;
    for (const auto& m : last) ids << m->documentID();
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"2", "9"}));
    // The in-use model is read from disk, never cached.
    EXPECT_EQ(store->loadModel("1")->name(), QStringLiteral("on disk"));
    EXPECT_EQ(store->allModels().size(), 2);

    // Nothing new: the second answer says so.
    calls.clear();
    // Releasing the ID lets the next scan take the archive of model 1 into the cache.
    store->setInUseID(QString());
    store->requestModels([&](const QList<QFNModelRef>& models, bool updated) {
        calls.append({int(models.size()), updated});
    });
    ASSERT_TRUE(waitUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls.at(1).second, true); // "1" was not cached before, now it is
    // A folder named otherwise than its model is read again by every scan; without it,
    // every folder is cached and the scan loads nothing.
    QDir(path("Scenes/5")).removeRecursively();
    calls.clear();
    store->requestModels([&](const QList<QFNModelRef>& models, bool updated) {
        calls.append({int(models.size()), updated});
    });
    ASSERT_TRUE(waitUntil([&] { return calls.size() == 2; }));
    // The count stays at 3 although folder 5 was deleted: the scan does not drop model 9, which is
    // cached already. As nothing was loaded, the flag is false.
    EXPECT_EQ(calls.at(1), std::make_pair(3, false));

    // No completion, or no folder: never called and nothing scanned.
    store->requestModels(nullptr);
    QVEModelManager unbound(&QFNSceneModel::staticMetaObject);
    int unboundCalls = 0;
    unbound.requestModels([&](const QList<QFNModelRef>&, bool) { ++unboundCalls; });
    // Runs whatever was queued for the main thread, so that a call made late by mistake is counted
    // before the check for zero.
    foundation::MainQueue::main().drain();
    EXPECT_EQ(unboundCalls, 0);
}

TEST_F(ModelManagerTest, AScanReadsPlainArchivesOnlyAndRecordsTheirDates) {
    writeModel(path("Scenes"), scene("1", "good"));
    const QString outside = dir.filePath("elsewhere");
    writeModel(outside, scene("2", "foreign"));
    writeModel(outside, scene("3", "foreign"));
    // The folder itself is the link here, while for 3 the folder is real and the archive in it is
    // the link. Both lead to readable archives elsewhere, so a scan that followed them would
    // return three models.
    ASSERT_TRUE(QFile::link(outside + "/2", path("Scenes/2"))); // a linked folder
    QDir().mkpath(path("Scenes/3"));
    ASSERT_TRUE(QFile::link(outside + "/3/Contents.aro", archivePath("3"))); // a linked archive
    QDir().mkpath(path("Scenes/4"));
    // Opening a pipe for reading waits until somebody writes to it. The scan has to check what
    // kind of file it is before it opens it, or it would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(archivePath("4")).constData(), 0600), 0); // would block a reader
    writeFile(archivePath("5"), "damaged");
    QDir().mkpath(archivePath("6")); // a folder in the archive's place
    QDir().mkpath(path("Scenes/7")); // no archive: no model
    testsupport::ProblemCapture problems;
    const QList<QFNModelRef> models = scan();
    ASSERT_EQ(models.size(), 1);
    EXPECT_EQ(models.first()->name(), QStringLiteral("good"));
    EXPECT_EQ(problems.count("is a link"), 2);
    // The count takes in the pipe, the damaged archive and the folder, as the messages of the pipe
    // and the folder contain these words too. The two lines below single those out by their
    // reason.
    EXPECT_EQ(problems.count("cannot be read"), 3);
    EXPECT_EQ(problems.count("a pipe, not a file"), 1);
    EXPECT_EQ(problems.count("a folder, not a file"), 1);
    // Links and the folder without an archive are skipped without a mark. Marked are the places
    // where something other than a readable archive stands.
    EXPECT_EQ(store->damagedModelIDs(), (QStringList{"4", "5", "6"}));
    // The date the scan recorded is the archive's: the cached model is answered.
    EXPECT_EQ(store->loadModel("1"), models.first());
    // The folder swapped for a link leading out: the archive there is never read.
    writeModel(outside, scene("1", "foreign"));
    // A later date than the recorded one, so that the cached model cannot be answered on the
    // strength of an equal date.
    touch(outside + "/1/Contents.aro", 30);
    ASSERT_TRUE(QDir(path("Scenes")).removeRecursively());
    // Now the parent folder is the link, and everything below it looks like plain folders and
    // files. The store has to notice that the path as a whole leaves the project.
    ASSERT_TRUE(QFile::link(outside, path("Scenes")));
    EXPECT_EQ(store->loadModel("1"), nullptr);
    EXPECT_GE(problems.count("outside the project"), 1);
}

TEST_F(ModelManagerTest, AScanMarksUnreadableArchivesBeforeItAnswersAndAMendedOneLosesItsMark) {
    writeModel(path("Scenes"), scene("1"));
    writeFile(archivePath("2"), "damaged");
    writeFile(archivePath("3"), "damaged");
    testsupport::ProblemCapture problems;
    // The marks are read right after the second answer. They must be set by then, because whoever
    // receives the models may ask for the damaged ones straight away.
    EXPECT_EQ(scan().size(), 1);
    EXPECT_EQ(store->damagedModelIDs(), (QStringList{"2", "3"}));
    // One mended: the next scan reads it and lifts its mark only.
    writeModel(path("Scenes"), scene("2", "mended"));
    const QList<QFNModelRef> models = scan();
    EXPECT_EQ(models.size(), 2);
    // Archive 2 was read this time and loses its mark, while 3 is still damaged and keeps it.
    EXPECT_EQ(store->damagedModelIDs(), QStringList{"3"});
}

// The author quits right after opening a big project: the scan stops before the
// program's statics go (under the address sanitizer it read freed field tables).
TEST_F(ModelManagerTest, AProgramThatQuitsWhileAScanReadsEndsCleanly) {
    // Needs a program of its own, since what is tested happens while a process ends. A crash there
    // shows up as a failed run with its output, and the test program goes on.
    const programrun::ProgramRun run = programrun::run(QUILLON_SCAN_QUIT_PROBE, {package});
    EXPECT_TRUE(run.ok) << run.output.toStdString();
}

TEST_F(ModelManagerTest, SaveWritesModifiedAndMissingArchivesAndAsksWhenOneChangedOnDisk) {
    // The archive can be absent, carry the recorded date or carry another one. A missing archive
    // is written even for an unmodified model. An existing one is written if the model is
    // modified, and the author is asked if its date changed as well.
    struct Case {
        const char* what;
        bool modified;
        enum { Absent, Equal, Different } archive;
        int answer;         // 0: not asked
        const char* onDisk; // name in the archive after the save
        bool stillModified;
    } cases[] = {
        {"unmodified, absent", false, Case::Absent, 0, "mine", false},
        {"unmodified, equal", false, Case::Equal, 0, "old", false},
        {"unmodified, different", false, Case::Different, 0, "theirs", false},
        {"modified, absent", true, Case::Absent, 0, "mine", false},
        {"modified, equal", true, Case::Equal, 0, "mine", false},
        {"modified, different, discard", true, Case::Different, 1000, "theirs", false},
        {"modified, different, overwrite", true, Case::Different, 1001, "mine", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The alerts are counted for each case, so those of the case before have to go.
        dialogs->clear();
        QDir(path("Scenes")).removeRecursively();
        store = std::make_shared<QVEModelManager>(&QFNSceneModel::staticMetaObject);
        store->setManagingDirectory(url("Scenes"), package);
        // Named old while it is written and mine afterwards. The name found on disk then tells
        // whether the save wrote the model, left the archive alone, or kept the version called
        // theirs.
        auto model = scene("1", "old");
        if (c.archive != Case::Absent) {
            ASSERT_FALSE(store->writeModel(model, QUrl::fromLocalFile(archivePath("1"))));
            store->cacheModel(model, QVEModelManager::fileModificationDate(QUrl::fromLocalFile(archivePath("1"))));
            if (c.archive == Case::Different) {
                writeModel(path("Scenes"), scene("1", "theirs"));
                touch(archivePath("1"), 30);
            }
        } else {
            store->cacheModel(model);
        }
        // Changing the name does not mark the model as modified. That is why the case "unmodified,
        // equal" still finds old on disk.
        model->setName("mine");
        if (c.modified) store->markModified(model);
        if (c.answer) dialogs->answerAlert(c.answer);
        const auto result = store->saveModels(std::nullopt, url("Scenes"));
        EXPECT_TRUE(result.succeeded());
        EXPECT_EQ(nameOnDisk("1"), QString::fromLatin1(c.onDisk));
        // The mark goes in both conflict cases: overwriting has saved the change, and discarding
        // has given it up.
        EXPECT_EQ(store->isModelModified("1"), c.stillModified);
        ASSERT_EQ(dialogs->alerts().size(), c.answer ? 1 : 0);
        if (c.answer) {
            const foundation::Alert alert = dialogs->alerts().first();
            EXPECT_EQ(alert.messageText, QStringLiteral("File updated"));
            // The question uses the model's current name in memory, not the name of the archive or
            // of the version on disk.
            EXPECT_EQ(alert.informativeText,
                      QStringLiteral("The file \"mine\" has been changed since you last opened it. Do you want to "
                                     "overwrite it or discard changes?"));
            EXPECT_EQ(alert.buttons, (QStringList{"Discard changes", "Overwrite"}));
        }
    }
}

// The model the editor shows, edited, deleted and the deletion undone: the store answers
// it again, and the save writes its edit instead of deleting it.
TEST_F(ModelManagerTest, AnUndoneDeletionOfTheModelInUseComesBackWithItsEdit) {
    auto model = scene("1", "old");
    ASSERT_FALSE(store->writeModel(model, QUrl::fromLocalFile(archivePath("1"))));
    store->cacheModel(model, QVEModelManager::fileModificationDate(QUrl::fromLocalFile(archivePath("1"))));
    store->setInUseID("1");
    model->setName("edited");
    store->markModified(model);
    // Removing hides the model from loading even though it is in use and modified. The archive
    // stays on disk until the next save.
    store->removeModel(model);
    EXPECT_EQ(store->loadModel("1"), nullptr);

    // Caching a removed model undoes its removal. This has to work for the ID in use too, where
    // caching another model would be refused.
    store->cacheModel(model);
    EXPECT_EQ(store->loadModel("1"), model);
    EXPECT_TRUE(store->modelExists("1"));
    // The mark must survive the removal and its undoing. Otherwise the save would see an
    // unmodified model with an archive on disk and skip the edit.
    EXPECT_TRUE(store->isModelModified("1"));
    EXPECT_TRUE(store->saveModels(std::nullopt, url("Scenes")).succeeded());
    EXPECT_EQ(nameOnDisk("1"), QStringLiteral("edited"));
    // With the removal withdrawn nothing is left to delete, so the save that wrote the archive
    // does not remove it afterwards.
    EXPECT_TRUE(store->pendingRemovals().isEmpty());
}

TEST_F(ModelManagerTest, DiscardingTheModelInUseClearsItAndAsksTheEditorToReload) {
    auto project = std::make_shared<foundation::Object>();
    store->setProject(project);
    auto model = scene("1");
    // Cached before the ID is set in use, as the store would not take the model in the other
    // order.
    store->cacheModel(model);
    store->setInUseID("1");
    store->markModified(model);
    QList<foundation::Notification> posted;
    const auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        QVEUpdateEditedModelNotification, {}, [&](const foundation::Notification& n) {
            posted << n;
            // The ID in use must be cleared before the notification goes out. An observer that
            // reloads the model would otherwise still find it in use.
            EXPECT_TRUE(store->inUseID().isEmpty()); // observers already see it cleared
        });
    store->discardChanges(model);
    // The observer refers to local variables, so it has to be removed before the test ends.
    foundation::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_FALSE(store->isModelModified("1"));
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.at(0).userInfo.keys(), QStringList{QVEUpdateEditedModelNotificationUserInfoProject});
    EXPECT_EQ(foundation::unboxObject(posted.at(0).userInfo.value(QVEUpdateEditedModelNotificationUserInfoProject)),
              project);
    EXPECT_EQ(posted.at(0).object.as<QFNModel>()->documentID(), QStringLiteral("1"));
    // Another model's discard posts nothing.
    posted.clear();
    // Model 2 is not the one in use, so there is no editor to reload and no notification.
    store->discardChanges(scene("2"));
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(ModelManagerTest, AConflictAnsweredInASheetKeepsTheModelModifiedUntilAnswered) {
    QObject window;
    // Sheets now stay open until the test answers them, so the save returns with its question
    // still pending.
    dialogs->setHoldsSheets(true);
    auto model = scene("1", "old");
    ASSERT_FALSE(store->writeModel(model, QUrl::fromLocalFile(archivePath("1"))));
    store->cacheModel(model, QVEModelManager::fileModificationDate(QUrl::fromLocalFile(archivePath("1"))));
    writeModel(path("Scenes"), scene("1", "theirs"));
    touch(archivePath("1"), 30);
    auto other = scene("2", "other");
    // Has no archive on disk and therefore no conflict. It shows whether the save goes on after
    // the question about the first model.
    store->cacheModel(other);
    store->markModified(model);
    store->markModified(other);
    const auto result = store->saveModels(std::nullopt, url("Scenes"), &window);
    // The save went on past the question and wrote the other model.
    EXPECT_EQ(result.unansweredConflicts, 1);
    EXPECT_FALSE(store->isModelModified("2"));
    // Until the question is answered, the first model keeps its mark and the foreign archive is
    // left alone. Clearing the mark early would lose the edit if the sheet were never answered.
    EXPECT_TRUE(store->isModelModified("1"));
    EXPECT_EQ(nameOnDisk("1"), QStringLiteral("theirs"));
    // The second button is Overwrite. Releasing the held sheet then writes the model in memory,
    // whose name is old, over the archive called theirs.
    dialogs->answerAlert(foundation::AlertSecondButtonReturn);
    dialogs->answerHeldSheets();
    EXPECT_FALSE(store->isModelModified("1"));
    EXPECT_EQ(nameOnDisk("1"), QStringLiteral("old"));
}

TEST_F(ModelManagerTest, AFailedWriteKeepsTheModelModifiedAndIsReported) {
    auto model = scene("1", "first");
    ASSERT_FALSE(store->writeModel(model, QUrl::fromLocalFile(archivePath("1"))));
    const auto recorded = QVEModelManager::fileModificationDate(QUrl::fromLocalFile(archivePath("1")));
    // Kept to compare with the archive after the failed save, byte for byte.
    const QByteArray good = readFile(archivePath("1"));
    store->cacheModel(model, recorded);
    model->setName("second");
    store->markModified(model);
    // A folder the archive cannot be written in (permissions do not bind the superuser, so
    // there the model's folder is a file).
    const bool superuser = geteuid() == 0;
    if (superuser) {
        QDir(path("Scenes/1")).removeRecursively();
        writeFile(path("Scenes/1"), "in the way");
    } else {
        // The folder can still be entered and read, but no file can be created in it. The
        // archive's own permissions stay as they are, so the failure shows that saving needs to
        // create a file in the folder and does not just write into the old archive.
        QFile::setPermissions(path("Scenes/1"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    const auto result = store->saveModels(std::nullopt, url("Scenes"));
    // Restored before the first assertion that can leave the test, so that a failure does not
    // leave a folder behind that cannot be emptied.
    if (!superuser)
        QFile::setPermissions(path("Scenes/1"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(result.failures.size(), 1);
    // The message has to name the place, so that the author can find out what stands in the way.
    EXPECT_TRUE(result.failures.first().message().contains(path("Scenes/1")));
    EXPECT_TRUE(store->isModelModified("1"));
    if (superuser) {
        // Takes away the file that stood in for the folder, so that the next save can create the
        // folder.
        QFile::remove(path("Scenes/1"));
    } else {
        // The good archive is whole and the recorded date unchanged, so the next save just writes.
        EXPECT_EQ(readFile(archivePath("1")), good);
    }
    EXPECT_TRUE(store->saveModels(std::nullopt, url("Scenes")).succeeded());
    EXPECT_EQ(nameOnDisk("1"), QStringLiteral("second"));
    // No question was asked in either save. Had the failed one changed the recorded date, the next
    // would take the archive for one changed by somebody else.
    EXPECT_TRUE(dialogs->alerts().isEmpty());
}

TEST_F(ModelManagerTest, ARemovedModelLeavesTheDiskOnlyWhenTheProjectIsSaved) {
    auto model = scene("1");
    ASSERT_FALSE(store->writeModel(model, QUrl::fromLocalFile(archivePath("1"))));
    store->cacheModel(model, QVEModelManager::fileModificationDate(QUrl::fromLocalFile(archivePath("1"))));
    // A second file in the model's folder, so that the deletion at the end has to remove the
    // folder and not just the archive.
    ASSERT_FALSE(store->writeThumbnail(QImage(2, 2, QImage::Format_ARGB32), "1", true));
    store->removeModel(model);
    // The removal is only noted so far. The store behaves as if the model were gone, while the
    // folder is still there for an undo or for closing without saving.
    EXPECT_TRUE(QFileInfo::exists(archivePath("1")));
    EXPECT_FALSE(store->modelExists("1"));
    EXPECT_EQ(store->loadModel("1"), nullptr);
    EXPECT_TRUE(store->storedModelIDs().isEmpty());
    EXPECT_TRUE(scan().isEmpty()); // a scan does not bring it back either

    // Undoing the removal takes it back; nothing is deleted then.
    store->cacheModel(model);
    EXPECT_TRUE(store->modelExists("1"));
    EXPECT_TRUE(store->saveModels(std::nullopt, url("Scenes")).succeeded());
    EXPECT_TRUE(QFileInfo::exists(archivePath("1")));

    store->removeModel(model);
    // This time the removal is not withdrawn, so saving deletes the folder together with the
    // thumbnail and empties the list of pending removals.
    EXPECT_TRUE(store->saveModels(std::nullopt, url("Scenes")).succeeded());
    EXPECT_FALSE(QFileInfo::exists(path("Scenes/1")));
    EXPECT_TRUE(store->pendingRemovals().isEmpty());
}

TEST_F(ModelManagerTest, ThumbnailsArePngBeforeJpegAndWrittenWhole) {
    // Written by hand, as the store itself writes PNG below. While there is no PNG, the JPEG is
    // answered.
    writeImage(path("Scenes/1/Thumbnail.jpg"), Qt::blue, {4, 4}, "JPG");
    EXPECT_TRUE(store->thumbnailURL("1").toLocalFile().endsWith("Thumbnail.jpg"));
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    ASSERT_FALSE(store->writeThumbnail(picture, "1", true));
    EXPECT_TRUE(store->thumbnailURL("1").toLocalFile().endsWith("Thumbnail.png"));
    // The hand-written picture measures 4 by 4, so a size of 8 proves that the new thumbnail was
    // written completely and is the one answered.
    EXPECT_EQ(QImage(store->thumbnailURL("1").toLocalFile()).size(), QSize(8, 8));
    EXPECT_TRUE(store->thumbnailURL("2").isEmpty());
}

TEST_F(ModelManagerTest, ACompletionThatAsksTheStoreAgainDoesNotWait) {
    // Enough archives that the first scan still runs when the second request joins it.
    for (int i = 1; i <= 300; ++i) writeModel(path("Scenes"), scene(QString::number(i)));
    // Starts the scan. The next request comes while it is running and joins it.
    store->requestModels([](const QList<QFNModelRef>&, bool) {});
    int inner = 0, outer = 0;
    // Asks again on its first answer and not on the second, which would add two more inner calls.
    // A store that waited for the running scan inside this call would block the very thread that
    // the answers arrive on.
    store->requestModels([&](const QList<QFNModelRef>&, bool) {
        // Asked again from its own answer, given while the scan runs.
        if (++outer == 1) store->requestModels([&](const QList<QFNModelRef>&, bool) { ++inner; });
    });
    // Each request gets two answers, whether it started the scan or joined it. Waiting for the
    // scans as well makes sure that nothing is still running when the counters go out of scope.
    EXPECT_TRUE(waitUntil([&] { return outer == 2 && inner == 2 && QVEPendingScans() == 0; }));
}

TEST_F(ModelManagerTest, CachingNeverReplacesAModelJustMarkedModified) {
    auto mine = scene("1", "mine");
    store->cacheModel(mine);
    store->markModified(mine);
    // Another instance under the same identifier, as a scan would deliver it if it had read the
    // archive before the edit. Taking it would drop the unsaved change, so the store must keep the
    // marked one.
    store->cacheModel(scene("1", "stale"));
    ASSERT_EQ(store->allModels().size(), 1);
    EXPECT_EQ(store->allModels().first(), mine);
}

TEST_F(ModelManagerTest, AnArchiveLinkedOutsideIsNeitherReadNorWrittenThrough) {
    const QString outside = dir.filePath("outside.aro");
    writeFile(outside, archive(scene("1", "outside")));
    QDir().mkpath(path("Scenes/1"));
    // The archive's place is taken by a link to a readable model, so reading would succeed if the
    // store followed it.
    ASSERT_TRUE(QFile::link(outside, archivePath("1")));
    testsupport::ProblemCapture problems;
    EXPECT_FALSE(store->loadModel("1"));
    EXPECT_GE(problems.count("link"), 1);
    auto mine = scene("1", "mine");
    store->cacheModel(mine);
    store->markModified(mine);
    EXPECT_TRUE(store->saveModels(std::nullopt, url("Scenes")).succeeded());
    // The save put a plain file in the place of the link. Writing through the link would have
    // changed the file outside, which still has its old name.
    EXPECT_EQ(QFNDocument::readModelFromFile(outside)->name(), QStringLiteral("outside"));
    EXPECT_FALSE(QFileInfo(archivePath("1")).isSymLink());
    EXPECT_EQ(nameOnDisk("1"), QStringLiteral("mine"));
}
