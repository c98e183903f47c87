/*
 * Keeps archived models in memory beside the dates of their archives, and loads, scans, saves and
 * deletes the folders they live in. A load goes from loadModel through readArchive and
 * checkedModel to cacheModel, while a background scan reads the remaining folders and merges them
 * in one queue item. A save compares dates, stages archives in a transaction, and lets finishSave
 * update dates and marks after the commit. The shared state in guarded_ is reached through items
 * on queue_, and disk work is done outside those items. The scan's waiters and the staged
 * thumbnails have a mutex each.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/dialogs.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <platform/foundation/propertylist.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNModelClasses.h>
#include <editor/project/QVEModelManager.h>
#include <editor/project/QVEProjectFiles.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

// Posted by discardChanges when the discarded model was the one in use: the model is the
// notification's object, and the project sits boxed under the user info key.
const QString QVEUpdateEditedModelNotification = QStringLiteral("QVEUpdateEditedModelNotification");
const QString QVEUpdateEditedModelNotificationUserInfoProject =
    QStringLiteral("QVEUpdateEditedModelNotificationUserInfoProject");

namespace {

// Name for messages and questions: a null model and one without a name both give "Untitled", so no
// text shows empty quotes.
QString modelName(const QFNModelRef& model) {
    const QString name = model ? model->name() : QString();
    return name.isEmpty() ? QStringLiteral("Untitled") : name;
}

} // namespace

// The queue is serial, so a read queued after a write from the same thread sees that write.
// Several methods rely on this when they queue a change and go on.
QVEModelManager::QVEModelManager(const QMetaObject* modelClass)
    : modelClass_(modelClass),
      queue_(foundation::DispatchQueue::serial(QStringLiteral("com.quillon.Vistamo.ModelManager"))) {}

QVEModelManager::~QVEModelManager() = default;

void QVEModelManager::setManagingDirectory(const QUrl& folder, const QString& package) {
    binding_.bind(folder, package);
}
QUrl QVEModelManager::managingDirectory() const { return binding_.folder(); }
QString QVEModelManager::folderPath() const { return binding_.folderPath(); }
QString QVEModelManager::packagePath() const { return binding_.packagePath(); }

void QVEModelManager::setProject(const std::weak_ptr<foundation::Object>& project) { project_ = project; }
std::shared_ptr<foundation::Object> QVEModelManager::project() const { return project_.lock(); }

// Gives an empty path when the place cannot be used, which callers test for. The binding also
// reports a bad identifier, so some callers call this for the report alone and drop the result.
QString QVEModelManager::modelFolder(const QString& identifier) const {
    return binding_.itemFolder(identifier, QVEIsDocumentIdentifier(identifier), QStringLiteral("model"));
}

// For the store folder "/p/Scenes" and the identifier "A" this gives "/p/Scenes/A/Contents.aro".
QUrl QVEModelManager::modelURL(const QString& identifier) const {
    const QString folder = modelFolder(identifier);
    if (folder.isEmpty()) return {};
    return QUrl::fromLocalFile(folder + QLatin1Char('/') + ArchivedModelFilename);
}

QUrl QVEModelManager::modelURL(const QFNModelRef& model) const {
    return model ? modelURL(model->documentID()) : QUrl();
}

std::optional<QDateTime> QVEModelManager::fileModificationDate(const QUrl& url) {
    if (!url.isLocalFile()) return std::nullopt;
    return QVEFileModificationDate(url.toLocalFile());
}

// Reads one archive and updates its damage mark. A missing file or a link returns early and leaves
// the mark as it was; other failures set it, and so does a model of the wrong class.
QFNModelRef QVEModelManager::readArchive(const QString& path) const {
    // The folder's name serves as identifier, because an archive that fails to read has no
    // document ID to offer: "/p/Scenes/A/Contents.aro" gives "A".
    const QString identifier = QFileInfo(QFileInfo(path).path()).fileName();
    const QVEReadFile file = QVEReadRegularFile(path, QFNDocument::MaxArchiveBytes);
    if (file.failure == QVEReadFile::Missing) return nullptr;
    if (file.failure == QVEReadFile::Link) {
        QVEReportProjectProblem(packagePath(), QStringLiteral("archive %1").arg(path),
                                QStringLiteral("\"%1\" is a link; it was not read, and saving the model puts a file of "
                                               "its own in its place.")
                                    .arg(path));
        return nullptr;
    }
    QFNModelRef model = file ? modelFromData(file.bytes, path) : reportUnreadable(path, file.reason);
    noteDamaged(identifier, !model);
    return model;
}

// A later good read or a finished save of the same identifier clears the mark again.
void QVEModelManager::noteDamaged(const QString& identifier, bool damaged) const {
    queue_.barrierAsync([g = guarded_, identifier, damaged] {
        if (damaged)
            g->damaged.insert(identifier);
        else
            g->damaged.remove(identifier);
    });
}

// Sorted because a set has no stable order, so two calls with the same marks give equal lists.
QStringList QVEModelManager::damagedModelIDs() const {
    QStringList ids;
    queue_.sync([&] { ids = guarded_->damaged.values(); });
    ids.sort();
    return ids;
}

QStringList QVEModelManager::awaitingAnswerIDs() const {
    QStringList ids;
    queue_.sync([&] { ids = guarded_->awaiting.values(); });
    ids.sort();
    return ids;
}

// checkedModel takes the error by reference, so it sees what the reader put there while the
// arguments were being evaluated.
QFNModelRef QVEModelManager::modelFromData(const QByteArray& data, const QString& path) const {
    foundation::Error error;
    return checkedModel(QFNDocument::readModelFromData(data, path, &error), path, error);
}

// Returns null so that callers can use it as the failing branch of a conditional expression that
// yields a model.
QFNModelRef QVEModelManager::reportUnreadable(const QString& path, const QString& reason) const {
    QVEReportProjectProblem(packagePath(), QStringLiteral("archive %1").arg(path),
                            QStringLiteral("\"%1\" cannot be read: %2").arg(path, reason));
    return nullptr;
}

QFNModelRef QVEModelManager::checkedModel(QFNModelRef model, const QString& path,
                                          const foundation::Error& error) const {
    // A model of a foreign class is dropped here and looks like a failed read to the callers. A
    // report is made when the reader gave an error.
    if (model && !model->metaObject()->inherits(modelClass_)) model.reset();
    if (!model && error) reportUnreadable(path, error.message());
    return model;
}

// Answers from the cache when the cached instance may still stand, else reads the archive and
// caches it. Null for a removed model, a bad identifier or an archive that does not read.
QFNModelRef QVEModelManager::loadModel(const QString& identifier) {
    const QString folder = folderPath();
    if (folder.isEmpty()) return nullptr;
    if (!QVEIsDocumentIdentifier(identifier)) {
        modelFolder(identifier); // reports it
        return nullptr;
    }
    // A cached answer needs only the archive's date (the canvas asks for every linked
    // layer as it builds); reading the archive goes through the checked place.
    const QString archive = folder + QLatin1Char('/') + identifier + QLatin1Char('/') + ArchivedModelFilename;
    // All marks are copied in one queue item, so they belong to the same moment. The file date is
    // fetched afterwards, outside the queue, so a slow disk does not hold up other users of the
    // store.
    QString inUse;
    QFNModelRef cached;
    std::optional<QDateTime> recorded;
    bool modified = false, removed = false;
    queue_.sync([&] {
        inUse = guarded_->inUse;
        cached = guarded_->models.value(identifier);
        if (guarded_->dates.contains(identifier)) recorded = guarded_->dates.value(identifier);
        modified = guarded_->modified.contains(identifier);
        removed = guarded_->removed.contains(identifier);
    });
    // The archive of a removed model stays on disk until a full save, so without this test the
    // model would come back from there.
    if (removed) return nullptr;
    const std::optional<QDateTime> fileDate = QVEFileModificationDate(archive);
    // The model in use and modified ones are kept whatever the disk says, as reading again would
    // lose edits. Otherwise the dates decide: recorded 10:00 and file 10:00 returns the cached
    // instance, file 10:05 reads again. With no archive on disk the cached instance is all there
    // is; with an archive but no recorded date it is read.
    if (cached && (identifier == inUse || modified || !fileDate || (recorded && *recorded == *fileDate))) return cached;
    const QUrl url = modelURL(identifier);
    if (url.isEmpty()) return nullptr;
    QFNModelRef model = readArchive(url.toLocalFile());
    if (!model) return nullptr;
    cacheModel(model, fileModificationDate(url));
    return model;
}

// Stores a model under its own document ID. The store happens later on the queue, and a model in
// use or modified at that time keeps its cached instance.
void QVEModelManager::cacheModel(const QFNModelRef& model, const std::optional<QDateTime>& date) {
    if (!model) return;
    const QString identifier = model->documentID();
    if (!QVEIsDocumentIdentifier(identifier)) {
        modelFolder(identifier); // reports it
        return;
    }
    // Checked and stored in one item: a model marked modified meanwhile is never replaced.
    // A removed model that comes back (an undone deletion) is taken whatever its marks.
    queue_.barrierAsync([g = guarded_, model, identifier, date] {
        if (!g->removed.contains(identifier) && (identifier == g->inUse || g->modified.contains(identifier))) return;
        g->removed.remove(identifier);
        g->models.insert(identifier, model);
        // Without a date the old one is dropped too, since it belonged to another instance. A
        // later save of this model, once modified, then finds nothing to compare and writes
        // without asking.
        if (date)
            g->dates.insert(identifier, *date);
        else
            g->dates.remove(identifier);
    });
}

// A cached model exists even if it has not been saved yet, and a removed one does not, even while
// its folder is still on disk. The disk is asked when neither applies.
bool QVEModelManager::modelExists(const QString& identifier) {
    bool cached = false, removed = false;
    queue_.sync([&] {
        cached = guarded_->models.contains(identifier);
        removed = guarded_->removed.contains(identifier);
    });
    if (cached) return true;
    if (removed) return false;
    const QUrl url = modelURL(identifier);
    return !url.isEmpty() && QFileInfo(url.toLocalFile()).isFile();
}

QStringList QVEModelManager::storedModelIDs() const {
    const QString folder = folderPath();
    if (folder.isEmpty() || !QVEPathIsInside(packagePath(), folder)) return {};
    // Names are returned as listed, so plain files, hidden entries and names that are no
    // identifiers can be among them.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    QSet<QString> removed;
    queue_.sync([&] { removed = guarded_->removed; });
    names.removeIf([&](const QString& name) { return removed.contains(name); });
    return names;
}

QList<QFNModelRef> QVEModelManager::allModels() const {
    QList<QFNModelRef> models;
    queue_.sync([&] { models = guarded_->models.values(); });
    return models;
}

// The mark makes the next save write the archive, and until then keeps loads and scans from
// replacing the cached instance.
void QVEModelManager::markModified(const QFNModelRef& model) {
    if (!model) return;
    const QString identifier = model->documentID();
    queue_.barrierAsync([g = guarded_, identifier] { g->modified.insert(identifier); });
}

bool QVEModelManager::isModelModified(const QString& identifier) const {
    bool modified = false;
    queue_.sync([&] { modified = guarded_->modified.contains(identifier); });
    return modified;
}

// Protects the shown model's cached instance from being replaced, even when it has no changes yet.
void QVEModelManager::setInUseID(const QString& identifier) {
    queue_.barrierAsync([g = guarded_, identifier] { g->inUse = identifier; });
}

QString QVEModelManager::inUseID() const {
    QString inUse;
    queue_.sync([&] { inUse = guarded_->inUse; });
    return inUse;
}

// Its date and modified mark stay behind, so a model that comes back through cacheModel after an
// undo is still saved if it had changes.
void QVEModelManager::removeModel(const QFNModelRef& model) {
    if (!model) return;
    const QString identifier = model->documentID();
    queue_.barrierAsync([g = guarded_, identifier] {
        g->models.remove(identifier);
        // Entries of this set become folder paths to delete at the next full save, so an
        // identifier that cannot be a folder name is kept out.
        if (QVEIsDocumentIdentifier(identifier)) g->removed.insert(identifier);
    });
}

QStringList QVEModelManager::pendingRemovals() const {
    QStringList removed;
    queue_.sync([&] { removed = guarded_->removed.values(); });
    return removed;
}

// The completion runs twice: here on the caller's thread with what is cached, and on the main
// queue when the scan ends. A request made during a scan joins it.
void QVEModelManager::requestModels(ModelsCompletion completion) {
    const QString folder = folderPath();
    if (!completion || folder.isEmpty()) return;
    QSet<QString> known;
    QList<QFNModelRef> cached;
    // Cached and removed names go into one set that the scan skips. Leaving the removed ones out
    // would let the scan read folders that are waiting for deletion.
    queue_.sync([&] {
        for (auto it = guarded_->models.cbegin(); it != guarded_->models.cend(); ++it) known.insert(it.key());
        known.unite(guarded_->removed);
        cached = guarded_->models.values();
    });
    {
        // A scan under way answers this request too: opening a project starts one, and the
        // editor's first request would otherwise read every archive a second time.
        std::unique_lock lock(scanLock_);
        // The test and the joining happen under the lock with which scan takes the waiters, so a
        // request either gets on the list in time or finds no scan and starts one.
        if (scan_) {
            scan_->waiters.push_back(completion);
            // Called without the lock: a completion may ask this store again.
            lock.unlock();
            completion(cached, true);
            return;
        }
        scan_ = std::make_shared<Scan>();
        scan_->waiters.push_back(completion);
    }
    // The scan holds the store alive until it ends. This needs the store to be owned by a shared
    // pointer.
    auto self = shared_from_this();
    // Called before the work is queued and ended on the worker thread, so the pair also covers the
    // time the scan spends waiting for a thread.
    QVEScanStarted();
    foundation::DispatchQueue::global(foundation::DispatchQueue::Priority::Utility).async([self, folder, known] {
        self->scan(folder, known);
        QVEScanEnded();
    });
    completion(cached, true);
}

// Runs on a utility thread in three steps: reads the unknown folders into local lists, takes the
// waiters, then merges the lists into the cache in one item and hands the result to the main
// queue.
void QVEModelManager::scan(const QString& folder, const QSet<QString>& known) {
    QList<QFNModelRef> loaded;
    QHash<QString, QDateTime> loadedDates;
    std::vector<std::pair<QString, bool>> damaged; // folder name, unreadable
    const QString package = packagePath();
    const bool inside = QVEPathIsInside(package, folder);
    // A folder that does not exist yet is passed over without a report; an existing one that leads
    // elsewhere is named.
    if (!inside && QFileInfo(folder).exists())
        QVEReportProjectProblem(
            package, QStringLiteral("folder %1").arg(folder),
            QStringLiteral("The folder \"%1\" leads outside the project; it was left alone.").arg(folder));
    // Listed here rather than through storedModelIDs: a scan waits on no queue (removed
    // models are among the known names already). The listing's entry types tell links
    // apart without a look at each entry.
    QDirIterator entries(inside ? folder : QString(),
                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // The stop flag is looked at between entries, so at the program's end the scan finishes at
    // most the archive it is reading. Testing inside first keeps the iterator from being advanced
    // on an empty path.
    while (inside && entries.hasNext() && !QVEScansStopping()) {
        entries.next();
        const QString name = entries.fileName();
        if (known.contains(name)) continue;
        if (!QVEIsDocumentIdentifier(name)) {
            modelFolder(name); // names it
            continue;
        }
        // Entries of a folder inside the package are inside unless they are links.
        const QString entryFolder = entries.filePath();
        const QString archive = entryFolder + QLatin1Char('/') + ArchivedModelFilename;
        // A linked folder is given the result of a linked archive without a look behind it, so
        // both cases take the same branch below.
        const QVEReadFile file = entries.fileInfo().isSymLink()
                                     ? QVEReadFile{QVEReadFile::Link, {}, {}, {}}
                                     : QVEReadRegularFile(archive, QFNDocument::MaxArchiveBytes);
        if (file.failure == QVEReadFile::Link) {
            QVEReportProjectProblem(package, QStringLiteral("folder %1").arg(entryFolder),
                                    QStringLiteral("\"%1\" is a link; it was left alone.").arg(entryFolder));
            continue;
        }
        // A folder without an archive is no model; an archive that is no file (a folder
        // in its place) is named and keeps the scene's place like a damaged one.
        if (file.failure == QVEReadFile::Missing) continue;
        QFNModelRef model = file ? modelFromData(file.bytes, archive) : reportUnreadable(archive, file.reason);
        // Noted with the models at the end: an item per archive would wake a thread each.
        damaged.emplace_back(name, !model);
        if (!model) continue;
        // The ID inside the archive can differ from the folder's name, which was checked above.
        // The cache uses the inner one, so it needs a check of its own.
        if (!QVEIsDocumentIdentifier(model->documentID())) {
            modelFolder(model->documentID()); // names it
            continue;
        }
        loaded << model;
        if (file.date) loadedDates.insert(name, *file.date);
    }
    std::vector<ModelsCompletion> waiters;
    {
        // Taking the waiters and clearing the scan under one lock means no request can join a list
        // that has already been handed on. One that comes later starts a new scan.
        std::lock_guard lock(scanLock_);
        waiters = std::move(scan_->waiters);
        scan_.reset();
    }
    // The program ends: nothing is handed on, and what was read goes here.
    if (QVEScansStopping()) return;
    // Cached as cacheModel would, in one item: the model in use and modified models stay.
    // The same item takes the snapshot the waiters get. Run here rather than handed to
    // another thread, which would have to wake first.
    QList<QFNModelRef> all;
    // The call waits for the item, which is why the lambda may use the local lists by reference.
    queue_.barrierSync([&, g = guarded_] {
        // A model cached meanwhile keeps the mark its own read or save left.
        for (const auto& [name, unreadable] : damaged) {
            if (g->models.contains(name)) continue;
            if (unreadable)
                g->damaged.insert(name);
            else
                g->damaged.remove(name);
        }
        for (const QFNModelRef& model : loaded) {
            const QString identifier = model->documentID();
            // Cached meanwhile (a loadModel while the scan ran): that instance may be
            // the one being edited, so it stays.
            if (identifier == g->inUse || g->modified.contains(identifier) || g->removed.contains(identifier) ||
                g->models.contains(identifier))
                continue;
            g->models.insert(identifier, model);
            if (loadedDates.contains(identifier))
                g->dates.insert(identifier, loadedDates.value(identifier));
            else
                g->dates.remove(identifier);
        }
        all = g->models.values();
    });
    // True when at least one archive was read, even if its model was then passed over because
    // another instance had been cached meanwhile.
    const bool updated = !loaded.isEmpty();
    // The waiters run outside both the lock and the queue, so they can call back into the store.
    foundation::dispatchAsyncMain([waiters = std::move(waiters), all, updated] {
        for (const auto& waiter : waiters) waiter(all, updated);
    });
}

// The given package wins, then the bound one, then the destination's parent: with neither set,
// "/p/Show/Scenes" gives "/p/Show".
QString QVEModelManager::packageFor(const QString& destinationFolder, const QString& package) const {
    if (!package.isEmpty()) return package;
    const QString bound = packagePath();
    return bound.isEmpty() ? QFileInfo(destinationFolder).path() : bound;
}

// Archives the model in memory and adds the bytes to the transaction. The disk is unchanged until
// the commit, and an empty error means the file has joined.
foundation::Error QVEModelManager::stageModel(const QFNModelRef& model, const QUrl& archiveURL, const QString& package,
                                              QVEPackageTransaction& transaction) {
    if (!model || !archiveURL.isLocalFile())
        return {QVEProjectErrorDomain, QVEProjectErrorNoPlace,
                QStringLiteral("There is no place to write \"%1\".").arg(modelName(model))};
    const QString path = archiveURL.toLocalFile();
    const QString folder = QFileInfo(path).path();
    // packageFor expects the store folder, one level above the model's: for
    // "/p/Scenes/A/Contents.aro" it is given "/p/Scenes", so its last fallback is "/p".
    if (!QVEFolderIsInside(packageFor(QFileInfo(folder).path(), package), folder))
        return {QVEProjectErrorDomain, QVEProjectErrorOutsideProject,
                QStringLiteral("\"%1\" lies outside the project.").arg(path)};
    // The archive names classes as registered, whether or not anything was read before.
    QFNModelArchiveClasses();
    foundation::Error archiveError;
    const QByteArray data = foundation::KeyedArchiver::archivedDataWithRootObject(
        std::static_pointer_cast<foundation::Object>(model), &archiveError);
    // Empty data is what counts as failure here; the archiver's error supplies the reason for the
    // message.
    if (data.isEmpty())
        return {QVEProjectErrorDomain, QVEProjectErrorArchiveFailed,
                QStringLiteral("\"%1\" cannot be archived: %2").arg(modelName(model), archiveError.message())};
    if (QFileInfo(path).isSymLink())
        QVEReportProjectProblem(
            packagePath(), QStringLiteral("archive %1").arg(path),
            QStringLiteral("\"%1\" was a link; the model was saved as a file in its place.").arg(path));
    return transaction.addFile(path, data);
}

// Writes one model in a transaction of its own without comparing dates, which is what an
// "Overwrite" answer needs. A staged thumbnail is not copied here; it waits for a later
// saveModels.
foundation::Error QVEModelManager::writeModel(const QFNModelRef& model, const QUrl& archiveURL,
                                              const QString& package) {
    const QString folder = archiveURL.isLocalFile() ? QFileInfo(archiveURL.toLocalFile()).path() : QString();
    // An archive URL that is not local gives the transaction an empty root, but stageModel then
    // fails before anything is added.
    QVEPackageTransaction transaction(folder.isEmpty() ? QString() : packageFor(QFileInfo(folder).path(), package));
    if (auto error = stageModel(model, archiveURL, package, transaction)) return error;
    if (auto error = transaction.commit()) return error;
    SaveResult result;
    result.staged << std::pair(model->documentID(), archiveURL.toLocalFile());
    finishSave(result);
    return {};
}

// Call this after the transaction has committed. It reads the new dates from disk and clears the
// marks; run earlier, it would record the old dates, and the next save would take the store's own
// write for a foreign change.
void QVEModelManager::finishSave(const SaveResult& result) {
    for (const auto& [identifier, path] : result.staged) {
        const std::optional<QDateTime> date = QVEFileModificationDate(path);
        queue_.barrierAsync([g = guarded_, identifier, date] {
            if (date)
                g->dates.insert(identifier, *date);
            else
                g->dates.remove(identifier);
            g->modified.remove(identifier);
            g->damaged.remove(identifier);
        });
    }
    {
        std::lock_guard lock(stagingLock_);
        // Each waiting thumbnail has a folder to itself, so the whole folder goes. Taking the
        // entry out of the map makes thumbnailURL turn to the copy in the package.
        for (const QString& identifier : result.thumbnails)
            if (stagedThumbnails_.contains(identifier))
                QDir(QFileInfo(stagedThumbnails_.take(identifier)).path()).removeRecursively();
    }
    // Removed from disk: they need not be kept out of scans any more.
    for (const QString& identifier : result.removals)
        queue_.barrierAsync([g = guarded_, identifier] { g->removed.remove(identifier); });
}

// With a window the question is a sheet, answered after the save has returned; without one it is
// modal and the answer still joins the running transaction.
void QVEModelManager::askAboutConflict(const QFNModelRef& model, const QUrl& archiveURL, QObject* window,
                                       const QString& package, SaveResult& result, QVEPackageTransaction& transaction) {
    foundation::Alert alert;
    alert.messageText = QStringLiteral("File updated");
    alert.informativeText = QStringLiteral("The file \"%1\" has been changed since you last opened it. Do you want to "
                                           "overwrite it or discard changes?")
                                .arg(modelName(model));
    alert.buttons = {QStringLiteral("Discard changes"), QStringLiteral("Overwrite")};
    const QString identifier = model->documentID();
    if (window) {
        // The save goes on; the model stays modified until the answer is carried out.
        ++result.unansweredConflicts;
        // Marked before the sheet opens, so another save made while it is open counts the model as
        // unanswered and does not ask twice.
        queue_.barrierAsync([g = guarded_, identifier] { g->awaiting.insert(identifier); });
        // An open sheet does not keep the store alive; if the store has gone by then, the answer
        // does nothing.
        std::weak_ptr<QVEModelManager> weak = shared_from_this();
        foundation::DialogService::shared().beginSheet(
            alert, window, [weak, model, archiveURL, package, identifier](const foundation::AlertResponse& response) {
                auto self = weak.lock();
                if (!self) return;
                foundation::Error error;
                // The save's transaction may be finished by now, so overwriting uses a new one
                // through writeModel. A response that is neither button leaves the model modified,
                // and the next save asks again.
                if (response.code == foundation::AlertSecondButtonReturn)
                    error = self->writeModel(model, archiveURL, package);
                else if (response.code == foundation::AlertFirstButtonReturn)
                    self->discardChanges(model);
                if (error)
                    QVEReportProjectProblem(package, QStringLiteral("saving %1").arg(identifier), error.message());
                // Waits for the mark to go before the observer is told, so a save started by the
                // observer handles this model normally.
                self->queue_.barrierSync([g = self->guarded_, identifier] { g->awaiting.remove(identifier); });
                if (self->answerObserver_) self->answerObserver_(error);
            });
        return;
    }
    const foundation::AlertResponse response = foundation::DialogService::shared().runModal(alert);
    if (response.code == foundation::AlertSecondButtonReturn) {
        if (auto error = stageModel(model, archiveURL, package, transaction))
            result.failures << error;
        else
            result.staged << std::pair(identifier, archiveURL.toLocalFile());
    } else if (response.code == foundation::AlertFirstButtonReturn) {
        discardChanges(model);
    }
}

// Decides for each model whether to write, ask or skip, and gathers the writes in one transaction.
// Without a shared transaction, one failure means nothing is committed.
QVEModelManager::SaveResult QVEModelManager::saveModels(const std::optional<QList<QFNModelRef>>& models,
                                                        const QUrl& destination, QObject* window,
                                                        const QString& package, QVEPackageTransaction* shared) {
    SaveResult result;
    const QList<QFNModelRef> list = models ? *models : allModels();
    // A destination that is not local gives an empty folder, and each model on the list then ends
    // up among the failures.
    const QString folder = destination.isLocalFile() ? QDir::cleanPath(destination.toLocalFile()) : QString();
    const QString root = packageFor(folder, package);
    QVEPackageTransaction own(shared ? QString() : root);
    QVEPackageTransaction& transaction = shared ? *shared : own;
    for (const QFNModelRef& model : list) {
        if (!model) continue;
        const QString identifier = model->documentID();
        if (folder.isEmpty() || !QVEIsDocumentIdentifier(identifier)) {
            result.failures << foundation::Error(
                QVEProjectErrorDomain, QVEProjectErrorNoPlace,
                QStringLiteral("\"%1\" has no place to be saved.").arg(modelName(model)));
            continue;
        }
        const QUrl url =
            QUrl::fromLocalFile(folder + QLatin1Char('/') + identifier + QLatin1Char('/') + ArchivedModelFilename);
        const std::optional<QDateTime> fileDate = fileModificationDate(url);
        std::optional<QDateTime> recorded;
        bool awaiting = false;
        queue_.sync([&] {
            if (guarded_->dates.contains(identifier)) recorded = guarded_->dates.value(identifier);
            awaiting = guarded_->awaiting.contains(identifier);
        });
        // Its question is open from an earlier save: the answer writes it.
        if (awaiting) {
            ++result.unansweredConflicts;
            continue;
        }
        bool write = false;
        if (isModelModified(identifier)) {
            // Recorded 10:00 and file 10:00 writes; file 10:05 means someone else wrote it, so the
            // author is asked. With no file or no recorded date there is nothing to conflict with.
            if (!fileDate || !recorded || *recorded == *fileDate)
                write = true;
            else
                askAboutConflict(model, url, window, root, result, transaction);
        } else {
            // An unchanged model is still written where its archive is missing, as when saving to
            // a new place, and where a link stands, which a file of its own replaces.
            write = !fileDate || QFileInfo(url.toLocalFile()).isSymLink();
        }
        // The thumbnail goes with an archive that is written or already saved, never ahead of one.
        const QString thumbnail = write || !isModelModified(identifier) ? stagedThumbnail(identifier) : QString();
        if (!thumbnail.isEmpty()) {
            const QString place =
                folder + QLatin1Char('/') + identifier + QLatin1Char('/') + QFileInfo(thumbnail).fileName();
            if (auto error = transaction.addCopy(thumbnail, place))
                result.failures << error;
            else
                result.thumbnails << identifier;
        }
        if (!write) continue;
        if (auto error = stageModel(model, url, root, transaction))
            result.failures << error;
        else
            result.staged << std::pair(identifier, url.toLocalFile());
    }
    // A save of chosen models leaves removed folders alone; they go when the whole store is saved.
    if (!models && !folder.isEmpty()) {
        QSet<QString> removed;
        queue_.sync([&] { removed = guarded_->removed; });
        for (const QString& identifier : removed) {
            const QString path = folder + QLatin1Char('/') + identifier;
            // Checked again right before the name becomes a path to delete, and the store folder
            // must lie inside the package.
            if (!QVEIsDocumentIdentifier(identifier) || !QVEFolderIsInside(root, folder)) continue;
            transaction.addRemoval(path);
            result.removals << identifier;
        }
    }
    // With a shared transaction the caller commits and then passes this result to finishSave;
    // until then dates and marks stay as they were.
    if (!shared) {
        if (!result.failures.isEmpty()) return result;
        if (auto error = transaction.commit()) {
            result.failures << error;
            return result;
        }
        finishSave(result);
    }
    // Counts the archives that were staged; with a shared transaction they are not on disk yet.
    // The failing returns above leave it at 0.
    result.written = int(result.staged.size());
    return result;
}

// Drops the modified mark and the waiting thumbnail; the cached instance stays for now. After a
// conflict the archive's date differs from the recorded one, so the next loadModel reads the file.
void QVEModelManager::discardChanges(const QFNModelRef& model) {
    if (!model) return;
    const QString identifier = model->documentID();
    queue_.barrierAsync([g = guarded_, identifier] { g->modified.remove(identifier); });
    {
        // It showed the changes that were thrown away.
        std::lock_guard lock(stagingLock_);
        if (stagedThumbnails_.contains(identifier))
            QDir(QFileInfo(stagedThumbnails_.take(identifier)).path()).removeRecursively();
    }
    if (inUseID() != identifier) return;
    // Queued before the notification is posted, so an observer that calls loadModel no longer
    // finds the model in use and can get the archive's version.
    queue_.barrierAsync([g = guarded_] { g->inUse.clear(); });
    if (auto document = project_.lock())
        foundation::NotificationCenter::defaultCenter().post(
            QVEUpdateEditedModelNotification, model,
            {{QVEUpdateEditedModelNotificationUserInfoProject, foundation::boxObject(document)}});
}

// The new hold function is taken even when the folder is unchanged. Another folder makes the store
// forget the waiting thumbnails, but their files are not deleted here.
void QVEModelManager::setStagingDirectory(const QString& folder, std::function<bool()> hold) {
    std::lock_guard lock(stagingLock_);
    holdStaging_ = std::move(hold);
    if (staging_ == folder) return;
    staging_ = folder;
    stagedThumbnails_.clear();
}

QString QVEModelManager::stagedThumbnail(const QString& identifier) const {
    std::lock_guard lock(stagingLock_);
    const QString path = stagedThumbnails_.value(identifier);
    // The file is looked at on each call, so an entry whose file has gone or become a link counts
    // as no thumbnail.
    return !path.isEmpty() && QFileInfo(path).isFile() && !QFileInfo(path).isSymLink() ? path : QString();
}

QUrl QVEModelManager::thumbnailURL(const QString& identifier) const {
    const QString folder = modelFolder(identifier);
    if (folder.isEmpty()) return {};
    if (const QString staged = stagedThumbnail(identifier); !staged.isEmpty()) return QUrl::fromLocalFile(staged);
    // The order of the extensions decides: a PNG is returned before a JPEG when both are there.
    for (const QString& extension : ThumbnailFileExtensions) {
        const QString path = folder + QLatin1Char('/') + ThumbnailFilename + QLatin1Char('.') + extension;
        // A link is never read; the next thumbnail is written as a file in its place.
        if (QFileInfo(path).isSymLink()) {
            QVEReportProjectProblem(packagePath(), QStringLiteral("thumbnail %1").arg(path),
                                    QStringLiteral("\"%1\" is a link; it was not read, and the next thumbnail is "
                                                   "saved as a file of its own in its place.")
                                        .arg(path));
            continue;
        }
        if (QFileInfo(path).isFile()) return QUrl::fromLocalFile(path);
    }
    return {};
}

// Encodes the picture in memory before touching the disk, so a picture that cannot be encoded
// leaves the earlier thumbnail as it was.
foundation::Error QVEModelManager::writeThumbnail(const QImage& image, const QString& identifier, bool png) {
    const QString folder = modelFolder(identifier);
    if (folder.isEmpty() || image.isNull())
        return {QVEProjectErrorDomain, QVEProjectErrorNoPlace,
                QStringLiteral("There is no place for the thumbnail of %1.").arg(identifier)};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, png ? "PNG" : "JPG"))
        return {QVEProjectErrorDomain, QVEProjectErrorEncodeFailed,
                QStringLiteral("The thumbnail of %1 cannot be encoded.").arg(identifier)};
    const QString name = ThumbnailFilename + (png ? QStringLiteral(".png") : QStringLiteral(".jpg"));
    QString staging;
    std::function<bool()> hold;
    {
        // Both values are copied so that hold and the file work below run without the lock, which
        // the other thumbnail methods also need.
        std::lock_guard lock(stagingLock_);
        staging = staging_;
        hold = holdStaging_;
    }
    if (staging.isEmpty()) {
        if (auto error = QVEMakeFolder(folder)) return error;
        return QVEWriteFileAtomically(folder + QLatin1Char('/') + name, bytes);
    }
    // With staging "/t" and identifier "A" a PNG goes to "/t/A/Thumbnail.png". finishSave and
    // discardChanges delete the file's parent folder, so models must not share one.
    const QString place = staging + QLatin1Char('/') + identifier;
    {
        // The entry goes before its file does. If a later step fails, no entry is left behind and
        // thumbnailURL falls back to the package's picture.
        std::lock_guard lock(stagingLock_);
        stagedThumbnails_.remove(identifier);
    }
    QDir(place).removeRecursively(); // one waiting thumbnail per model
    const QString path = place + QLatin1Char('/') + name;
    // hold runs before the model's folder is made inside the staging folder; if it returns false
    // nothing is created. Without a hold function the folder is made directly.
    foundation::Error error = hold && !hold()
                                  ? foundation::Error(QVEProjectErrorDomain, QVEProjectErrorFolderNotMade,
                                                      QStringLiteral("The folder \"%1\" cannot be made.").arg(staging))
                                  : QVEMakeFolder(place);
    if (!error) error = QVEWriteFileAtomically(path, bytes);
    if (error) return error;
    std::lock_guard lock(stagingLock_);
    // Recorded after the file is complete, so a save running at the same time does not pick up a
    // half-written picture.
    stagedThumbnails_.insert(identifier, path);
    return {};
}
