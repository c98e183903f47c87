#pragma once

// A collection view whose Delete key sends an action to a target (the grid's owner
// deletes the selected items); every other key goes on to the collection view.

#include <platform/appkit/collectionview.h>
#include <platform/appkit/targetaction.h>

class QVECollectionView : public appkit::CollectionView {
    Q_OBJECT
public:
    explicit QVECollectionView(QWidget* parent = nullptr);

    // Sent with the collection view; nothing once the target is gone.
    appkit::TargetAction& deleteAction() { return deleteAction_; }

protected:
    void keyDown(const QKeyEvent* event) override;

private:
    appkit::TargetAction deleteAction_;
};
