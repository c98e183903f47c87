#pragma once

// The models of one kind a project holds (its scenes, or its linked objects): a cache
// by document identifier with the archive dates last read or written, the modified
// models, the model the editor shows, change detection on disk, a background scan of
// the folder, saving with a question when an archive changed underneath, discarding
// and thumbnails. Each model lives in "<folder>/<identifier>/Contents.aro".
//
// The cache, dates, modified set and in-use identifier are touched only on the store's
// serial queue (reads synchronous, writes barrier items), so loadModel may be called
// from the canvas's node-building queues.

#include <platform/foundation/dispatch.h>
#include <platform/foundation/error.h>
#include <platform/foundation/object.h>
#include <library/model/QFNModel.h>
#include <editor/project/QVEPackageTransaction.h>
#include <editor/project/QVEProjectFiles.h>

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

extern const QString QVEUpdateEditedModelNotification; // "QVEUpdateEditedModelNotification"
extern const QString
    QVEUpdateEditedModelNotificationUserInfoProject; // "QVEUpdateEditedModelNotificationUserInfoProject"

class QVEModelManager : public std::enable_shared_from_this<QVEModelManager> {
public:
    static inline const QString ArchivedModelFilename = QStringLiteral("Contents.aro");
    static inline const QString ThumbnailFilename = QStringLiteral("Thumbnail");
    static inline const QStringList ThumbnailFileExtensions = {QStringLiteral("png"), QStringLiteral("jpg")};

    using ModelsCompletion = std::function<void(const QList<QFNModelRef>& models, bool updated)>;

    // What a save did: the writes that failed (the models stay modified) and how many
    // models wait for the author's answer to "File updated" (they stay modified too).
    struct SaveResult {
        QList<foundation::Error> failures;
        int unansweredConflicts = 0;
        int written = 0;
        // Archives added to a transaction, recorded once it has committed (finishSave).
        QList<std::pair<QString, QString>> staged; // identifier, archive path
        QStringList removals;                      // identifiers whose folders go
        QStringList thumbnails;                    // identifiers whose staged thumbnail went in
        bool succeeded() const { return failures.isEmpty(); }
    };
    // Called on the main thread each time an answer to "File updated" was carried out,
    // with the error of its write (null when it wrote, or discarded).
    using AnswerObserver = std::function<void(const foundation::Error& error)>;

    // Models of modelClass (or a subclass) only.
    explicit QVEModelManager(const QMetaObject* modelClass);
    ~QVEModelManager();

    // The store folder, inside the package folder `package` (nothing outside it is
    // read, written or removed). Without a package the folder's parent stands for it.
    void setManagingDirectory(const QUrl& folder, const QString& package = QString());
    QUrl managingDirectory() const;
    // Held weakly; the notification of discarded changes names it.
    void setProject(const std::weak_ptr<foundation::Object>& project);
    std::shared_ptr<foundation::Object> project() const;

    QFNModelRef loadModel(const QString& identifier);
    void cacheModel(const QFNModelRef& model, const std::optional<QDateTime>& date = std::nullopt);
    bool modelExists(const QString& identifier);
    // The archive's place whether it exists or not; empty without a folder or for an
    // identifier that cannot be a folder name.
    QUrl modelURL(const QFNModelRef& model) const;
    QUrl modelURL(const QString& identifier) const;
    QStringList storedModelIDs() const;
    QList<QFNModelRef> allModels() const;

    void markModified(const QFNModelRef& model);
    bool isModelModified(const QString& identifier) const;
    void setInUseID(const QString& identifier);
    QString inUseID() const;

    // Gone from the store at once; its folder goes from disk at the next full save, so
    // closing without saving keeps it. Caching it again takes it back.
    void removeModel(const QFNModelRef& model);
    QStringList pendingRemovals() const;

    // Calls the completion at once with the cached models (updated true) and again on
    // the main queue after reading the folders not cached yet. Nothing without a
    // completion or a folder.
    void requestModels(ModelsCompletion completion);

