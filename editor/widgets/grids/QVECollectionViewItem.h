#pragma once

// A grid tile that outlines itself with a border in the theme's selection colour when
// highlighted. Subclasses define the actions they send to the target.

#include <platform/appkit/collectionview.h>

#include <QPointer>

class QVECollectionViewItem : public appkit::CollectionViewItem {
    Q_OBJECT
public:
    explicit QVECollectionViewItem(QObject* parent = nullptr);
    ~QVECollectionViewItem() override;

    // Made with a zero frame; placed (0, 22, 172, 130 in the item view, y up) when the
    // view loads.
    QWidget* selectionBorder() const { return selectionBorder_; }
    double borderWidth() const;
    QColor borderColor() const;
    // Border width 2 when on, 0 when off; the colour stays.
    void setHighlight(bool on);

    QObject* target() const { return target_; }
    void setTarget(QObject* target) { target_ = target; }

protected:
    void viewDidLoad() override;

private:
    QPointer<QWidget> selectionBorder_;
    QPointer<QObject> target_;
};
