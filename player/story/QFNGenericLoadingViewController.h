#pragma once

#include <platform/ui/imageview.h>
#include <platform/ui/label.h>
#include <player/overlay/QFNGlintView.h>
#include <player/story/QFNLoadingViewController.h>

#include <memory>

class QFNGenericLoadingViewController : public QFNLoadingViewController {
    Q_OBJECT
public:
    Q_INVOKABLE QFNGenericLoadingViewController();
    // The shared instance, made once.
    static std::shared_ptr<QFNGenericLoadingViewController> mainInstance();

    // The theme's current image and colours, at every appearance.
    void viewWillAppear(bool animated) override;
    // The picture and label centred again on the resized page.
    bool updateForScreen() override;

    std::shared_ptr<ui::ImageView> sprite() const { return sprite_.lock(); }
    std::shared_ptr<ui::Label> label() const { return label_.lock(); }
    std::shared_ptr<QFNGlintView> labelContainer() const { return labelContainer_.lock(); }

private:
    void viewDidLoad();
    QPointF pageMiddle() const;
    // The sprite on the page's middle, the label under it (centred alone without a picture).
    void placeContent();
    // The views belong to the page's view, not to the load: they survive unload.
    std::weak_ptr<ui::ImageView> sprite_;
    std::weak_ptr<ui::Label> label_;
    std::weak_ptr<QFNGlintView> labelContainer_;
};
