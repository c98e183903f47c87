#pragma once

// A music asset's tile on the music page: its name, a play/pause control and a delete
// button. Presses go to the target with the tile; the page plays and deletes.

#include <platform/appkit/targetaction.h>
#include <library/model/QFNElementMetaData.h>
#include <editor/overview/QVEOverviewCollectionView.h>
#include <editor/widgets/grids/QVECollectionViewItem.h>

class QLabel;
class QToolButton;

class QVEMusicCollectionViewItem : public QVECollectionViewItem, public QVEOverviewClickable {
    Q_OBJECT
public:
    using QVECollectionViewItem::QVECollectionViewItem;

    appkit::TargetAction& playAction() { return playAction_; }
    appkit::TargetAction& deleteAction() { return deleteAction_; }
    QFNElementMetaDataRef musicInfo() const { return musicInfo_; }
    // Shows the display name (empty for none).
    void setMusicInfo(const QFNElementMetaDataRef& info);
    bool isPlaying() const { return playing_; }
    void setIsPlaying(bool on);
    QToolButton* playButton();
    QToolButton* deleteButton();
    QString title();

    void playPressed() { playAction_.send(this); }
    void deletePressed() { deleteAction_.send(this); }
    void mouseDown(int) override {}

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    appkit::TargetAction playAction_, deleteAction_;
    QFNElementMetaDataRef musicInfo_;
    bool playing_ = false;
    QLabel* title_ = nullptr;
    QToolButton* play_ = nullptr;
    QToolButton* delete_ = nullptr;
};
