#include <platform/foundation/bundle.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/tagstore.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <mutex>

namespace foundation {

namespace {

std::mutex& defaultStoreMutex() {
    static std::mutex m;
    return m;
}
TagStoreRef& defaultStoreSlot() {
    static TagStoreRef store;
    return store;
}

Error tagError(TagRequest::ErrorCode code, const QString& message) { return Error(TagStoreErrorDomain, code, message); }

qint64 folderSize(const QString& path) {
    qint64 total = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) total += QFileInfo(it.next()).size();
    return total;
}

} // namespace

TagStoreRef defaultTagStore() {
    std::lock_guard lock(defaultStoreMutex());
    auto& store = defaultStoreSlot();
    if (!store) store = std::make_shared<LocalTagStore>(QString(), QString());
    return store;
}

void setDefaultTagStore(TagStoreRef store) {
    std::lock_guard lock(defaultStoreMutex());
    defaultStoreSlot() = std::move(store);
}

// Requests ---------------------------------------------------------------------

TagRequest::~TagRequest() { endAccessing(); }

void TagRequest::holdAccess() {
    if (accessing_ || !accessStore_) return;
    accessing_ = true;
    ++accessStore_->access_[tag_];
}

void TagRequest::endAccessing() {
    if (!accessing_) return;
    accessing_ = false;
    if (--accessStore_->access_[tag_] <= 0) accessStore_->access_.remove(tag_);
}

// Local store ----------------------------------------------------------------

// One install by copying: the files of the source folder, copied a chunk per turn.
struct LocalInstall {
    QString stagingPath;
    QString finalPath;
    QStringList files; // relative to the source folder
    QString sourcePath;
    qint64 total = 0;
    qint64 copied = 0;
    int fileIndex = 0;
    qint64 offset = 0;
    bool cancelled = false;
};

class LocalTagRequest : public TagRequest, public std::enable_shared_from_this<LocalTagRequest> {
public:
    LocalTagRequest(std::shared_ptr<LocalTagStore> store, const QString& tag)
        : TagRequest(tag, store), store_(std::move(store)) {}
    ~LocalTagRequest() override {
        if (install_) {
            install_->cancelled = true;
            QDir(install_->stagingPath).removeRecursively();
        }
    }

    void conditionallyBeginAccessing(std::function<void(bool)> completion) override {
        std::weak_ptr<LocalTagRequest> weak = shared_from_this();
        dispatchAsyncMain([weak, completion = std::move(completion)] {
            auto self = weak.lock();
            if (!self) return;
            const bool available = self->store_->isInstalled(self->tag());
            if (available) self->holdAccess();
            if (completion) completion(available);
        });
    }

    void beginAccessing(std::function<void(const Error&)> completion) override {
        std::weak_ptr<LocalTagRequest> weak = shared_from_this();
        if (install_) {
            // One install at a time; a second call waits for no one and fails at once.
            dispatchAsyncMain([completion] {
                if (completion) completion(tagError(InstallFailed, QStringLiteral("An install is already running.")));
            });
            return;
        }
        if (store_->isInstalled(tag())) {
            dispatchAsyncMain([weak, completion] {
                auto self = weak.lock();
                if (!self) return;
                self->holdAccess();
                self->fraction_ = 1.0;
                self->reportProgress(1.0);
                if (completion) completion(Error());
            });
            return;
        }
        const QString source = store_->source_.isEmpty() || !Bundle::isPlainFileName(tag())
                                   ? QString()
                                   : QDir(store_->source_).filePath(tag());
        if (source.isEmpty() || !QFileInfo(source).isDir() || QFileInfo(source).isSymLink()) {
            dispatchAsyncMain([completion, tag = tag()] {
                if (completion)
                    completion(tagError(UnknownTag, QStringLiteral("No resources are tagged %1.").arg(tag)));
            });
            return;
        }
        auto install = std::make_shared<LocalInstall>();
        install->sourcePath = source;
        install->finalPath = QDir(store_->install_).filePath(tag());
        static int serial = 0;
        install->stagingPath =
            QDir(store_->install_).filePath(QStringLiteral(".%1.partial-%2").arg(tag()).arg(++serial));
        QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        const QDir sourceDir(source);
        while (it.hasNext()) {
            const QString path = it.next();
            install->files.append(sourceDir.relativeFilePath(path));
            install->total += QFileInfo(path).size();
        }
        install->files.sort();
        if (!QDir().mkpath(install->stagingPath)) {
            dispatchAsyncMain([completion] {
                if (completion)
                    completion(tagError(InstallFailed, QStringLiteral("The install folder cannot be made.")));
            });
            return;
        }
        install_ = install;
        fraction_ = 0;
        completion_ = std::move(completion);
        dispatchAsyncMain([weak, install] { step(weak, install); });
    }

