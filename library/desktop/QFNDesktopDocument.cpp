/*
 * Reads a model from archive bytes or a file and writes it back as an archive. Both readers only
 * unarchive, limited to the classes of QFNModelArchiveClasses, and pass the result with its error
 * to takeModel, which checks, upgrades and adopts it. Failures go to the optional error argument,
 * which success clears.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/uti.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNModelClasses.h>
#include <library/desktop/QFNDesktopDocument.h>
#include <library/desktop/QFNModelEditing.h>

#include <QHash>

bool QFNDesktopDocument::readFromData(const QByteArray& data, const QString&, foundation::Error* error) {
    foundation::Error readError;
    const QVariant root =
        foundation::KeyedUnarchiver::unarchivedObjectOfClasses(QFNModelArchiveClasses(), data, &readError);
    return takeModel(root, readError, error);
}

bool QFNDesktopDocument::readFromFile(const QString& path, const QString&, foundation::Error* error) {
    foundation::Error readError;
    // The file reader refuses pipes, devices and files too large to be an archive.
    const QVariant root =
        foundation::KeyedUnarchiver::unarchivedObjectOfClassesFromFile(QFNModelArchiveClasses(), path, &readError);
    return takeModel(root, readError, error);
}

bool QFNDesktopDocument::takeModel(const QVariant& root, foundation::Error readError, foundation::Error* error) {
    QFNModelRef candidate = foundation::unboxObjectAs<QFNModel>(root);
    // This check comes before updateModel, so the upgrade is not handed a tree that holds itself.
    if (QFNDocumentHoldsItself(readError, candidate, QString(), &readError)) candidate.reset();
    if (candidate && candidate->documentVersion() < 2.0) candidate = QFNModelEditing::updateModel(candidate);
    // A null result from updateModel ends here as well. A reason already in readError is kept; the
    // general one only fills a gap.
    if (!candidate) {
        if (!readError)
            readError = foundation::Error(QFNDocumentErrorDomain, QFNDocumentErrorNoModel,
                                          QStringLiteral("the document holds no model"));
        if (error) *error = readError;
        return false;
    }
    model_ = candidate;
    if (error) *error = {};
    return true;
}

QByteArray QFNDesktopDocument::dataOfType(const QString&, foundation::Error* error) const {
    QByteArray data;
    foundation::Error writeError;
    if (model_)
        data = foundation::KeyedArchiver::archivedDataWithRootObject(foundation::boxObject(model_), &writeError);
    // Without a model data stays empty, so one test covers no model, an empty archive and a
    // reported failure.
    if (data.isEmpty() || writeError) {
        if (error) *error = foundation::Error(QFNCocoaErrorDomain, QFNFileWriteUnknownError, writeError.message());
        return {};
    }
    if (error) *error = {};
    return data;
}

QString QFNDesktopDocument::fileNameExtensionForType(const QString& typeName) {
    static const QHash<QString, QString> fixed{{foundation::uti::Jpeg, QStringLiteral("jpg")}};
    const QString preferred = foundation::UniformTypes::preferredExtension(typeName);
    const QString mine = fixed.value(typeName);
    // The fixed extension counts only if the type system maps it back to a type conforming to
    // typeName; types outside the table give a null string and fall through.
    if (!mine.isNull() &&
        foundation::UniformTypes::conformsTo(foundation::UniformTypes::typeForExtension(mine), typeName))
        return mine;
    return preferred;
}
