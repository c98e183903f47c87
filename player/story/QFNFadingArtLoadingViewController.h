#pragma once

#include <platform/ui/imageview.h>
#include <player/story/QFNLoadingViewController.h>

#include <QColor>
#include <QString>

#include <memory>

class QFNFadingArtLoadingViewController : public QFNLoadingViewController {
    Q_OBJECT
public:
    // No art, no narration.
    Q_INVOKABLE QFNFadingArtLoadingViewController();
    // Holding time 2.0 and the warm default background.
    explicit QFNFadingArtLoadingViewController(const QString& artName, const QString& narrationName = QString());
    static std::shared_ptr<QFNFadingArtLoadingViewController> withArtName(const QString& artName,
                                                                          const QString& narrationName = QString());

    // Art and narration names from the configuration keys; holding time 0 and the
    // page's own background.
    void initWithParameters(const QVariantMap& parameters) override;
    // Builds the artwork and its mask anew; a narration sets the holding time to
    // its length + 0.5 s.
    void viewWillAppear(bool animated) override;
    // The artwork centred and covering the resized screen again.
    bool updateForScreen() override;
    // Plays the narration.
    void viewDidAppear(bool animated) override;
    void unload() override;

    void _fillDeviceScreenWithBackground();
    void _configureMaskTile(const std::shared_ptr<ui::ImageView>& tile, const QPointF& point, double delay,
                            double finalOpacity, double rotation, double finalScale);

    QString artName() const { return artName_; }
    void setArtName(const QString& name) { artName_ = name; }
    QString narrationName() const { return narrationName_; }
    void setNarrationName(const QString& name) { narrationName_ = name; }
    // The artwork view of the current appearance, or null.
    std::shared_ptr<ui::ImageView> background() const { return background_.lock(); }

    // FCE4C0.
    static QColor defaultBackgroundColor();
    // The bundle's "caf" file of the narration, or empty when the name is no plain name.
    QString narrationPath() const;

private:
    QString artName_;
    QString narrationName_;
    std::weak_ptr<ui::ImageView> background_;
};
