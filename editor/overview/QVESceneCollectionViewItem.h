#pragma once

// The tile of one scene on the overview's pages (and the scene map's new-scene tile): a
// thumbnail over a title. Clicks, the menu's "Duplicate" and the end of an in-place rename
// go to the target as actions with the tile; the page decides what they mean.

#include <platform/appkit/targetaction.h>
#include <library/model/QFNSceneModel.h>
#include <editor/overview/QVEOverviewCollectionView.h>
#include <editor/widgets/grids/QVECollectionViewItem.h>

#include <QImage>

class QVEDoubleClickEditTextField;
class QMenu;

class QVESceneCollectionViewItem : public QVECollectionViewItem, public QVEOverviewClickable {
    Q_OBJECT
public:
    explicit QVESceneCollectionViewItem(QObject* parent = nullptr);
    ~QVESceneCollectionViewItem() override;

    appkit::TargetAction& singleAction() { return singleAction_; }
    appkit::TargetAction& doubleAction() { return doubleAction_; }
    // Set: the menu item "Duplicate" is on and sends it.
    appkit::TargetAction& duplicateAction() { return duplicateAction_; }
    // Set: the menu item "Rename" is on; sent when a rename ends.
    appkit::TargetAction& textDidFinishEditingAction() { return textDidFinishEditingAction_; }

    QFNSceneModelRef sceneModel() const { return sceneModel_.lock(); }
    void setSceneModel(const QFNSceneModelRef& scene) { sceneModel_ = scene; }

    QVEDoubleClickEditTextField* textField();
    QString title();
    void setTitle(const QString& title);
    // A null image shows the empty-image colour; `left` puts the picture at the left edge.
    void setImage(const QImage& image, bool left = false);
    QImage image() const { return image_; }

    void mouseDown(int clickCount) override;
    void rightMouseDown(const QPoint& globalPoint) override;
    // The tile's menu with "Duplicate" and "Rename", enabled as the actions say.
    QMenu* makeMenu(QWidget* parent);
    void duplicatePressed();
    void renamePressed();
    // The title's end of editing.
    void textDidFinishEditing(QObject* sender);

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    // The tile's height; subclasses add their strips below the 152 points of the scene.
    virtual int tileHeight() const { return 152; }

private:
    appkit::TargetAction singleAction_, doubleAction_, duplicateAction_, textDidFinishEditingAction_;
    std::weak_ptr<QFNSceneModel> sceneModel_;
    QImage image_;
    bool imageLeft_ = false;
    QVEDoubleClickEditTextField* title_ = nullptr;
};
