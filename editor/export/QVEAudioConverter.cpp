/*
 * Validates the request and opens the source on the calling thread, then passes the open source to
 * a serial queue that writes the CAF file. Each early return reports an empty URL through the same
 * wrapper as the queued job, so a caller that waits on the completion is released on every path.
 */
#include <platform/foundation/dispatch.h>
#include <platform/media/audioconvert.h>
#include <editor/export/QVEAudioConverter.h>

#include <QDir>
#include <QFileInfo>

void QVEAudioConverter::convertWavAtURL(const QUrl& source, const QString& name, const QUrl& directory,
                                        Completion completion) {
    auto finish = [completion](const QUrl& url) {
        if (completion) completion(url);
    };
    // A name that would leave the folder never becomes a path.
    if (!source.isLocalFile() || !directory.isLocalFile() || name.isEmpty() || name.contains(QLatin1Char('/')) ||
        name == QLatin1String(".") || name == QLatin1String("..")) {
        finish(QUrl());
        return;
    }
    const QString sourcePath = source.toLocalFile();
    // Opened once here, so a source that cannot be read fails before this returns.
    std::shared_ptr<media::OpenedAudio> opened = media::openAudioSource(sourcePath, nullptr);
    if (!opened) {
        finish(QUrl());
        return;
    }
    // The extension is appended, not substituted: the name "door.wav" gives "door.wav.caf".
    const QString destination = QDir(directory.toLocalFile()).filePath(name + QStringLiteral(".caf"));
    if (!QDir().mkpath(QFileInfo(destination).absolutePath())) {
        finish(QUrl());
        return;
    }
    // The job holds its own reference to the opened source, which keeps it alive after this call
    // returns.
    foundation::DispatchQueue::serial(QStringLiteral("mediaInputQueue")).async([opened, destination, finish] {
        const bool converted = media::convertOpenedAudioToCaf(*opened, destination, nullptr);
        finish(converted ? QUrl::fromLocalFile(destination) : QUrl());
    });
}
