#pragma once

// What an edit of a model's key invalidates, by the model's class: the keys that make
// thumbnails stale, that rebuild the cached node, that reset running animations, that
// the canvas can apply in place, that change rotation physics; the layer's property
// groups that the Layers list copies and pastes; and the editor's private pasteboard.

#include <library/model/QFNModel.h>

#include <QHash>
#include <QSet>
#include <QStringList>

namespace appkit {
class Pasteboard;
}

extern const QString QVESceneLayerPositionPropertiesPasteboardType;
extern const QString QVESceneLayerRotationPropertiesPasteboardType;
extern const QString QVESceneLayerParallaxPropertiesPasteboardType;
extern const QString QVESceneLayerAnimationPropertiesPasteboardType;
extern const QString QVEPrivatePasteboardName; // "QVEPboard"

class QVEModelKeySets {
public:
    QVEModelKeySets() = delete;

    static QStringList cacheInvalidatingKeys(const QFNModel* model);
    static QStringList previewInvalidatingKeys(const QFNModel* model);
    static QStringList requiresAnimationResetKeys(const QFNModel* model);
    static QSet<QString> softResetKeys(const QFNModel* model);
    // Layers only (empty for other models).
    static QSet<QString> rotationInvalidatingKeys(const QFNModel* model);
    static QSet<QString> ambientAnimationKeys(const QFNModel* model);
    // Pasteboard type -> the keys its group copies, in order; empty for models without groups.
    static QHash<QString, QStringList> copyPastablePasteboardTypePropertyKeys(const QFNModel* model);

    // Membership tests of the sets above, by hash: what every edit asks.
    static bool invalidatesCache(const QFNModel* model, const QString& key);
    static bool invalidatesPreview(const QFNModel* model, const QString& key);
    static bool resetsAnimations(const QFNModel* model, const QString& key);

    // Whether ancestor is on the model's parent chain (a model is not its own descendant).
    static bool isModelDescendantOfModel(const QFNModel* model, const QFNModel* ancestor);

    // The application's private pasteboard "QVEPboard", the same on every call.
    static appkit::Pasteboard& vistamoPasteboard();
};
