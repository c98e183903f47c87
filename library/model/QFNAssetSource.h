#pragma once

// Where an asset identifier read from a document becomes a file location, a
// texture or a loaded model. Identifiers come from archives, so a source answers
// nothing for one that is not a plain file name.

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
};

// A name usable as one file name: not empty, no separator, no "." or "..", no
// control character.
bool QFNIsPlainAssetName(const QString& name);

// The runtime knows how textures are made (from the application's image of a
// name, from an image file); it installs that here so sources in this library
// can answer textures.
struct QFNTextureMakers {
    std::shared_ptr<QFNTexture> (*named)(const QString& name) = nullptr;
    std::shared_ptr<QFNTexture> (*fromFile)(const QString& path) = nullptr;
};
void QFNSetTextureMakers(const QFNTextureMakers& makers);
QFNTextureMakers QFNInstalledTextureMakers();
