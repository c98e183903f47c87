/*
 * Takes one template tile from click to finished project: without a valid cached archive a click
 * downloads it, with one a click asks the delegate for a place and copies the project there.
 * hasValidCache_ chooses between the two, and checkForLocalCache() sets it by comparing the
 * archive's MD5 with the catalogue's digest or the recorded one. handleEvent() starts a download
 * and downloadFinished() ends it; a click during a download starts no second one. Failures go
 * through setFailure(), and updateLabel() turns them into what the tile shows. The cache folder
 * and unpack limits are shared between tiles.
 */
#include <platform/appkit/geometry.h>
#include <editor/onboarding/QVEProjectTemplateButton.h>
#include <editor/onboarding/QVETemplateNetwork.h>
#include <editor/onboarding/TemplatePictures.h>
#include <editor/widgets/chrome/QVEProgressIndicator.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

namespace {

// An archive larger than this is no template.
constexpr qint64 kMaxDownloadBytes = qint64(1) << 30;

// Shared by the tiles; an empty value means the default folder.
QString& cacheFolderOverride() {
    static QString folder;
    return folder;
}

template_archive::Limits& unpackLimits() {
    static template_archive::Limits limits;
    return limits;
}

// Copies a folder's files and folders; links are not followed and not copied.
bool copyFolder(const QString& from, const QString& to) {
    // mkpath() also succeeds for a folder that exists, but QFile::copy() never overwrites, so
    // createProjectAt() clears the target first.
    if (!QDir().mkpath(to)) return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) continue;
        // Keeps the path below the source: with from "/t/project.pmp", the item
        // "/t/project.pmp/img/a.png" goes to "img/a.png" inside the target.
        const QString target = QDir(to).filePath(source.relativeFilePath(info.filePath()));
        // The iterator yields a folder before its contents, so a file's parent is already made.
        // The first failure ends the copy and leaves what was written for the caller to remove.
        if (info.isDir() ? !QDir().mkpath(target) : !QFile::copy(info.filePath(), target)) return false;
    }
    return true;
}

// Succeeds when there is nothing to remove. A link is deleted itself, not what it points to; a
// dangling one fails exists(), hence the separate isSymLink() test.
bool removeItem(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return true;
    if (info.isDir() && !info.isSymLink()) return QDir(path).removeRecursively();
    return QFile::remove(path);
}

} // namespace

QVEProjectTemplateButton::QVEProjectTemplateButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] { handleEvent(); });
}

QVEProjectTemplateButton::~QVEProjectTemplateButton() {
    if (!templateDownloadTask_) return;
    // abort() can emit finished at once, which would call downloadFinished() on a tile being
    // destroyed. Disconnecting prevents that, but then nobody else releases the reply, so it is
    // done here.
    templateDownloadTask_->disconnect(this);
    templateDownloadTask_->abort();
    templateDownloadTask_->deleteLater();
}

QColor QVEProjectTemplateButton::overlayColor() { return QColor(0x17, 0x15, 0x42, 128); }

// An override is looked up on each call, while the default is worked out once: changing the
// organization domain after the first use has no effect.
QString QVEProjectTemplateButton::templatesCacheFolder() {
    if (!cacheFolderOverride().isEmpty()) return cacheFolderOverride();
    static const QString folder = [] {
        QString identifier = QCoreApplication::organizationDomain();
        if (identifier.isEmpty()) identifier = QStringLiteral("com.quillon.pagemill");
        return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/') + identifier +
               QStringLiteral("/Templates");
    }();
    return folder;
}

void QVEProjectTemplateButton::setTemplatesCacheFolder(const QString& folder) { cacheFolderOverride() = folder; }
void QVEProjectTemplateButton::setUnpackLimits(const template_archive::Limits& limits) { unpackLimits() = limits; }

