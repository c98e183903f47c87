#pragma once

// The canvas suites' fixture: the editor's form of the library, a manual clock, a canvas
// wired to a fake editor that answers its root model and records what the canvas tells
// it, and pictures made in memory.

#include <platform/foundation/mainqueue.h>
#include <platform/foundation/undomanager.h>
#include <library/model/QFNAssetSource.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNTypes.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <library/runtime/QFNTexture.h>
#include <editor/hub/canvas/QVECanvasView.h>
#include <library/desktop/QFNDesktopLibrary.h>
#include <library/desktop/QFNGraphicsCardUtility.h>
#include <library/desktop/QFNModelEditing.h>

#include <QHash>
#include <QImage>

#include <tests/support/clockedtest.h>

namespace canvastest {

// Every picture is a plain square of the size its name ends in ("sky-1024x768"); a name
// starting "half" leaves the picture's left half transparent.
struct Pictures : QFNAssetSource {
    std::shared_ptr<QFNTexture> textureWithImageNamed(const QString& name, quint64, double) const override {
        const QStringList size = name.section('-', -1).split('x');
        QImage image(size.value(0).toInt(), size.value(1).toInt(), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) return nullptr;
        image.fill(QColor::fromRgb(qHash(name) | 0xff000000u));
        if (name.startsWith(QLatin1String("half")))
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width() / 2; ++x) image.setPixel(x, y, 0);
        return QFNTexture::textureWithImage(image);
    }
    bool answersTexturesOnAnyThread() const override { return true; }
    QUrl imageURLForID(const QString&, quint64, double) const override { return {}; }
    QUrl videoURLForID(const QString&) const override { return {}; }
    QFNModelRef modelForID(const QString&) const override { return nullptr; }
    QUrl modelURLForID(const QString&) const override { return {}; }
    QUrl audioURLForID(const QString&) const override { return {}; }
};

// What the editor answers and what the canvas told it.
struct Editor : QVECanvasViewDataSource, QVECanvasViewDelegate, QVEOutletDataSource, QVEEditorChildViewDelegate {
    QFNModelRef root;
    QList<const QFNModel*> hidden;
    int willBegin = 0, didFinish = 0;
    QStringList renames;
    std::function<void()> onWillBegin;
    struct Edit {
        QString key;
        QVariant value;
        foundation::ObjectRef item;
        bool undoRegistration;
    };
    QList<Edit> edits;
    std::shared_ptr<foundation::UndoManager> undo;

    bool canvasViewShouldRenderModel(QVECanvasViewBase*, const QFNModelRef& model) override {
        return !hidden.contains(model.get());
    }
    void canvasViewWillBeginUpdate(QVECanvasViewBase*) override {
        ++willBegin;
        if (onWillBegin) onWillBegin();
    }
    void canvasViewDidFinishUpdate(QVECanvasViewBase*) override { ++didFinish; }
    void canvasViewWillBeginAnimations(QVECanvasViewBase*, double) override {}
    void canvasViewDidFinishAnimations(QVECanvasViewBase*) override {}
    void canvasViewDidRenameSceneToName(QVECanvasViewBase*, const QString& name) override { renames << name; }
    void requestRootModelWithCompletion(const std::function<void(const QFNModelRef&)>& completion) override {
        if (completion) completion(root);
    }
    // Applies the value as the editor would.
    void editorChildViewUpdatedValue(QVEEditorChildView*, const QVariant& value, const QString& key,
                                     const foundation::ObjectRef& item) override {
        edits.append({key, value, item, !undo || undo->isUndoRegistrationEnabled()});
        if (item) item->setValueForKey(value, key);
    }
    void editorChildViewDidSelect(QVEEditorChildView*, const QVEItemList&, bool) override {}
    void editorChildViewDidFocus(QVEEditorChildView*, const QVEItemList&, bool) override {}
};

inline QFNSceneLayerModelRef picture(const QString& name, QPointF location = {}) {
    auto layer = std::make_shared<QFNSceneLayerModel>();
    layer->setName(name);
    layer->setLinkedType(QFNLinkedTypeImage);
    layer->setLinkedName(name);
    layer->setScaledLocation(location);
    return layer;
}

class CanvasTest : public testsupport::ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        QFNDesktopLibrary::install();
        QFNRegisterRuntimeClasses();
        QFNGraphicsCardUtility::setModelSourceForTesting([] { return QStringList(); });
        QFNGraphicsCardUtility::resetForTesting();
        QVECanvasView::enableReloadSceneRegistration();
        canvas = std::make_unique<QVECanvasView>();
        canvas->resize(1200, 830);
        // Shown, so sizes take effect at once (a hidden widget hears of its resize later).
        canvas->show();
        canvas->setCanvasDataSource(&editor);
        canvas->setCanvasDelegate(&editor);
        canvas->setOutletDataSource(&editor);
        canvas->setEditorChildViewDelegate(&editor);
        canvas->nodeFactory()->setAssetSource(pictures);
    }
    void TearDown() override {
        canvas.reset();
        QFNGraphicsCardUtility::setModelSourceForTesting(nullptr);
        QFNGraphicsCardUtility::resetForTesting();
        ManualClockTest::TearDown();
    }
    // A scene of the layers (the first is drawn on top), set as the edited model.
    QFNSceneModelRef sceneOf(const QList<QFNSceneLayerModelRef>& layers) {
        auto scene = std::make_shared<QFNSceneModel>();
        for (const auto& layer : layers) QFNModelEditing::addModel(scene, layer);
        editor.root = scene;
        return scene;
    }
    // A full draw asked for and settled.
    void drawNow() {
        canvas->redrawScene();
        advance(QVECanvasView::SettleDelay + 0.01);
    }

    std::shared_ptr<Pictures> pictures = std::make_shared<Pictures>();
    Editor editor;
    std::unique_ptr<QVECanvasView> canvas;
};

} // namespace canvastest
