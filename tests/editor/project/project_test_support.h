#pragma once

// A package folder made in the test, models with chosen identifiers, and waiting for
// the main queue to deliver what background scans post.

#include <platform/foundation/archiver.h>
#include <platform/foundation/dialogs.h>
#include <platform/foundation/mainqueue.h>
#include <library/model/QFNModelClasses.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <editor/project/QVEProjectFiles.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <tests/support/scripteddialogservice.h>

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Models whose identifier the test chooses (archived under their library class names).
class Scene : public QFNSceneModel {
public:
    using QFNModel::setDocumentID;
};
class Layer : public QFNSceneLayerModel {
public:
    using QFNModel::setDocumentID;
};

inline std::shared_ptr<QFNSceneModel> scene(const QString& id, const QString& name = QString()) {
    auto s = std::make_shared<Scene>();
    s->setDocumentID(id);
    s->setName(name.isNull() ? QStringLiteral("Scene ") + id : name);
    return s;
}

inline std::shared_ptr<QFNSceneLayerModel> layer(const QString& id, const QString& name = QString()) {
    auto l = std::make_shared<Layer>();
    l->setDocumentID(id);
    l->setName(name.isNull() ? QStringLiteral("Layer ") + id : name);
    return l;
}

inline QByteArray archive(const QFNModelRef& model) {
    return foundation::KeyedArchiver::archivedDataWithRootObject(std::static_pointer_cast<foundation::Object>(model));
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets a file's date, so a change "by another program" is seen whatever the clock's grain.
inline void touch(const QString& path, int secondsFromNow) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(secondsFromNow), QFileDevice::FileModificationTime);
}

inline void writeModel(const QString& storeFolder, const QFNModelRef& model, const QString& folderName = QString()) {
    writeFile(storeFolder + QLatin1Char('/') + (folderName.isNull() ? model->documentID() : folderName) +
                  QStringLiteral("/Contents.aro"),
              archive(model));
}

inline void writeConfig(const QString& assetFolder, const QByteArray& json) {
    writeFile(assetFolder + QStringLiteral("/Config.json"), json);
}

inline void writeImage(const QString& path, QColor color = Qt::red, QSize size = {4, 4}, const char* format = nullptr) {
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
}

// Runs the main queue until the condition holds (scans post from other threads).
inline bool waitUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 20000; ++i) {
        foundation::MainQueue::main().drain();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

// A fresh package folder, a scripted dialog service and an empty main queue.
class PackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFNRegisterModelClasses();
        foundation::MainQueue::main().cancelAll();
        dialogs = std::make_shared<testsupport::ScriptedDialogService>();
        foundation::DialogService::setShared(dialogs);
        ASSERT_TRUE(dir.isValid());
        package = dir.filePath(QStringLiteral("Story.pmp"));
        QDir().mkpath(package);
    }
    void TearDown() override {
        // Scans the test started end before its folders go.
        waitUntil([] { return QVEPendingScans() == 0; });
        foundation::MainQueue::main().cancelAll();
        foundation::DialogService::setShared(nullptr);
    }
    QString path(const QString& relative) const { return package + QLatin1Char('/') + relative; }
    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(path(relative)); }

    QTemporaryDir dir;
    QString package;
    std::shared_ptr<testsupport::ScriptedDialogService> dialogs;
};

} // namespace testsupport