std::optional<QString> QVEProjectTemplateButton::fileMD5(const QString& path, qint64 chunkSize) {
    if (chunkSize < 1) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash md5(QCryptographicHash::Md5);
    for (;;) {
        // An empty chunk means the end or a read error, which is why error() is asked after the
        // loop. A file of 10000 bytes in chunks of 4096 is read as 4096, 4096, 1808 and then
        // nothing.
        const QByteArray chunk = file.read(chunkSize);
        if (chunk.isEmpty()) break;
        md5.addData(chunk);
    }
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return QString::fromLatin1(md5.result().toHex());
}

// The cache paths all derive from the name: "Lantern Parade" gives "Lantern Parade.zip", its
// digest record "Lantern Parade.zip.md5" and the unpacked folder "Lantern Parade" holding
// "project.pmp". Without a name there are no paths.
std::optional<QString> QVEProjectTemplateButton::localZipURL() const {
    if (!templateName_) return std::nullopt;
    return templatesCacheFolder() + QLatin1Char('/') + *templateName_ + QStringLiteral(".zip");
}

std::optional<QString> QVEProjectTemplateButton::unzippedFolderURL() const {
    if (!templateName_) return std::nullopt;
    return templatesCacheFolder() + QLatin1Char('/') + *templateName_;
}

std::optional<QString> QVEProjectTemplateButton::localProjectURL() const {
    const auto folder = unzippedFolderURL();
    if (!folder) return std::nullopt;
    return *folder + QStringLiteral("/project.pmp");
}

QString QVEProjectTemplateButton::verifiedHashFile() const {
    const auto zip = localZipURL();
    return zip ? *zip + QStringLiteral(".md5") : QString();
}

void QVEProjectTemplateButton::setTemplateName(std::optional<QString> name) {
    // Names from the gallery only; one that is not a plain file name gets no cache.
    if (name && (name->isEmpty() || name->contains(QLatin1Char('/')) || name->startsWith(QLatin1Char('.'))))
        name.reset();
    // The name must be stored before the cache check, since the archive's path is built from it.
    templateName_ = std::move(name);
    checkForLocalCache();
    image_ = templateName_ ? template_pictures::named(*templateName_) : nullptr;
    update();
}

void QVEProjectTemplateButton::setVersionHash(std::optional<QString> hash) {
    versionHash_ = std::move(hash);
    checkForLocalCache();
}

// Reads and hashes the whole archive on each call, so it is not for painting or resizing. A
// catalogue digest takes precedence over the recorded one, even when it is empty, and an empty
// digest never matches. No archive, no digest or an unreadable file leaves the cache invalid.
bool QVEProjectTemplateButton::checkForLocalCache() {
    hasValidCache_ = false;
    const auto zip = localZipURL();
    if (zip && QFileInfo(*zip).isFile()) {
        // Without a catalogue, the digest the archive was verified against last time.
        std::optional<QString> expected = versionHash_;
        QFile recorded(verifiedHashFile());
        if (!expected && recorded.open(QIODevice::ReadOnly))
            expected = QString::fromLatin1(recorded.read(64)).trimmed();
        if (expected && !expected->isEmpty()) {
            const auto digest = fileMD5(*zip, 4096);
            hasValidCache_ = digest && digest->compare(*expected, Qt::CaseInsensitive) == 0;
        }
        // Only a digest from the catalogue is recorded, and only after it matched, so a later
        // start without a catalogue can check the archive against it.
        if (hasValidCache_ && versionHash_) {
            QSaveFile record(verifiedHashFile());
            if (record.open(QIODevice::WriteOnly)) {
                record.write(versionHash_->toLower().toLatin1());
                record.commit();
            }
        }
    }
    updateLabel();
    return hasValidCache_;
}

bool QVEProjectTemplateButton::unzipedVersionExists() const {
    const auto folder = unzippedFolderURL();
    // An unpacked folder counts only while its archive is valid; otherwise createProjectAt()
    // unpacks again.
    return hasValidCache_ && folder && QFileInfo::exists(*folder);
}

