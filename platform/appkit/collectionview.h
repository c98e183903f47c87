#pragma once

// A grid of items: a collection view asks its data source for items (view controllers
// with a view each) and places their views where its flow layout's attributes say,
// in content coordinates that are flipped (y down from the top) and scroll vertically.
//
// The flow layout lays each section out as a header band, then lines of items: as many
// items of itemSize as fit across the width less the section's insets with at least
// the minimum spacing between them, the leftover width spread evenly between the items
// of a line. It also answers where a drop at a point lands (an item or the gap before
// one) and the frame of the gap indicator before an item.

#include <platform/appkit/view.h>
#include <platform/appkit/weak.h>

#include <QAbstractScrollArea>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>

#include <compare>
#include <memory>
#include <optional>
#include <vector>

namespace appkit {

struct IndexPath {
    int section = 0;
    int item = 0;
    auto operator<=>(const IndexPath&) const = default;
};
inline size_t qHash(const IndexPath& p, size_t seed = 0) { return ::qHash(qint64(p.section) << 32 | p.item, seed); }

struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
};

enum class ElementCategory { Item, SupplementaryView, DecorationView, InterItemGap };

inline const QString CollectionElementKindSectionHeader = QStringLiteral("UICollectionElementKindSectionHeader");

struct CollectionViewLayoutAttributes {
    // None for an element that stands for no item (a decoration, say).
    std::optional<IndexPath> indexPath;
    ElementCategory category = ElementCategory::Item;
    QString elementKind;
    QRectF frame;
};
using LayoutAttributesRef = std::shared_ptr<CollectionViewLayoutAttributes>;
using LayoutAttributesList = std::vector<LayoutAttributesRef>;

class CollectionView;

class CollectionViewFlowLayout {
public:
    CollectionViewFlowLayout();
    virtual ~CollectionViewFlowLayout();

    QSizeF itemSize() const { return itemSize_; }
    void setItemSize(const QSizeF& size) { itemSize_ = size; }
    double minimumInteritemSpacing() const { return interitem_; }
    void setMinimumInteritemSpacing(double s) { interitem_ = s; }
    double minimumLineSpacing() const { return line_; }
    void setMinimumLineSpacing(double s) { line_ = s; }
    EdgeInsets sectionInset() const { return inset_; }
    void setSectionInset(const EdgeInsets& inset) { inset_ = inset; }
    // A header band of this height above each section; none when 0.
    QSizeF headerReferenceSize() const { return headerSize_; }
    void setHeaderReferenceSize(const QSizeF& size) { headerSize_ = size; }

    CollectionView* collectionView() const { return view_; }
    // The width of the view, the height of every section.
    QSizeF collectionViewContentSize() const;

    // New attributes objects on every call.
    virtual LayoutAttributesList layoutAttributesForElementsInRect(const QRectF& rect) const;
    virtual LayoutAttributesRef layoutAttributesForItemAtIndexPath(const IndexPath& path) const;
    // Nothing for a path past the end of its section (the end itself has a gap).
    virtual LayoutAttributesRef layoutAttributesForInterItemGapBeforeIndexPath(const IndexPath& path) const;
    // The item under the point, else the gap on its line the point is nearest before;
    // nothing away from every line.
    virtual LayoutAttributesRef layoutAttributesForDropTargetAtPoint(const QPointF& point) const;

private:
    friend class CollectionView;
    struct Section {
        std::optional<QRectF> header;
        std::vector<QRectF> items;
        double spacing = 0; // between the items of a line
    };
    std::vector<Section> computeSections() const;
    static LayoutAttributesRef itemAttributes(const IndexPath& path, const QRectF& frame);
    LayoutAttributesRef gapAttributes(const IndexPath& path, const Section& section) const;

    CollectionView* view_ = nullptr;
    QSizeF itemSize_{50, 50};
    double interitem_ = 10;
    double line_ = 10;
    EdgeInsets inset_;
    QSizeF headerSize_{0, 0};
};

// An item: its view is made (loadView) and set up (viewDidLoad) at first use.
class CollectionViewItem : public QObject {
    Q_OBJECT
public:
    explicit CollectionViewItem(QObject* parent = nullptr);
    ~CollectionViewItem() override;

    QWidget* view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // An image view of the item's view, when it has one.
    QWidget* imageView() const { return imageView_; }
    void setImageView(QWidget* view) { imageView_ = view; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool on) { selected_ = on; }

    virtual void viewWillAppear() {}

protected:
    // A plain unflipped view by default.
    virtual QWidget* loadView();
    virtual void viewDidLoad() {}

private:
    QPointer<QWidget> view_;
    QPointer<QWidget> imageView_;
    bool selected_ = false;
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource();
    virtual int numberOfSections(CollectionView*) { return 1; }
    virtual int numberOfItems(CollectionView* view, int section) = 0;
    // The view takes the item.
    virtual CollectionViewItem* itemForIndexPath(CollectionView* view, const IndexPath& path) = 0;
};

class CollectionView : public View<QAbstractScrollArea> {
    Q_OBJECT
public:
    explicit CollectionView(QWidget* parent = nullptr);
    ~CollectionView() override;

    // Held by the view; a layout serves one view at a time.
    CollectionViewFlowLayout* collectionViewLayout() const { return layout_.get(); }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);
    void setDataSource(Weak<CollectionViewDataSource> source) { dataSource_ = source; }

    int numberOfSections() const { return int(items_.size()); }
    int numberOfItems(int section) const;
    CollectionViewItem* itemAtIndexPath(const IndexPath& path) const;

    QSet<IndexPath> selectionIndexPaths() const { return selection_; }
    void setSelectionIndexPaths(const QSet<IndexPath>& paths);

    void reloadData();
    // Places the item views again (after a layout setting changed).
    void layoutItems();

    bool isFlipped() const override { return true; }

protected:
    // Left and right arrows move a single selection within its section.
    virtual void keyDown(const QKeyEvent* event);
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    std::vector<std::vector<std::unique_ptr<CollectionViewItem>>> items_;
    QSet<IndexPath> selection_;
    std::shared_ptr<CollectionViewFlowLayout> layout_;
    Weak<CollectionViewDataSource> dataSource_;
};

} // namespace appkit
