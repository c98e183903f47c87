#pragma once

// On-demand resources: sets of files, each named by a tag, that a store installs
// when asked and may purge when they are no longer accessed. A request stands for
// one tag; it answers whether the files are present, installs them with progress,
// and holds access until it ends it. Completions and progress arrive on the main
// queue, so tests drain it instead of waiting.
//
// LocalTagStore's tags are folders of a content source that are installed by copying;
// tests put in a store of their own.

#include <platform/foundation/error.h>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <memory>

namespace foundation {

inline const QString TagStoreErrorDomain = QStringLiteral("foundation.tagstore");

class TagStore;

class TagRequest {
public:
    enum ErrorCode { Cancelled = 1, UnknownTag = 2, InstallFailed = 3 };
    // The loading priority that asks for the files before anything else.
    static constexpr double UrgentLoadingPriority = std::numeric_limits<double>::max();

    virtual ~TagRequest();
    QString tag() const { return tag_; }

    // Answers whether the files are present, holding access when they are.
    virtual void conditionallyBeginAccessing(std::function<void(bool available)> completion) = 0;
    // Installs the files when they are missing and holds access; the error is null on success.
    virtual void beginAccessing(std::function<void(const Error& error)> completion) = 0;
    // Gives up access (the store may then purge the files).
    void endAccessing();
    // Stops a running install; its completion gets a Cancelled error.
    virtual void cancel() = 0;
    // 0...1 of the running or last install.
    virtual double fractionCompleted() const = 0;
    virtual double loadingPriority() const { return loadingPriority_; }
    virtual void setLoadingPriority(double priority) { loadingPriority_ = priority; }

    // Called on the main queue whenever fractionCompleted changes.
    void setProgressHandler(std::function<void(double)> handler) { progressHandler_ = std::move(handler); }

protected:
    TagRequest(const QString& tag, std::shared_ptr<TagStore> store) : tag_(tag), accessStore_(std::move(store)) {}
    void reportProgress(double fraction) const {
        if (progressHandler_) progressHandler_(fraction);
    }
    // Counts this request among those accessing the tag, once.
    void holdAccess();

private:
    QString tag_;
    std::shared_ptr<TagStore> accessStore_;
    bool accessing_ = false;
    double loadingPriority_ = 0.5;
    std::function<void(double)> progressHandler_;
};

using TagRequestRef = std::shared_ptr<TagRequest>;

class TagStore {
public:
    virtual ~TagStore() = default;
    virtual TagRequestRef requestForTag(const QString& tag) = 0;
    // How much the files of a tag should be kept (0...1); 0 for a tag never set.
    double preservationPriority(const QString& tag) const { return preservation_.value(tag, 0.0); }
    void setPreservationPriority(const QString& tag, double priority) { preservation_.insert(tag, priority); }
    // Requests currently holding access to a tag.
    int accessCount(const QString& tag) const { return access_.value(tag, 0); }

private:
    friend class TagRequest;
    QHash<QString, double> preservation_;
    QHash<QString, int> access_;
};

using TagStoreRef = std::shared_ptr<TagStore>;

// The process's store; until one is set, a local store without a content source
// (every tag absent, every install fails).
TagStoreRef defaultTagStore();
void setDefaultTagStore(TagStoreRef store);

// Tags are the folders of `sourcePath`; installing copies one folder to
// `installPath`/<tag>, a chunk per turn of the main queue with the progress by
// bytes, into a hidden folder renamed into place at the end (so a cancelled or
// failed install leaves nothing half-made). Tags must be plain names.
class LocalTagStore : public TagStore, public std::enable_shared_from_this<LocalTagStore> {
public:
    LocalTagStore(const QString& sourcePath, const QString& installPath);

    TagRequestRef requestForTag(const QString& tag) override;

    bool isInstalled(const QString& tag) const;
    // The installed folder of a tag, or an empty string.
    QString installedPath(const QString& tag) const;
    // Removes the installed files of every tag that no request accesses, lowest
    // preservation priority first, until `bytesWanted` are freed (0: all of them).
    // Returns the tags purged.
    QStringList purge(qint64 bytesWanted = 0);
    // Bytes copied per turn of the main queue.
    void setChunkSize(qint64 bytes) { chunkSize_ = bytes > 0 ? bytes : chunkSize_; }

    QString sourcePath() const { return source_; }
    QString installPath() const { return install_; }

private:
    friend class LocalTagRequest;
    QString source_;
    QString install_;
    qint64 chunkSize_ = 1 << 20;
};

} // namespace foundation