// A click creates a project when the cache is valid and otherwise starts a download. Without an
// address, or while a reply is running, it does nothing.
void QVEProjectTemplateButton::handleEvent() {
    if (hasValidCache_) {
        makeProject();
        return;
    }
    if (!templateURL_ || templateDownloadTask_) return;
    if (!QVETemplateNetwork::isSecure(*templateURL_)) {
        setFailure(QStringLiteral("This template's address is not secure, so it is not downloaded."),
                   QStringLiteral("Not secure"));
        return;
    }
    const auto zip = localZipURL();
    if (!zip) return;
    if (!QDir().mkpath(templatesCacheFolder())) {
        setFailure(QStringLiteral("The templates folder can't be made."), QStringLiteral("Can't save"));
        return;
    }
    // Written beside the cached archive and put in its place only when whole.
    download_ = std::make_unique<QSaveFile>(*zip);
    // The file is opened before the request is made, so an unwritable folder costs no network
    // traffic.
    if (!download_->open(QIODevice::WriteOnly)) {
        setFailure(QStringLiteral("The template can't be saved: %1").arg(download_->errorString()),
                   QStringLiteral("Can't save"));
        download_.reset();
        return;
    }
    // Clears the last attempt's message, which would otherwise come back on the label when this
    // download ends.
    setFailure(QString());
    QNetworkReply* task = QVETemplateNetwork::shared().get(QVETemplateNetwork::request(*templateURL_));
    // The handlers compare their own reply with the current one, so late signals from an earlier
    // reply change nothing.
    connect(task, &QNetworkReply::downloadProgress, this, [this, task](qint64 written, qint64 expected) {
        if (task != templateDownloadTask_ || !progressIndicator_) return;
        // Without a size announced the bar waits at its start.
        progressIndicator_->setFractionComplete(expected > 0 ? double(written) / double(expected) : 0.0);
        progressIndicator_->update();
    });
    connect(task, &QNetworkReply::readyRead, this, [this, task] {
        if (task != templateDownloadTask_ || !download_) return;
        const QByteArray bytes = task->readAll();
        // The limit is tested before the write, so the bytes in hand count too. abort() can run
        // downloadFinished() before it returns, and that releases download_; nothing after it may
        // touch the file.
        if (download_->size() + bytes.size() > kMaxDownloadBytes || download_->write(bytes) != bytes.size())
            task->abort();
    });
    connect(task, &QNetworkReply::finished, this, [this, task] { downloadFinished(task); });
    setDownloadTask(task);
}

// Switches the tile between downloading and idle: a reply hides the label and prepares the bar,
// null hides the bar. The task is stored first because updateLabel() reads it.
void QVEProjectTemplateButton::setDownloadTask(QNetworkReply* task) {
    templateDownloadTask_ = task;
    if (task) {
        label()->hide();
        QVEProgressIndicator* bar = progressIndicator();
        bar->setFractionComplete(0);
        // Placed on the next turn of the main queue, as the bar is shown.
        QTimer::singleShot(0, this, [this] {
            // The download may have ended before this turn of the queue; the bar must then stay
            // hidden.
            if (!templateDownloadTask_ || !progressIndicator_) return;
            placeChildren();
            progressIndicator_->show();
            progressIndicator_->update();
        });
    } else if (progressIndicator_) {
        progressIndicator_->hide();
    }
    updateLabel();
}