    void cancel() override {
        if (!install_) return;
        install_->cancelled = true;
        QDir(install_->stagingPath).removeRecursively();
        install_.reset();
        finish(tagError(Cancelled, QStringLiteral("The install was cancelled.")));
    }

    double fractionCompleted() const override { return fraction_; }

private:
    void finish(const Error& error) {
        auto completion = std::move(completion_);
        completion_ = nullptr;
        dispatchAsyncMain([completion, error] {
            if (completion) completion(error);
        });
    }

    // Copies one chunk and schedules the next, or ends the install.
    static void step(const std::weak_ptr<LocalTagRequest>& weak, const std::shared_ptr<LocalInstall>& install) {
        auto self = weak.lock();
        if (!self || install->cancelled || self->install_ != install) return;
        qint64 budget = self->store_->chunkSize_;
        while (budget > 0 && install->fileIndex < install->files.size()) {
            const QString relative = install->files[install->fileIndex];
            QFile in(QDir(install->sourcePath).filePath(relative));
            const QString target = QDir(install->stagingPath).filePath(relative);
            QDir().mkpath(QFileInfo(target).path());
            QFile out(target);
            if (!in.open(QIODevice::ReadOnly) ||
                !out.open(install->offset == 0 ? QIODevice::WriteOnly : QIODevice::Append) ||
                !in.seek(install->offset)) {
                self->fail(install, QStringLiteral("%1 cannot be copied.").arg(relative));
                return;
            }
            const QByteArray bytes = in.read(budget);
            if (out.write(bytes) != bytes.size()) {
                self->fail(install, QStringLiteral("%1 cannot be written.").arg(relative));
                return;
            }
            budget -= bytes.size();
            install->copied += bytes.size();
            install->offset += bytes.size();
            if (in.atEnd() || bytes.isEmpty()) {
                ++install->fileIndex;
                install->offset = 0;
            }
        }
        self->fraction_ = install->total > 0 ? double(install->copied) / double(install->total) : 1.0;
        self->fraction_ = std::min(self->fraction_, 1.0);
        if (install->fileIndex < install->files.size()) {
            self->reportProgress(self->fraction_);
            dispatchAsyncMain([weak, install] { step(weak, install); });
            return;
        }
        // Into place in one rename; a folder another request installed meanwhile stays.
        if (QFileInfo::exists(install->finalPath))
            QDir(install->stagingPath).removeRecursively();
        else if (!QDir().rename(install->stagingPath, install->finalPath)) {
            self->fail(install, QStringLiteral("The installed folder cannot be moved into place."));
            return;
        }
        self->install_.reset();
        self->fraction_ = 1.0;
        self->reportProgress(1.0);
        self->holdAccess();
        self->finish(Error());
    }

    void fail(const std::shared_ptr<LocalInstall>& install, const QString& message) {
        QDir(install->stagingPath).removeRecursively();
        install_.reset();
        finish(tagError(InstallFailed, message));
    }

    std::shared_ptr<LocalTagStore> store_;
    std::shared_ptr<LocalInstall> install_;
    std::function<void(const Error&)> completion_;
    double fraction_ = 0;
};

LocalTagStore::LocalTagStore(const QString& sourcePath, const QString& installPath)
    : source_(sourcePath), install_(installPath) {}

TagRequestRef LocalTagStore::requestForTag(const QString& tag) {
    return std::make_shared<LocalTagRequest>(shared_from_this(), tag);
}

QString LocalTagStore::installedPath(const QString& tag) const {
    if (install_.isEmpty() || !Bundle::isPlainFileName(tag)) return {};
    const QString path = QDir(install_).filePath(tag);
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink() ? path : QString();
}

bool LocalTagStore::isInstalled(const QString& tag) const { return !installedPath(tag).isEmpty(); }

QStringList LocalTagStore::purge(qint64 bytesWanted) {
    QStringList candidates;
    if (install_.isEmpty()) return candidates;
    for (const QString& name : QDir(install_).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (accessCount(name) == 0 && isInstalled(name)) candidates.append(name);
    std::stable_sort(candidates.begin(), candidates.end(), [this](const QString& a, const QString& b) {
        return preservationPriority(a) < preservationPriority(b);
    });
    QStringList purged;
    qint64 freed = 0;
    for (const QString& tag : candidates) {
        if (bytesWanted > 0 && freed >= bytesWanted) break;
        const QString path = installedPath(tag);
        const qint64 size = folderSize(path);
        if (QDir(path).removeRecursively()) {
            freed += size;
            purged.append(tag);
        }
    }
    return purged;
}

} // namespace foundation
