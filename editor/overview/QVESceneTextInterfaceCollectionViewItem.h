#pragma once

// A scene's tile on the reading-interface page: the scene over a strip with its own
// reading-interface switch. A press goes to the target with the tile.

#include <editor/overview/QVESceneCollectionViewItem.h>

class QCheckBox;

class QVESceneTextInterfaceCollectionViewItem : public QVESceneCollectionViewItem {
    Q_OBJECT
public:
    using QVESceneCollectionViewItem::QVESceneCollectionViewItem;

    QCheckBox* textInterfaceButton();
    appkit::TargetAction& textInterfaceAction() { return textInterfaceAction_; }
    void textInterfaceButtonPressed() { textInterfaceAction_.send(this); }

protected:
    QWidget* loadView() override;
    int tileHeight() const override { return 174; }

private:
    void showReading(bool on);

    appkit::TargetAction textInterfaceAction_;
    QCheckBox* button_ = nullptr;
};