void QVEProjectTemplateButton::downloadFinished(QNetworkReply* task) {
    // Deletion waits for the event loop, so the reply can still be read for the rest of this
    // method.
    task->deleteLater();
    if (task != templateDownloadTask_) return;
    // The task is cleared before any failure is set, as updateLabel() shows a failure only when no
    // download runs.
    setDownloadTask(nullptr);
    // Without an HTTP answer the attribute is missing and the status is 0. A refused connection
    // therefore gives the network's error text, while a 404, which Qt also reports as an error,
    // gives the server message.
    const int status = task->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString why;
    if (task->error() == QNetworkReply::OperationCanceledError)
        why = QStringLiteral("The download stopped: the server took too long or the archive was too large.");
    else if (task->error() != QNetworkReply::NoError && status < 400)
        why = QStringLiteral("The download failed: %1").arg(task->errorString());
    else if (status >= 400)
        why = QStringLiteral("The server answered %1; the template was not downloaded.").arg(status);
    if (download_) {
        if (why.isEmpty()) {
            // Takes the bytes that no readyRead handler has read. commit() also fails when an
            // earlier write did, so its result covers the whole file.
            download_->write(task->readAll());
            if (!download_->commit())
                why = QStringLiteral("The template can't be saved: %1").arg(download_->errorString());
        } else {
            // After cancelWriting(), commit() discards the temporary file and the previously
            // cached archive stays as it was.
            download_->cancelWriting();
            download_->commit();
        }
        download_.reset();
    }
    if (!why.isEmpty()) {
        setFailure(why, QStringLiteral("Download failed"));
        return;
    }
    // A new archive: the old one's unpacked folder is stale, and so is what it was verified against.
    if (const auto folder = unzippedFolderURL()) removeItem(*folder);
    QFile::remove(verifiedHashFile());
    // With the record just removed, only the catalogue's digest can make this pass. On success the
    // check writes a new record.
    if (!checkForLocalCache()) {
        setFailure(versionHash_
                       ? QStringLiteral("The downloaded template didn't match its checksum; click to try again.")
                       : QStringLiteral("The template has no checksum to check it against."),
                   QStringLiteral("Download failed"));
        return;
    }
    if (auto* d = delegate_.get()) d->templateButtonFinishedDownload(this);
}

void QVEProjectTemplateButton::makeProject() {
    auto* d = delegate_.get();
    if (!d) return;
    // The completion may run long after this call, when the tile no longer exists; the guarded
    // pointer turns it into a no-op then.
    QPointer<QVEProjectTemplateButton> self(this);
    d->templateButtonSaveLocationForNewProject(this, [self](const QUrl& place) {
        if (self) self->createProjectAt(place);
    });
}

void QVEProjectTemplateButton::createProjectAt(const QUrl& place) {
    // An empty place, a remote address or a tile without a name ends here quietly. The name test
    // is also what allows the cache paths below to be dereferenced.
    if (place.isEmpty() || !place.isLocalFile() || !templateName_) return;
    const QString target = place.toLocalFile();
    if (!removeItem(target)) {
        setFailure(QStringLiteral("\"%1\" can't be replaced.").arg(QFileInfo(target).fileName()),
                   QStringLiteral("Can't create"));
        return;
    }
    if (!unzipedVersionExists()) {
        const QString why = template_archive::unpack(*localZipURL(), *unzippedFolderURL(), unpackLimits());
        if (!why.isEmpty()) {
            setFailure(why, QStringLiteral("Can't create"));
            return;
        }
    }
    // A project is a folder, not a single file, so a plain file called "project.pmp" is refused
    // too.
    if (!QFileInfo(*localProjectURL()).isDir()) {
        setFailure(QStringLiteral("The template holds no project."), QStringLiteral("Can't create"));
        return;
    }
    if (!copyFolder(*localProjectURL(), target)) {
        // Removes a half-written copy, so that no incomplete project is left at the chosen place.
        removeItem(target);
        setFailure(QStringLiteral("The project can't be written to \"%1\".").arg(QFileInfo(target).fileName()),
                   QStringLiteral("Can't create"));
        return;
    }
    setFailure(QString());
    // The delegate is held weakly and asked for again, since it may have gone since makeProject().
    if (auto* d = delegate_.get()) d->templateButtonOpenProject(this, place);
}

// An empty reason clears the failure: the tooltip goes and updateLabel() returns to the action,
// whatever the title holds.
void QVEProjectTemplateButton::setFailure(const QString& why, const QString& title) {
    failure_ = why;
    failureTitle_ = title.isEmpty() ? QStringLiteral("Not available") : title;
    setToolTip(why.isEmpty() ? QString() : why + QStringLiteral(" Click to try again."));
    updateLabel();
}

