#pragma once

// The scene picker's tile for one scene: its thumbnail in colour once visited, in
// black and white before, between themed state images that cross-fade with the
// tile's state.

#include <platform/graphics/image.h>
#include <platform/ui/control.h>

#include <functional>
#include <memory>

class QFNContentConfiguration;

class QFNSceneSelectScene : public ui::Button {
public:
    QFNSceneSelectScene(const QString& thumbName, const std::shared_ptr<QFNContentConfiguration>& configuration);
    QFNSceneSelectScene() : QFNSceneSelectScene(QString(), nullptr) {}
    explicit QFNSceneSelectScene(const QRectF&) : QFNSceneSelectScene() {}

    // The tile size of this device's idiom, fixed on first use.
    static QSizeF tileSize();
    // Where the app's images come from (default: the main bundle's).
    using ImageProvider = std::function<graphics::Image(const QString& name)>;
    static void setImageProvider(ImageProvider provider);

    QString thumbName() const { return thumbName_; }
    void setThumbName(const QString& name) { thumbName_ = name; }
    std::shared_ptr<QFNContentConfiguration> contentConfiguration() const { return configuration_.lock(); }
    void setContentConfiguration(const std::shared_ptr<QFNContentConfiguration>& c) { configuration_ = c; }
    bool visited() const { return visited_; }
    void setVisited(bool visited);

    void setHighlighted(bool h) override;
    void setSelected(bool s) override;

    const std::shared_ptr<ui::ImageView>& underneathNormalView() const { return underNormal_; }
    const std::shared_ptr<ui::ImageView>& underneathHighlightedView() const { return underHighlighted_; }
    const std::shared_ptr<ui::ImageView>& underneathSelectedView() const { return underSelected_; }
    const std::shared_ptr<ui::ImageView>& overlayNormalView() const { return overNormal_; }
    const std::shared_ptr<ui::ImageView>& overlayHighlightedView() const { return overHighlighted_; }
    const std::shared_ptr<ui::ImageView>& overlaySelectedView() const { return overSelected_; }

private:
    void updateStateImages(bool animated);
    QString thumbName_;
    std::weak_ptr<QFNContentConfiguration> configuration_;
    bool visited_ = false;
    std::shared_ptr<ui::ImageView> underNormal_, underHighlighted_, underSelected_;
    std::shared_ptr<ui::ImageView> overNormal_, overHighlighted_, overSelected_;
};
