/*
 * Builds the state that the asset library tests share and writes small valid sound and picture
 * files for them to import. Setup installs the scripted dialogs, opens the project, waits for its
 * folder scans and only then creates the window, whose usage events are collected in a list.
 * Teardown takes the window away first, while the document and the dialogs still exist.
 */
#pragma once

// An open project in a fresh package folder, its asset library window and scripted
// dialogs; files to import are made in a folder beside the package.

#include <platform/foundation/dialogs.h>
#include <platform/foundation/mainqueue.h>
#include <library/model/QFNModelClasses.h>
#include <editor/assets/QVEAssetManagerWindow.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/project/QVEProjectFiles.h>

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <tests/support/mainqueuewait.h>
#include <tests/support/scripteddialogservice.h>

#include <memory>

namespace testsupport {

// A mono 16-bit PCM file of the given length.
inline void writeWav(const QString& path, double seconds, int rate = 8000) {
    QDir().mkpath(QFileInfo(path).path());
    // The fraction is cut off: 0.25 seconds at 8000 gives 2000 samples, or 4000 bytes of data.
    const quint32 samples = quint32(seconds * rate);
    QFile file(path);
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after its own field: 36 bytes of header plus the data, 4036
    // for 2000 samples.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // The format chunk in order: its length, PCM, one channel, sample rate, bytes per second,
    // bytes per frame, bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    // A square wave with a period of 40 samples, 200 Hz at the default rate.
    for (quint32 i = 0; i < samples; ++i) out << qint16((i % 40) < 20 ? 3000 : -3000);
}

inline void writePicture(const QString& path, QSize size = {4, 4}, QColor color = Qt::red) {
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    // The picture format follows from the suffix of the path, so callers choose PNG or JPEG by the
    // name they pass.
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

class AssetLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFNRegisterModelClasses();
        dialogs = std::make_shared<ScriptedDialogService>();
        foundation::DialogService::setShared(dialogs);
        ASSERT_TRUE(dir.isValid());
        package = dir.filePath(QStringLiteral("Story.pmp"));
        QDir().mkpath(package);
        document = QVEProjectDocument::make();
        document->readFromURL(QUrl::fromLocalFile(package));
        settle();
        window = std::make_unique<QVEAssetManagerWindow>();
        window->setProject(document);
        // The callback holds a plain pointer to the fixture, which outlives the window.
        window->setUsageEventSink([this](const QString& event, const QVariantMap& properties) {
            events.append({event, properties});
        });
    }
    void TearDown() override {
        window.reset();
        settle();
        foundation::MainQueue::main().cancelAll();
        foundation::DialogService::setShared(nullptr);
    }
    // Lets the stores' folder scans finish and merge.
    static void settle() {
        // Waiting for the count to reach zero covers the scans; the drain then runs what is still
        // queued on the main queue.
        runMainQueueUntil([] { return QVEPendingScans() == 0; });
        foundation::MainQueue::main().drain();
    }
    QString file(const QString& name) const { return dir.filePath(QStringLiteral("import/") + name); }
    QUrl picture(const QString& name, QSize size = {4, 4}) const {
        writePicture(file(name), size);
        return QUrl::fromLocalFile(file(name));
    }
    QUrl sound(const QString& name, double seconds = 0.25) const {
        writeWav(file(name), seconds);
        return QUrl::fromLocalFile(file(name));
    }
    const QVEDesktopAssetManagerRef& assets() const { return document->assetManager(); }

    // Declared first and so destroyed last: the folder is still there while the document is
    // released.
    QTemporaryDir dir;
    QString package;
    std::shared_ptr<ScriptedDialogService> dialogs;
    QVEProjectDocumentRef document;
    std::unique_ptr<QVEAssetManagerWindow> window;
    QList<std::pair<QString, QVariantMap>> events;
};

} // namespace testsupport
