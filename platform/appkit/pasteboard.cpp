/*
 * Gives typed access to three kinds of store behind one interface: the system clipboard, a private
 * QMimeData for each named board, or a QMimeData supplied by the caller. Type names are mapped to
 * MIME formats on writing and back on listing, and file URLs travel as a URI list that is filtered
 * both ways. Reads go through store(), while writes choose their target themselves, because the
 * clipboard's data has to be replaced as a whole. Successful writes and clears raise the change
 * count.
 */
#include <platform/appkit/pasteboard.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMutex>

#include <map>

namespace appkit {

namespace {

// Marks formats that carry a custom type name, so types() can recover the name by cutting off the
// prefix.
const QString kCustomPrefix = QStringLiteral("application/x-quillon-type;name=");

QString uriListMime() { return QStringLiteral("text/uri-list"); }

// A local file URL with a relative path is refused too, since its meaning would depend on the
// reader's working directory.
bool isAbsoluteFile(const QUrl& url) {
    return url.isValid() && url.isLocalFile() && url.toLocalFile().startsWith(QLatin1Char('/'));
}

} // namespace

// An external store wins whatever the name. With neither an external nor a private store, the
// board stands for the clipboard, and the methods below tell the cases apart by these two
// pointers.
Pasteboard::Pasteboard(QString name, QMimeData* external) : name_(std::move(name)), external_(external) {
    if (!external_ && name_ != GeneralPasteboardName) own_ = std::make_unique<QMimeData>();
}

Pasteboard& Pasteboard::general() {
    // Never deleted, so references to it stay valid during shutdown.
    static Pasteboard* board = new Pasteboard(GeneralPasteboardName);
    return *board;
}

Pasteboard& Pasteboard::withName(const QString& name) {
    if (name == GeneralPasteboardName) return general();
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<Pasteboard>> boards;
    // The lock covers finding and creating a board, not later use of its contents.
    QMutexLocker lock(&mutex);
    std::unique_ptr<Pasteboard>& board = boards[name];
    if (!board) board.reset(new Pasteboard(name));
    return *board;
}

std::unique_ptr<Pasteboard> Pasteboard::forMimeData(QMimeData* data) {
    return std::unique_ptr<Pasteboard>(new Pasteboard(QStringLiteral("drag"), data));
}

QMimeData* Pasteboard::store() const {
    if (external_) return external_;
    if (own_) return own_.get();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard owns this data and hands it out as const. The cast only fits the shared return
    // type: callers of store() must read, not write.
    return clipboard ? const_cast<QMimeData*>(clipboard->mimeData()) : nullptr;
}

int Pasteboard::clearContents() {
    if (own_) {
        own_ = std::make_unique<QMimeData>();
    } else if (external_) {
        // Emptied in place, because the caller holds the same object; a private store can simply
        // be replaced.
        external_->clear();
    } else if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setMimeData(new QMimeData);
    }
    return ++changeCount_;
}

QString Pasteboard::mimeTypeFor(const QString& type) {
    if (type == PasteboardTypeString) return QStringLiteral("text/plain");
    // Both URL types share one format, so writing either replaces the other.
    if (type == PasteboardTypeFileURL || type == PasteboardTypeURL) return uriListMime();
    if (type == PasteboardTypePNG) return QStringLiteral("image/png");
    return kCustomPrefix + type;
}

QStringList Pasteboard::types() const {
    QStringList result;
    const QMimeData* d = store();
    if (!d) return result;
    for (const QString& f : d->formats()) {
        if (f.startsWith(kCustomPrefix)) {
            result << f.mid(kCustomPrefix.size());
        } else if (f == QLatin1String("text/plain")) {
            result << PasteboardTypeString;
        } else if (f == uriListMime()) {
            // A list holding only web links is reported as a URL but not as a file URL. Formats
            // with no known mapping are left out.
            if (!filesFromUriList(d->data(f)).isEmpty()) result << PasteboardTypeFileURL;
            result << PasteboardTypeURL;
        } else if (f == QLatin1String("image/png")) {
            result << PasteboardTypePNG;
        }
    }
    return result;
}

QString Pasteboard::availableType(const QStringList& wanted) const {
    // The order of the wanted list decides, not the order in which the board holds its types.
    const QStringList held = types();
    for (const QString& t : wanted)
        if (held.contains(t)) return t;
    return {};
}

bool Pasteboard::setData(const QByteArray& data, const QString& type) {
    if (type.isEmpty()) return false;
    QMimeData* d = own_ ? own_.get() : external_;
    if (!d) {
        // The clipboard: start from what it holds.
        auto* copy = new QMimeData;
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            if (const QMimeData* now = clipboard->mimeData())
                for (const QString& f : now->formats()) copy->setData(f, now->data(f));
            // Set after the copying, so the new data replaces an old entry of the same format
            // while the other formats survive.
            copy->setData(mimeTypeFor(type), data);
            clipboard->setMimeData(copy);
        } else {
            delete copy;
            return false;
        }
        ++changeCount_;
        return true;
    }
    d->setData(mimeTypeFor(type), data);
    ++changeCount_;
    return true;
}

QByteArray Pasteboard::data(const QString& type) const {
    const QMimeData* d = store();
    if (!d) return {};
    // Filtering here means a mixed list yields only its file entries under this type; the plain
    // URL type returns the bytes as stored.
    if (type == PasteboardTypeFileURL) return uriList(filesFromUriList(d->data(uriListMime())));
    return d->data(mimeTypeFor(type));
}

bool Pasteboard::setString(const QString& s, const QString& type) { return setData(s.toUtf8(), type); }

QString Pasteboard::string(const QString& type) const { return QString::fromUtf8(data(type)); }

bool Pasteboard::setFileURLs(const QList<QUrl>& urls) {
    const QByteArray list = uriList(urls);
    // If no URL is an absolute file, the board and its change count stay as they were. If some
    // are, just those are stored.
    if (list.isEmpty()) return false;
    return setData(list, PasteboardTypeFileURL);
}

QList<QUrl> Pasteboard::fileURLs() const {
    const QMimeData* d = store();
    return d ? filesFromUriList(d->data(uriListMime())) : QList<QUrl>();
}

std::unique_ptr<QMimeData> Pasteboard::mimeData() const {
    // The copy belongs to the caller and is unaffected by later changes to the board.
    auto copy = std::make_unique<QMimeData>();
    if (const QMimeData* d = store())
        for (const QString& f : d->formats()) copy->setData(f, d->data(f));
    return copy;
}

QByteArray Pasteboard::uriList(const QList<QUrl>& urls) {
    QByteArray out;
    for (const QUrl& url : urls) {
        if (!isAbsoluteFile(url)) continue;
        // Encoding turns spaces and line breaks in a path into percent escapes, so a file name
        // cannot split an entry.
        out += url.toEncoded(QUrl::FullyEncoded);
        out += "\r\n";
    }
    return out;
}

QList<QUrl> Pasteboard::filesFromUriList(const QByteArray& text) {
    QList<QUrl> result;
    for (QByteArray line : text.split('\n')) {
        // Splitting at the line feed leaves a carriage return on each CRLF line, which trimming
        // removes. Blank lines and # comments are skipped.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        // Strict parsing makes a malformed line an invalid URL, which the check below drops
        // without losing the rest of the list.
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (isAbsoluteFile(url)) result << url;
    }
    return result;
}

} // namespace appkit
