#pragma once

// Pasteboards with typed data: the system's general pasteboard (Qt's clipboard), the
// drag pasteboard of a drop (its QMimeData) and the application's private named
// pasteboards, which live in this process only.
//
// Types are type-identifier strings. Plain text, URLs and file lists map to their
// MIME forms; every other type travels as "application/x-quillon-type;name=<type>".
// File lists are a strict text/uri-list: CRLF-separated absolute file URLs; on
// reading, comment lines are skipped and anything that is not an absolute local file
// URL is dropped.

#include <QByteArray>
#include <QHash>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace appkit {

inline const QString PasteboardTypeString = QStringLiteral("public.utf8-plain-text");
inline const QString PasteboardTypeURL = QStringLiteral("public.url");
inline const QString PasteboardTypeFileURL = QStringLiteral("public.file-url");
inline const QString PasteboardTypePNG = QStringLiteral("public.png");
inline const QString GeneralPasteboardName = QStringLiteral("Apple CFPasteboard general");
inline const QString PasteboardErrorDomain = QStringLiteral("appkit.pasteboard");
enum PasteboardErrorCode : qint64 {
    PasteboardForeignData = 1, // dragged or copied data that another program made
};

class Pasteboard {
public:
    // The system clipboard.
    static Pasteboard& general();
    // A private pasteboard of the application; the same object for the same name.
    static Pasteboard& withName(const QString& name);
    // The pasteboard of a drag or drop, reading and writing the mime data given.
    static std::unique_ptr<Pasteboard> forMimeData(QMimeData* data);

    QString name() const { return name_; }
    // Empties the pasteboard; answers the new change count.
    int clearContents();
    int changeCount() const { return changeCount_; }
    QStringList types() const;
    // The first of the types the pasteboard holds, or an empty string.
    QString availableType(const QStringList& types) const;

    bool setData(const QByteArray& data, const QString& type);
    QByteArray data(const QString& type) const;
    bool setString(const QString& s, const QString& type = PasteboardTypeString);
    QString string(const QString& type = PasteboardTypeString) const;
    // Absolute local files only.
    bool setFileURLs(const QList<QUrl>& urls);
    QList<QUrl> fileURLs() const;

    // What the pasteboard holds, as mime data (a drag takes it).
    std::unique_ptr<QMimeData> mimeData() const;

    // The mime type that carries a type identifier.
    static QString mimeTypeFor(const QString& type);
    // The strict uri-list text of the files (non-file or relative URLs are left out),
    // and the file URLs of such a text.
    static QByteArray uriList(const QList<QUrl>& urls);
    static QList<QUrl> filesFromUriList(const QByteArray& text);

private:
    explicit Pasteboard(QString name, QMimeData* external = nullptr);
    QMimeData* store() const;

    QString name_;
    std::unique_ptr<QMimeData> own_;
    QMimeData* external_ = nullptr;
    int changeCount_ = 0;
};

} // namespace appkit