QLabel* QVEProjectTemplateButton::label() {
    if (!label_) {
        label_ = new QLabel(QStringLiteral("Download"), this);
        label_->setAlignment(Qt::AlignCenter);
        label_->setFont(fontWithConditionalName(QVEStyle::fontFamilyWelcomeWindow(), 12));
        // Clicks pass through the label to the tile, which would otherwise not react in its
        // middle.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        label_->hide();
    }
    return label_;
}

QVEProgressIndicator* QVEProjectTemplateButton::progressIndicator() {
    if (!progressIndicator_) {
        progressIndicator_ = new QVEProgressIndicator(this);
        progressIndicator_->setBorderRadius(100);
        progressIndicator_->setAttribute(Qt::WA_TransparentForMouseEvents);
        progressIndicator_->hide();
    }
    return progressIndicator_;
}

void QVEProjectTemplateButton::updateLabel() {
    QLabel* field = label();
    const bool failed = !failure_.isEmpty() && !templateDownloadTask_;
    // A failure shows until the next attempt; the action only on hover.
    field->setText(failed ? failureTitle_ : hasValidCache_ ? QStringLiteral("Create") : QStringLiteral("Download"));
    // Word wrap doubles as the failure flag for placeChildren(), so it must be set before that
    // call.
    field->setWordWrap(failed);
    const QString border = failed ? QStringLiteral("#E0675F") : QStringLiteral("white");
    field->setStyleSheet(QStringLiteral("color: white; background: rgba(0, 0, 0, 153); border: 1px solid %1; "
                                        "border-radius: %2px; padding: %3;")
                             .arg(border)
                             .arg(failed ? 8 : 10)
                             .arg(failed ? QStringLiteral("2px 6px") : QStringLiteral("0px")));
    placeChildren();
    // A failure is visible without hovering, and while a download runs the label stays hidden in
    // favour of the bar.
    field->setVisible(failed || (isHovering_ && !templateDownloadTask_));
}

void QVEProjectTemplateButton::placeChildren() {
    // QRect::center() rounds down: a tile 200 wide spans 0 to 199 and gives 99, and the added 1
    // makes it 100. The 80 wide label then starts at 60 and the 70 wide bar at 65.
    const QPoint centre = rect().center() + QPoint(1, 1);
    if (label_) {
        const bool failed = label_->wordWrap();
        // A failure title gets a larger box that shrinks with the tile: 110 wide on a tile of 200,
        // 90 on a tile of 100.
        const QSize size = failed ? QSize(std::min(110, width() - 10), 40) : QSize(80, 20);
        label_->setGeometry(QRect(QPoint(0, 0), size).translated(centre - QPoint(size.width() / 2, size.height() / 2)));
    }
    if (progressIndicator_) progressIndicator_->setGeometry(centre.x() - 35, centre.y() - 2, 70, 5);
}

void QVEProjectTemplateButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    placeChildren();
}

void QVEProjectTemplateButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    isHovering_ = true;
    updateLabel();
    update();
}

void QVEProjectTemplateButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    isHovering_ = false;
    updateLabel();
    update();
}

void QVEProjectTemplateButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!image_ || image_->isEmpty()) {
        painter.fillRect(rect(), overlayColor());
        return;
    }
    // The tint is painted on this call's own image, so image_ keeps its colours for when the
    // pointer leaves.
    QImage picture = image_->pixels().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (isHovering_) {
        // Tints the picture, not its transparent parts.
        QPainter tint(&picture);
        tint.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        tint.fillRect(picture.rect(), overlayColor());
    }
    // Fills the tile keeping its proportions, cut at the sides.
    const QSizeF cut = QSizeF(size()).scaled(picture.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(rect()), picture,
                      QRectF(QPointF((picture.width() - cut.width()) / 2, (picture.height() - cut.height()) / 2), cut));
}
