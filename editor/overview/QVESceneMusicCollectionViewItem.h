#pragma once

// A scene's tile on the music page: the scene with a label naming its music, whose
// delete button takes the music off the scene.

#include <library/model/QFNElementMetaData.h>
#include <editor/overview/QVESceneCollectionViewItem.h>

class QLabel;
class QToolButton;

class QVESceneMusicCollectionViewItem : public QVESceneCollectionViewItem {
    Q_OBJECT
public:
    using QVESceneCollectionViewItem::QVESceneCollectionViewItem;

    appkit::TargetAction& deleteAction() { return deleteAction_; }
    QFNElementMetaDataRef musicInfo() const { return musicInfo_; }
    // None hides the label.
    void setMusicInfo(const QFNElementMetaDataRef& info);
    QWidget* musicTitleLabel();
    QString musicTitle();
    void deleteButtonPressed() { deleteAction_.send(this); }

protected:
    QWidget* loadView() override;

private:
    appkit::TargetAction deleteAction_;
    QFNElementMetaDataRef musicInfo_;
    QWidget* label_ = nullptr;
    QLabel* name_ = nullptr;
};
