#pragma once

// A project opened as the editor opens it: its scenes and every asset store listed to
// the end of their background scans.

#include <platform/foundation/mainqueue.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/project/QVEProjectFiles.h>

#include <QCoreApplication>
#include <QThread>
#include <QUrl>

#include <initializer_list>
#include <memory>

inline void listEveryStore(QVEDesktopAssetManager& assets) {
    int answers = 0, expected = 2;
    assets.requestScenesWithUpdateCompletion([&](const auto&, bool) { ++answers; });
    for (QVEAssetFileManager* store : std::initializer_list<QVEAssetFileManager*>{
             assets.imagesManager().get(), assets.uiElementManager().get(), assets.musicManager().get(),
             assets.soundEffectManager().get(), assets.dialogueManager().get()}) {
        expected += 2;
        store->requestAssetInfos([&](const auto&, bool) { ++answers; });
    }
    while (answers < expected || QVEPendingScans() > 0) {
        foundation::MainQueue::main().drain();
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
}

// The project package at path, opened and listed as the editor opens it.
inline std::shared_ptr<QVEProjectDocument> openProject(const QString& path) {
    auto document = QVEProjectDocument::make();
    document->readFromURL(QUrl::fromLocalFile(path));
    listEveryStore(*document->assetManager());
    return document;
}
