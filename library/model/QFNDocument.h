#pragma once

// A model document: a keyed archive (".aro" for scenes and linked objects) whose
// root object is the document's model. Opening reads it on a global queue and
// hands the model over on the main queue.

#include <platform/foundation/error.h>
#include <platform/foundation/object.h>
#include <library/model/QFNAssetSource.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNSceneModel.h>

#include <QUrl>

#include <functional>
#include <memory>

// Why a model document cannot be read, beside the archive's own errors; the editor's
// documents report the same conditions with the same codes.
extern const QString QFNDocumentErrorDomain; // "QFNDocument"
enum QFNDocumentErrorCode : qint64 {
    QFNDocumentErrorMissing = 1, // no document file at the path
    QFNDocumentErrorNoModel = 2,
    QFNDocumentErrorHoldsItself = 3, // a layer inside itself
    QFNDocumentErrorTooLarge = 4,    // past MaxLayers or MaxArchiveBytes
};

class QFNDocument : public foundation::Object {
    Q_OBJECT
public:
    using CompletionHandler = std::function<void(bool success)>;

    // What one document may hold: at most MaxLayers layers below its root model (nested
    // ones included, a layer met twice counted twice), in an archive of at most
    // MaxArchiveBytes. Far beyond any story's page, they refuse a document that would
    // take the editor minutes and gigabytes to show, before it is built.
    static constexpr qsizetype MaxLayers = 10000;
    static constexpr qint64 MaxArchiveBytes = qint64(64) << 20;
    // Called by every model as it is decoded: false (and the decode failed) once a
    // document read here holds more models than its bound.
    static bool countDecodedModel(foundation::KeyedUnarchiver& coder);

    Q_INVOKABLE QFNDocument() = default;
    explicit QFNDocument(const QUrl& fileURL) : fileURL_(fileURL) {}
    static std::shared_ptr<QFNDocument> documentWithFileURL(const QUrl& fileURL);

    // With a model already, reports success on a later main-queue turn without
    // reading. Otherwise reads the file on a global queue; on the main queue the
    // root object becomes the model and the handler hears whether there was one.
    // Must be called on a document held by a shared pointer.
    void openWithCompletionHandler(CompletionHandler handler);

    // Why the last open found no model (no error after a successful one).
    foundation::Error lastError() const { return lastError_; }

    QString fileTypeExtension() const;

    QFNModelRef model() const { return model_; }
    void setModel(const QFNModelRef& model) { model_ = model; }
    // Held weakly: the source belongs to whoever set it.
    std::shared_ptr<QFNAssetSource> assetSource() const { return assetSource_.lock(); }
    void setAssetSource(const std::shared_ptr<QFNAssetSource>& source) { assetSource_ = source; }
    QUrl fileURL() const { return fileURL_; }
    void setFileURL(const QUrl& url) { fileURL_ = url; }

    // Reads a model document on the calling thread: the root model, or null with
    // the reason in *error.
    static QFNModelRef readModelFromFile(const QString& path, foundation::Error* error = nullptr);
    // The same from an archive's bytes already read from `path` (named in messages).
    static QFNModelRef readModelFromData(const QByteArray& data, const QString& path,
                                         foundation::Error* error = nullptr);

private:
    QFNModelRef model_;
    std::weak_ptr<QFNAssetSource> assetSource_;
    QUrl fileURL_;
    foundation::Error lastError_;
};

// A scene's document; its model is a scene. Using it registers the names older
// versions stored scene classes under.
class QFNSceneDocument : public QFNDocument {
    Q_OBJECT
public:
    Q_INVOKABLE QFNSceneDocument();
    explicit QFNSceneDocument(const QUrl& fileURL);
    static std::shared_ptr<QFNSceneDocument> documentWithFileURL(const QUrl& fileURL);

    // The model when it is a scene (a linked object's document holds a layer).
    QFNSceneModelRef sceneModel() const { return std::dynamic_pointer_cast<QFNSceneModel>(model()); }

    // Archived names of older versions -> current class names, as registered.
    static QList<QPair<QString, QString>> legacyClassNames();
    static void registerLegacyClassNames();
};

// Whether a model holds itself among its submodels, directly or deeper (only a
// damaged or hostile document does). Walking such a tree never ends, so readers
// refuse it; with `breakCycles` every model met lets go of its submodels, so the
// refused tree is freed.
bool QFNModelTreeHoldsItself(const QFNModel& model, bool breakCycles = false);

// Whether a read failed because its archive holds an object inside itself (refused by
// the archive reader, so no cycle was ever made), or the model read holds itself
// among its submodels (then freed); either way the error to give, with its path.
bool QFNDocumentHoldsItself(const foundation::Error& readError, const QFNModelRef& model, const QString& path,
                            foundation::Error* error);

using QFNDocumentRef = std::shared_ptr<QFNDocument>;
using QFNSceneDocumentRef = std::shared_ptr<QFNSceneDocument>;

FOUNDATION_DECLARE_OBJECT_TYPE(QFNDocument)
FOUNDATION_DECLARE_OBJECT_TYPE(QFNSceneDocument)
