#pragma once

// A scene's tile on the navigation page: the scene over a strip with its back and next
// arrow switches. A press goes to the target with the tile; the page reads the switch.

#include <editor/overview/QVESceneCollectionViewItem.h>

class QCheckBox;

class QVESceneNavigationCollectionViewItem : public QVESceneCollectionViewItem {
    Q_OBJECT
public:
    using QVESceneCollectionViewItem::QVESceneCollectionViewItem;

    QCheckBox* nextButton();
    QCheckBox* backButton();
    appkit::TargetAction& nextButtonAction() { return nextButtonAction_; }
    appkit::TargetAction& backButtonAction() { return backButtonAction_; }

protected:
    QWidget* loadView() override;
    int tileHeight() const override { return 198; }

private:
    appkit::TargetAction nextButtonAction_, backButtonAction_;
    QCheckBox* next_ = nullptr;
    QCheckBox* back_ = nullptr;
};