    // Writes modified models, and models whose archive is missing at the destination.
    // A modified model whose archive changed since it was read asks "File updated"
    // (a sheet on window, else modal). Without a list every cached model is saved and
    // the folders of removed models are deleted.
    // `package` is the package the destination lies in (by default the bound one, else the
    // destination's parent); nothing outside it is written.
    // With a transaction the archives (and removals) only join it: nothing changes on disk
    // or in the store until it commits and finishSave records them. Without one the
    // store's own writes are all-or-nothing.
    SaveResult saveModels(const std::optional<QList<QFNModelRef>>& models, const QUrl& destination,
                          QObject* window = nullptr, const QString& package = QString(),
                          QVEPackageTransaction* transaction = nullptr);
    void finishSave(const SaveResult& result);
    foundation::Error writeModel(const QFNModelRef& model, const QUrl& archiveURL, const QString& package = QString());
    // Models whose "File updated" question is still open: they stay modified.
    QStringList awaitingAnswerIDs() const;
    void setAnswerObserver(AnswerObserver observer) { answerObserver_ = std::move(observer); }
    // Identifiers whose archive exists but cannot be read: kept in the story's order.
    QStringList damagedModelIDs() const;
    void discardChanges(const QFNModelRef& model);

    // A thumbnail waits here (outside the package) until its model is saved, so closing
    // without saving leaves the package as it was. Without a folder it is written in place.
    // `hold` makes the staging folder's root (and holds it) before the first use; false: no place.
    void setStagingDirectory(const QString& folder, std::function<bool()> hold = {});
    // The waiting thumbnail first, else the package's.
    QUrl thumbnailURL(const QString& identifier) const;
    foundation::Error writeThumbnail(const QImage& image, const QString& identifier, bool png);

    static std::optional<QDateTime> fileModificationDate(const QUrl& url);

private:
    QString folderPath() const;
    QString packagePath() const;
    // The model folder's path when the identifier and the folder are safe to use.
    QString modelFolder(const QString& identifier) const;
    QFNModelRef readArchive(const QString& path) const;
    QFNModelRef modelFromData(const QByteArray& data, const QString& path) const;
    // A model of the store's class, else null (an unreadable archive is reported).
    QFNModelRef checkedModel(QFNModelRef model, const QString& path, const foundation::Error& error) const;
    QFNModelRef reportUnreadable(const QString& path, const QString& reason) const;
    void askAboutConflict(const QFNModelRef& model, const QUrl& archiveURL, QObject* window, const QString& package,
                          SaveResult& result, QVEPackageTransaction& transaction);
    foundation::Error stageModel(const QFNModelRef& model, const QUrl& archiveURL, const QString& package,
                                 QVEPackageTransaction& transaction);
    void noteDamaged(const QString& identifier, bool damaged) const;
    // Reads the folders of the names not known and hands the result to the scan's waiters.
    void scan(const QString& folder, const QSet<QString>& known);
    QString packageFor(const QString& destinationFolder, const QString& package) const;
    QString stagedThumbnail(const QString& identifier) const;

    const QMetaObject* modelClass_;
    foundation::DispatchQueue queue_;
    // Touched only on the queue. Shared with the queue's items, which may run after the
    // store has gone.
    struct Guarded {
        QHash<QString, QFNModelRef> models;
        QHash<QString, QDateTime> dates;
        QSet<QString> modified;
        QSet<QString> removed;
        QSet<QString> awaiting;
        QSet<QString> damaged;
        QString inUse;
    };
    std::shared_ptr<Guarded> guarded_ = std::make_shared<Guarded>();
    QVEStoreBinding binding_;
    // The scan under way and the requests waiting for it.
    struct Scan {
        std::vector<ModelsCompletion> waiters;
    };
    std::mutex scanLock_;
    std::shared_ptr<Scan> scan_;
    std::weak_ptr<foundation::Object> project_;
    AnswerObserver answerObserver_;
    mutable std::mutex stagingLock_;
    QString staging_;
    std::function<bool()> holdStaging_;
    QHash<QString, QString> stagedThumbnails_; // identifier -> file in staging_
};

using QVEModelManagerRef = std::shared_ptr<QVEModelManager>;
