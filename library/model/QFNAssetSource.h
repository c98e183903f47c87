#pragma once

// Where an asset identifier read from a document becomes a file location, a
// texture or a loaded model. Identifiers come from archives, so a source answers
// nothing for one that is not a plain file name.

#include <platform/foundation/bundle.h>
#include <library/model/QFNModel.h>

#include <QString>
#include <QUrl>

#include <memory>

class QFNTexture;

class QFNAssetSource {
public:
    virtual ~QFNAssetSource() = default;
    // The names ("Sepcification" included) are those callers already use.
    virtual std::shared_ptr<QFNTexture> textureWithImageNamed(const QString& name, quint64 deviceSpecification,
                                                              double scale) const = 0;
    // Whether textureWithImageNamed may be called from several threads at once, so a
    // page's pictures can be decoded side by side.
    virtual bool answersTexturesOnAnyThread() const { return false; }
    virtual QUrl imageURLForID(const QString& identifier, quint64 deviceSpecification, double scale) const = 0;
    virtual QUrl videoURLForID(const QString& identifier) const = 0;
    // Reads on the caller's thread.
    virtual QFNModelRef modelForID(const QString& identifier) const = 0;
    virtual QUrl modelURLForID(const QString& identifier) const = 0;
    virtual QUrl audioURLForID(const QString& identifier) const = 0;

    // Where the story's named resources outside its assets live (the application's
    // images, pose documents); none unless the source has such a place.
    virtual foundation::BundleRef resourceBundle() const { return nullptr; }
    // A character's pose document "<name>.vbm" in the resource bundle.
    virtual QUrl poseDocumentURLForName(const QString& name) const;
    // The open document that problems with these assets belong to (see
    // foundation::Problems); empty for the process itself, as in the player.
    virtual QString problemDocument() const { return {}; }
    // What the asset <identifier>.<one of extensions> is when it is there but is no file
    // ("a pipe (/path)"), for messages; empty otherwise.
    virtual QString describeUnreadableAsset(const QString& identifier, const QStringList& extensions) const {
        Q_UNUSED(identifier);
        Q_UNUSED(extensions);
        return {};
    }
};

// Tells a problem with a source's assets once per subject for the source's document.
void QFNReportAssetProblem(const QFNAssetSource* source, const QString& subject, const QString& text);

// A name usable as one file name: not empty, no separator, no "." or "..", no
// control character.
bool QFNIsPlainAssetName(const QString& name);

// The runtime knows how textures are made (from the application's image of a
// name, from an image file); it installs that here so sources in this library
// can answer textures.
struct QFNTextureMakers {
    std::shared_ptr<QFNTexture> (*named)(const QString& name, const foundation::Bundle& bundle) = nullptr;
    std::shared_ptr<QFNTexture> (*fromFile)(const QString& path) = nullptr;
};
void QFNSetTextureMakers(const QFNTextureMakers& makers);
QFNTextureMakers QFNInstalledTextureMakers();
