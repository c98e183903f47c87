/*
 * Builds a ready project on disk for tests to work on. The constructor opens an empty package in a
 * temporary directory, then for each page paints a PNG, imports it and links a one-layer scene to
 * the ID the import returned. Story order, settings and a sound follow, and one save at the end
 * writes the package.
 */
#pragma once

// A small project package made in a test: two scenes with a picture each, one of
// its picture assets, and one sound.

#include "sine_wav.h"

#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <editor/project/QVEProjectDocument.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

struct SmallProject {
    QTemporaryDir dir;
    // Declared after dir and so destroyed before it: this reference to the document goes while the
    // package directory still exists.
    std::shared_ptr<QVEProjectDocument> document = QVEProjectDocument::make();
    QList<QFNSceneModelRef> scenes;
    QStringList pictureIDs;
    QString soundID;

    SmallProject() {
        const QString package = dir.filePath(QStringLiteral("Story.pmp"));
        QDir().mkpath(package);
        document->readFromURL(QUrl::fromLocalFile(package));
        const QColor colours[2] = {QColor(200, 60, 40), QColor(40, 90, 200)};
        for (int i = 0; i < 2; ++i) {
            // Stripes, so a picture shown at the wrong scale or place shows.
            QImage picture(1024, 768, QImage::Format_ARGB32);
            picture.fill(colours[i]);
            QPainter p(&picture);
            // Eight stripes of 48 pixels, at x = 0, 128 and so on to 896, in a lighter shade of
            // the other page's colour.
            for (int x = 0; x < 1024; x += 128) p.fillRect(x, 0, 48, 768, colours[1 - i].lighter(150));
            p.end();
            const QString file = dir.filePath(QStringLiteral("in/page-%1.png").arg(i + 1));
            QDir().mkpath(QFileInfo(file).path());
            picture.save(file);
            pictureIDs << document->assetManager()->addImageAtURL(QUrl::fromLocalFile(file));

            auto layer = std::make_shared<QFNSceneLayerModel>();
            layer->setName(QStringLiteral("Backdrop"));
            layer->setLinkedType(2);
            layer->setLinkedName(pictureIDs.last());
            layer->setScaledLocation(QPointF(0, 0));
            auto scene = std::make_shared<QFNSceneModel>();
            scene->setName(QStringLiteral("Page %1").arg(i + 1));
            scene->setSubmodels(QFNModelSet{layer});
            document->assetManager()->addScene(scene);
            scenes << scene;
        }
        document->setOrderedStoryScenes(scenes);
        document->setTextInterfaceEnabled(false);
        document->setAppName(QStringLiteral("My Story"));
        document->setAppVersion(QStringLiteral("2.1"));
        soundID = addSound(QStringLiteral("chime.wav"), sineWav(22050, 1, false));
        // Imports reach the package with a save, as they do for the author.
        document->writeSafelyToURL(QUrl::fromLocalFile(package));
    }

    // Returns the imported sound's ID, or an empty string if the file can't be opened or is
    // written short. It relies on the constructor's loop having made the "in" directory, since
    // QFile does not create one.
    QString addSound(const QString& name, const QByteArray& bytes) {
        const QString file = dir.filePath(QStringLiteral("in/") + name);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return QString();
        out.close();
        return document->assetManager()->addMusicFromURL(QUrl::fromLocalFile(file));
    }
};
