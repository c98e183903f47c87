/*
 * Reads a model document, holds it to limits on bytes, layers and cycles, and delivers its root
 * model. Opening runs readModelFromFile on a global queue; that passes the bytes to
 * readModelFromData, which decodes them and lets modelFromRoot make the final checks. Models under
 * decode report to countDecodedModel, which finds the current read's counter through a
 * thread-local pointer. The background work touches no document fields: the result is stored on
 * the main queue, just before the handler runs.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/dispatch.h>
#include <platform/foundation/files.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/registry.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNModelClasses.h>

#include <QFileInfo>
#include <QSet>

const QString QFNDocumentErrorDomain = QStringLiteral("QFNDocument");

std::shared_ptr<QFNDocument> QFNDocument::documentWithFileURL(const QUrl& fileURL) {
    return std::make_shared<QFNDocument>(fileURL);
}

QString QFNDocument::fileTypeExtension() const { return QFileInfo(fileURL_.path()).suffix(); }

namespace {

// Depth-first search: `path` holds the models from the root down to here, `done` those fully
// searched without finding a cycle. If A holds B and C, and both hold D, then D is searched under
// B and skipped under C, giving false. If D held A, A would still be on the path, giving true.
bool holdsItself(const QFNModel& model, QSet<const QFNModel*>& path, QSet<const QFNModel*>& done) {
    if (path.contains(&model)) return true;
    if (done.contains(&model)) return false;
    path.insert(&model);
    for (const QFNModelRef& submodel : model.submodels())
        if (submodel && holdsItself(*submodel, path, done)) return true;
    // Leaving the path on the way back is what separates sharing from a cycle; otherwise a layer
    // held by two siblings would be reported as holding itself.
    path.remove(&model);
    done.insert(&model);
    return false;
}

} // namespace

bool QFNModelTreeHoldsItself(const QFNModel& model, bool breakCycles) {
    QSet<const QFNModel*> path, done;
    const bool cyclic = holdsItself(model, path, done);
    if (cyclic && breakCycles) {
        // Every model reachable, each once, then all let go.
        QList<QFNModelRef> reachable;
        // The root starts out as seen, so a link back to it does not put it in the list; its own
        // submodels are cleared separately at the end.
        QSet<const QFNModel*> seen{&model};
        for (const QFNModelRef& submodel : model.submodels())
            if (submodel && !seen.contains(submodel.get())) {
                seen.insert(submodel.get());
                reachable.append(submodel);
            }
        // The list grows while it is walked, so the loop goes by index and reads the size again on
        // each pass; iterators would not survive the appends.
        for (qsizetype i = 0; i < reachable.size(); ++i)
            for (const QFNModelRef& submodel : reachable.at(i)->submodels())
                if (submodel && !seen.contains(submodel.get())) {
                    seen.insert(submodel.get());
                    reachable.append(submodel);
                }
        // Clearing waits until everything is collected, since cutting a link earlier would hide
        // the models behind it. Without the cut, the shared pointers in a cycle would keep each
        // other alive forever.
        for (const QFNModelRef& member : reachable) member->setSubmodels({});
        // Despite the const parameter, a cyclic model is emptied in place, so the caller is left
        // with a root that has no submodels.
        const_cast<QFNModel&>(model).setSubmodels({});
    }
    return cyclic;
}

bool QFNDocumentHoldsItself(const foundation::Error& readError, const QFNModelRef& model, const QString& path,
                            foundation::Error* error) {
    const bool refused = readError.domain() == foundation::ArchiveErrorDomain &&
                         readError.code() == foundation::KeyedUnarchiver::ObjectCycle;
    // The tree is walked only when the archive reader has not already refused a cycle. When
    // neither check finds one, *error is left as it was.
    if (!refused && !(model && QFNModelTreeHoldsItself(*model, true))) return false;
    if (error)
        *error = foundation::Error(QFNDocumentErrorDomain, QFNDocumentErrorHoldsItself,
                                   path.isEmpty()
                                       ? QStringLiteral("the document holds a layer inside itself")
                                       : QStringLiteral("the document \"%1\" holds a layer inside itself").arg(path));
    return true;
}

namespace {

// Models decoded on this thread by the document read under way, if one is.
thread_local qsizetype* tModelsDecoded = nullptr;

foundation::Error tooManyLayers(const QString& path) {
    return foundation::Error(QFNDocumentErrorDomain, QFNDocumentErrorTooLarge,
                             QStringLiteral("the document \"%1\" holds more than %2 layers, more than the editor and "
                                            "the player open")
                                 .arg(path)
                                 .arg(QFNDocument::MaxLayers));
}

// Whether the tree below model holds more than MaxLayers layers, each place a layer
// is met counting (a layer shared by many groups is walked as often).
bool holdsTooManyLayers(const QFNModel& model) {
    // The root is not counted. Two groups sharing one layer give 4: the two groups, and the layer
    // once under each.
    qsizetype count = 0;
    QList<const QFNModel*> pending{&model};
    while (!pending.isEmpty()) {
        const QFNModel* next = pending.takeLast();
        for (const QFNModelRef& submodel : next->submodels()) {
            if (!submodel) continue;
            // Stopping at the first layer past the limit matters because sharing multiplies: a
            // chain of 14 models, each holding the next one twice, has 2 + 4 + ... + 8192 = 16382
            // places to visit.
            if (++count > QFNDocument::MaxLayers) return true;
            pending.append(submodel.get());
        }
    }
    return false;
}

// Counts the models decoded while it lives on this thread (nested reads count alike).
struct DecodeCount {
    qsizetype models = 0;
    // Taken before the constructor body runs. Null means this is the outermost read, which
    // installs its counter and later removes it; a nested read finds the outer counter, leaves it
    // in place and adds to it.
    qsizetype* outer = tModelsDecoded;
    DecodeCount() {
        if (!outer) tModelsDecoded = &models;
    }
    ~DecodeCount() {
        // The counter lives on the stack, so the pointer must not outlast it.
        if (!outer) tModelsDecoded = nullptr;
    }
};

QFNModelRef modelFromRoot(const QVariant& root, const QString& path, foundation::Error& readError) {
    QFNModelRef model = foundation::unboxObjectAs<QFNModel>(root);
    if (readError.code() == QFNDocumentErrorTooLarge && readError.domain() == QFNDocumentErrorDomain)
        readError = tooManyLayers(path); // told by the decode, which knew no path
    // The cycle check has to precede the layer count: a cyclic tree would climb to the limit there
    // and be reported as too large, with its links still uncut. readError serves as both input and
    // output, which works because it is read before it is written.
    if (QFNDocumentHoldsItself(readError, model, path, &readError)) model.reset();
    // The decode counted each model once; this counts places, so it catches a small archive whose
    // shared layers unfold into too many.
    if (model && holdsTooManyLayers(*model)) {
        model.reset();
        readError = tooManyLayers(path);
    }
    // Gives a null result a reason when decoding itself reported none.
    if (!model && !readError)
        readError = foundation::Error(QFNDocumentErrorDomain, QFNDocumentErrorNoModel,
                                      QStringLiteral("the document \"%1\" holds no model").arg(path));
    return model;
}

} // namespace

QFNModelRef QFNDocument::readModelFromFile(const QString& path, foundation::Error* error) {
    foundation::Error readError;
    QFNModelRef model;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        readError = foundation::Error(QFNDocumentErrorDomain, QFNDocumentErrorMissing,
                                      QStringLiteral("no document at \"%1\"").arg(path));
    } else {
        const foundation::FileContents file = foundation::readRegularFile(path, MaxArchiveBytes);
        // readModelFromData fills in *error itself, on success as well.
        if (file) return readModelFromData(file.bytes, path, error);
        readError = foundation::Error(QFNDocumentErrorDomain,
                                      file.failure == foundation::FileContents::TooLarge ? QFNDocumentErrorTooLarge
                                                                                         : QFNDocumentErrorMissing,
                                      QStringLiteral("the document \"%1\" cannot be read: %2").arg(path, file.reason));
    }
    if (error) *error = readError;
    return model;
}

QFNModelRef QFNDocument::readModelFromData(const QByteArray& data, const QString& path, foundation::Error* error) {
    foundation::Error readError;
    QFNModelRef model;
    // Checked here too, since callers may bring bytes that did not come through readModelFromFile.
    // The shift turns the limit of 67108864 bytes back into 64 for the message.
    if (data.size() > MaxArchiveBytes) {
        readError = foundation::Error(
            QFNDocumentErrorDomain, QFNDocumentErrorTooLarge,
            QStringLiteral("the document \"%1\" is larger than %2 MB").arg(path).arg(MaxArchiveBytes >> 20));
    } else {
        // Has to be alive during the unarchive call below, or the models decoded there would go
        // uncounted.
        DecodeCount count;
        model = modelFromRoot(
            foundation::KeyedUnarchiver::unarchivedObjectOfClasses(QFNModelArchiveClasses(), data, &readError), path,
            readError);
    }
    if (error) *error = readError;
    return model;
}

// Outside a document read the pointer is null and no limit applies. Inside one, 10001 models pass
// and the next fails the decode; its error has no path, so modelFromRoot replaces it with one that
// does.
bool QFNDocument::countDecodedModel(foundation::KeyedUnarchiver& coder) {
    // The root and its layers.
    if (!tModelsDecoded || ++*tModelsDecoded <= MaxLayers + 1) return true;
    coder.failWithError(tooManyLayers(QString()));
    return false;
}

void QFNDocument::openWithCompletionHandler(CompletionHandler handler) {
    // The queued work holds this reference, keeping the document alive until the handler has been
    // called.
    auto self = std::static_pointer_cast<QFNDocument>(ref());
    if (model_) {
        foundation::dispatchAsyncMain([handler] {
            if (handler) handler(true);
        });
        return;
    }
    // The URL is read here, on the calling thread, so the background work uses a copy. A URL that
    // is not a local file gives an empty path, which ends as a "missing" error.
    const QString path = fileURL_.isLocalFile() ? fileURL_.toLocalFile() : QString();
    foundation::DispatchQueue::global().async([self, path, handler] {
        foundation::Error error;
        const QFNModelRef model = readModelFromFile(path, &error);
        foundation::dispatchAsyncMain([self, model, error, handler] {
            // Set before the handler runs, so the handler can ask lastError() for the reason. A
            // failed read leaves model_ unchanged.
            self->lastError_ = error;
            if (model) self->model_ = model;
            if (handler) handler(bool(model));
        });
    });
}

QFNSceneDocument::QFNSceneDocument() { registerLegacyClassNames(); }

QFNSceneDocument::QFNSceneDocument(const QUrl& fileURL) : QFNDocument(fileURL) { registerLegacyClassNames(); }

std::shared_ptr<QFNSceneDocument> QFNSceneDocument::documentWithFileURL(const QUrl& fileURL) {
    return std::make_shared<QFNSceneDocument>(fileURL);
}

QList<QPair<QString, QString>> QFNSceneDocument::legacyClassNames() {
    const QString scene = QStringLiteral("QFNSceneModel");
    const QString layer = QStringLiteral("QFNSceneLayerModel");
    // Mobile and desktop names lead to the same class, so archives of both kinds load as one scene
    // type.
    return {
        {QStringLiteral("QuillonMobileScene"), scene},
        {QStringLiteral("QFNMobileSceneModel"), scene},
        {QStringLiteral("QuillonDesktopScene"), scene},
        {QStringLiteral("QFNDesktopSceneModel"), scene},
        {QStringLiteral("QuillonMobileSceneLayer"), layer},
        {QStringLiteral("QFNMobileSceneLayerModel"), layer},
        {QStringLiteral("QuillonDesktopSceneLayer"), layer},
        {QStringLiteral("QFNDesktopSceneLayerModel"), layer},
        {QStringLiteral("QuillonAnimationGroup"), QStringLiteral("QFNActionGroup")},
        {QStringLiteral("QFNAnimationGroup"), QStringLiteral("QFNActionGroup")},
        {QStringLiteral("QuillonAnimation"), QStringLiteral("QFNAnimation")},
        {QStringLiteral("QuillonAnimationPositionKeyframe"), QStringLiteral("QFNAnimationPositionKeyframe")},
        {QStringLiteral("QuillonAnimationAlphaKeyframe"), QStringLiteral("QFNAnimationAlphaKeyframe")},
        {QStringLiteral("QuillonAnimationTransformKeyframe"), QStringLiteral("QFNAnimationTransformKeyframe")},
    };
}

// The library registers the names at start already; documents made before that still see them.
void QFNSceneDocument::registerLegacyClassNames() { QFNRegisterModelClasses(); }
