#pragma once

// The player's asset source: every asset lives in the folder "Assets" of the
// app bundle (or of the bundle it is given), named by its identifier and a file
// extension.

#include <platform/foundation/object.h>
#include <library/model/QFNAssetSource.h>

#include <QStringList>

class QFNMobileAssetManager : public foundation::Object, public QFNAssetSource {
    Q_OBJECT
public:
    Q_INVOKABLE QFNMobileAssetManager() = default;
    // Over a bundle of its own instead of the main bundle.
    explicit QFNMobileAssetManager(foundation::BundleRef bundle) : bundle_(std::move(bundle)) {}

    // Made from the application's image of that name, else from the asset's image
    // file (Assets/<name>.png or .jpg); device and scale play no part.
    std::shared_ptr<QFNTexture> textureWithImageNamed(const QString& name, quint64 deviceSpecification,
                                                      double scale) const override;
    bool answersTexturesOnAnyThread() const override { return true; }
    // Assets/<id>.png, else Assets/<id>.jpg; device variants are the node factory's choice.
    QUrl imageURLForID(const QString& identifier, quint64 deviceSpecification, double scale) const override;
    // Assets/<id>.mp4, .mov, .mpeg, in that order.
    QUrl videoURLForID(const QString& identifier) const override;
    // The root of Assets/<id>.aro when it is a model, read with the model's classes only.
    QFNModelRef modelForID(const QString& identifier) const override;
    QUrl modelURLForID(const QString& identifier) const override;
    QUrl audioURLForID(const QString& identifier) const override;
    // Its bundle: the main bundle unless given one.
    foundation::BundleRef resourceBundle() const override;

    static const QString assetsFolder; // "Assets"
    QString describeUnreadableAsset(const QString& identifier, const QStringList& extensions) const override;

private:
    // The first existing Assets/<id>.<ext> in the order given; empty for none or a
    // name that is not plain (reported).
    QUrl firstAsset(const QString& identifier, const QStringList& extensions) const;

    foundation::BundleRef bundle_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNMobileAssetManager)
