/*
 * Lays items out in a scrolling grid and keeps track of the selected ones. The layout computes
 * frames in content coordinates from its own settings, the view's width and its item counts; the
 * view then places the items' widgets in its viewport, shifted up by the scroll offset. reloadData
 * rebuilds the items from the data source and ends in layoutItems, which resizing, scrolling and
 * replacing the layout also run. The layout refers back to its view through a raw pointer that the
 * view sets and clears, and without a view it has no sections.
 */
#include <platform/appkit/collectionview.h>
#include <platform/appkit/geometry.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace appkit {

namespace {
// What an item shows when its class does not override loadView.
class PlainView : public View<QWidget> {
public:
    using View::View;
};
} // namespace

CollectionViewFlowLayout::CollectionViewFlowLayout() = default;
CollectionViewFlowLayout::~CollectionViewFlowLayout() = default;

// Nothing is cached: each layout query runs this again, so a changed setting or item count shows
// in the next answer, at a cost that grows with the total number of items.
std::vector<CollectionViewFlowLayout::Section> CollectionViewFlowLayout::computeSections() const {
    std::vector<Section> sections;
    if (!view_) return sections;
    const double width = view_->viewport()->width();
    const double w = itemSize_.width(), h = itemSize_.height();
    const double available = width - inset_.left - inset_.right;
    // n items need n * w + (n - 1) * interitem_, so one spacing is added on both sides of the
    // division. With 320 available, items 50 wide and a spacing of 10, 330 / 60 gives 5 per line,
    // and the 70 left over makes the spacing 17.5. A view narrower than one item still gets one
    // per line.
    const int perLine = std::max(1, int(std::floor((available + interitem_) / std::max(1e-9, w + interitem_))));
    // Leftover width goes between the items of a line.
    const double spacing = perLine > 1 ? std::max(interitem_, (available - perLine * w) / (perLine - 1)) : 0;
    double y = 0;
    for (int s = 0; s < view_->numberOfSections(); ++s) {
        Section section;
        section.spacing = spacing;
        if (headerSize_.height() > 0) {
            section.header = QRectF(0, y, width, headerSize_.height());
            y += headerSize_.height();
        }
        y += inset_.top;
        const int count = view_->numberOfItems(s);
        for (int i = 0; i < count; ++i)
            section.items.emplace_back(inset_.left + (i % perLine) * (w + spacing), y + (i / perLine) * (h + line_), w,
                                       h);
        // Rounds up: 11 items at 5 per line make 3 lines, and an empty section makes none.
        const int lines = (count + perLine - 1) / perLine;
        // Three lines have two spacings between them; the clamp stops an empty section from
        // subtracting one.
        y += lines * h + std::max(0, lines - 1) * line_ + inset_.bottom;
        sections.push_back(std::move(section));
    }
    return sections;
}

QSizeF CollectionViewFlowLayout::collectionViewContentSize() const {
    if (!view_) return {0, 0};
    double height = 0;
    for (const Section& s : computeSections()) {
        if (s.header) height = std::max(height, s.header->bottom());
        if (!s.items.empty()) height = std::max(height, s.items.back().bottom());
    }
    return {double(view_->viewport()->width()), height + inset_.bottom};
}

LayoutAttributesRef CollectionViewFlowLayout::itemAttributes(const IndexPath& path, const QRectF& frame) {
    auto a = std::make_shared<CollectionViewLayoutAttributes>();
    a->indexPath = path;
    a->frame = frame;
    return a;
}

LayoutAttributesList CollectionViewFlowLayout::layoutAttributesForElementsInRect(const QRectF& rect) const {
    LayoutAttributesList out;
    const std::vector<Section> sections = computeSections();
    for (int s = 0; s < int(sections.size()); ++s) {
        const Section& section = sections[std::size_t(s)];
        if (section.header && section.header->intersects(rect)) {
            // The header's path also reads as item 0 of its section, so callers must tell the two
            // apart by category, as layoutItems does.
            auto header = itemAttributes({s, 0}, *section.header);
            header->category = ElementCategory::SupplementaryView;
            header->elementKind = CollectionElementKindSectionHeader;
            out.push_back(header);
        }
        for (int i = 0; i < int(section.items.size()); ++i)
            if (section.items[std::size_t(i)].intersects(rect))
                out.push_back(itemAttributes({s, i}, section.items[std::size_t(i)]));
    }
    return out;
}

LayoutAttributesRef CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(const IndexPath& path) const {
    const std::vector<Section> sections = computeSections();
    if (path.section < 0 || path.section >= int(sections.size())) return nullptr;
    const auto& items = sections[std::size_t(path.section)].items;
    if (path.item < 0 || path.item >= int(items.size())) return nullptr;
    return itemAttributes(path, items[std::size_t(path.item)]);
}

// The strip is as wide as the minimum spacing (at least 1) and centred in the real space before
// the item: with a spacing of 17.5 and a minimum of 10, an item starting at 67.5 has its strip
// from 53.75 to 63.75. An item index equal to the count means the gap after the last item. An
// empty section has no frame to measure from and gives null.
LayoutAttributesRef CollectionViewFlowLayout::gapAttributes(const IndexPath& path, const Section& section) const {
    const int count = int(section.items.size());
    if (path.item < 0 || path.item > count || count == 0) return nullptr;
    const bool atEnd = path.item == count;
    const QRectF& item = section.items[std::size_t(atEnd ? count - 1 : path.item)];
    const double gapWidth = std::max(1.0, interitem_);
    const double centre = atEnd ? item.right() + section.spacing / 2 : item.left() - section.spacing / 2;
    auto a = itemAttributes(path, QRectF(centre - gapWidth / 2, item.top(), gapWidth, item.height()));
    a->category = ElementCategory::InterItemGap;
    return a;
}

LayoutAttributesRef
CollectionViewFlowLayout::layoutAttributesForInterItemGapBeforeIndexPath(const IndexPath& path) const {
    const std::vector<Section> sections = computeSections();
    if (path.section < 0 || path.section >= int(sections.size())) return nullptr;
    return gapAttributes(path, sections[std::size_t(path.section)]);
}

// The first pass covers every section before any gap is considered, so a direct hit on an item
// wins.
LayoutAttributesRef CollectionViewFlowLayout::layoutAttributesForDropTargetAtPoint(const QPointF& point) const {
    const std::vector<Section> sections = computeSections();
    for (int s = 0; s < int(sections.size()); ++s) {
        const auto& items = sections[std::size_t(s)].items;
        for (int i = 0; i < int(items.size()); ++i)
            if (items[std::size_t(i)].contains(point)) return itemAttributes({s, i}, items[std::size_t(i)]);
    }
    for (int s = 0; s < int(sections.size()); ++s) {
        const auto& items = sections[std::size_t(s)].items;
        for (int i = 0; i < int(items.size()); ++i) {
            const QRectF& item = items[std::size_t(i)];
            if (point.y() < item.top() || point.y() >= item.bottom()) continue;
            // Exact comparison works because the tops of one line come from the same expression
            // with the same line number.
            const bool lastOnLine = i + 1 == int(items.size()) || items[std::size_t(i + 1)].top() != item.top();
            // Items of a line run left to right, so the first one starting beyond the point is the
            // one the gap precedes.
            if (point.x() < item.left()) return gapAttributes({s, i}, sections[std::size_t(s)]);
            if (lastOnLine && point.x() >= item.right()) return gapAttributes({s, i + 1}, sections[std::size_t(s)]);
        }
    }
    return nullptr;
}

CollectionViewItem::CollectionViewItem(QObject* parent) : QObject(parent) {}

// A view already destroyed along with its parent widget reads as null through the QPointer, and
// the delete does nothing.
CollectionViewItem::~CollectionViewItem() { delete view_; }

QWidget* CollectionViewItem::view() {
    if (!view_) {
        // Stored before viewDidLoad runs, so an override that calls view() gets this widget
        // instead of loading another. If the widget is destroyed elsewhere, the pointer turns null
        // and the next call loads a new one.
        view_ = loadView();
        viewDidLoad();
    }
    return view_;
}

QWidget* CollectionViewItem::loadView() { return new PlainView; }

CollectionViewDataSource::~CollectionViewDataSource() = default;

CollectionView::CollectionView(QWidget* parent) : View(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled by wheel and keys like an overlay scroller: a bar that came and went would
    // change the width the grid is laid out in.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
}

CollectionView::~CollectionView() {
    // The layout is shared and may outlive the view; its later queries then find no view and
    // return nothing.
    if (layout_) layout_->view_ = nullptr;
}

// Detaching comes before attaching, so setting the same layout again leaves it attached. A null
// layout leaves the item views where they are.
void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout) {
    if (layout_) layout_->view_ = nullptr;
    layout_ = std::move(layout);
    if (layout_) layout_->view_ = this;
    layoutItems();
}

// A section out of range counts as empty, which is how itemAtIndexPath rejects it.
int CollectionView::numberOfItems(int section) const {
    return section >= 0 && section < numberOfSections() ? int(items_[std::size_t(section)].size()) : 0;
}

CollectionViewItem* CollectionView::itemAtIndexPath(const IndexPath& path) const {
    if (path.item < 0 || path.item >= numberOfItems(path.section)) return nullptr;
    return items_[std::size_t(path.section)][std::size_t(path.item)].get();
}

// Paths without an item are dropped, so the stored selection can be smaller than the one passed
// in. An item in both the old and new selection is told false, then true.
void CollectionView::setSelectionIndexPaths(const QSet<IndexPath>& paths) {
    for (const IndexPath& p : selection_)
        if (auto* item = itemAtIndexPath(p)) item->setSelected(false);
    selection_.clear();
    for (const IndexPath& p : paths) {
        if (auto* item = itemAtIndexPath(p)) {
            item->setSelected(true);
            selection_.insert(p);
        }
    }
}

// Clearing the items deletes their views as well, and the selection goes without any setSelected
// call. With no data source the view ends up empty.
void CollectionView::reloadData() {
    items_.clear();
    selection_.clear();
    auto* source = dataSource_.get();
    const int sections = source ? std::max(0, source->numberOfSections(this)) : 0;
    items_.resize(std::size_t(sections));
    for (int s = 0; s < sections; ++s) {
        const int count = std::max(0, source->numberOfItems(this, s));
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<CollectionViewItem> item(source->itemForIndexPath(this, {s, i}));
            // Each path must have an item, since mousePressEvent uses the result of
            // itemAtIndexPath unchecked.
            if (!item) item = std::make_unique<CollectionViewItem>();
            // The unique_ptr is the owner; a QObject parent left in place would delete the item
            // too.
            item->setParent(nullptr);
            items_[std::size_t(s)].push_back(std::move(item));
        }
    }
    layoutItems();
}

void CollectionView::layoutItems() {
    if (!layout_) return;
    const QSizeF content = layout_->collectionViewContentSize();
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.height())) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    // Read after setRange, which clamps the value when the content shrinks and can re-enter this
    // method through scrollContentsBy.
    const int offset = verticalScrollBar()->value();
    // Asks for the whole content, so views outside the visible part are loaded and placed too.
    for (const LayoutAttributesRef& a : layout_->layoutAttributesForElementsInRect(QRectF(QPointF(0, 0), content))) {
        if (a->category != ElementCategory::Item || !a->indexPath) continue;
        CollectionViewItem* item = itemAtIndexPath(*a->indexPath);
        if (!item) continue;
        QWidget* view = item->view();
        // Worked out before setParent changes the parent it tests. A view already on show is only
        // moved, so viewWillAppear does not run on each scroll step.
        const bool appearing = view->parentWidget() != viewport() || view->isHidden();
        if (view->parentWidget() != viewport()) view->setParent(viewport());
        // Rounds outwards to whole pixels: a frame from 67.5 to 117.5 covers 67 to 118.
        setQtGeometry(view, a->frame.translated(0, -offset).toAlignedRect());
        if (appearing) {
            item->viewWillAppear();
            view->show();
        }
    }
}

void CollectionView::keyDown(const QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0 || selection_.size() != 1) return;
    const IndexPath at = *selection_.begin();
    // Stops at the ends: in a section of 5, Right on item 4 clamps 5 back to 4. A selected path
    // has an item, so the upper bound is at least 0.
    const IndexPath next{at.section, std::clamp(at.item + step, 0, numberOfItems(at.section) - 1)};
    setSelectionIndexPaths({next});
}

void CollectionView::keyPressEvent(QKeyEvent* event) { keyDown(event); }

void CollectionView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint() + QPoint(0, verticalScrollBar()->value());
    for (int s = 0; s < numberOfSections(); ++s)
        for (int i = 0; i < numberOfItems(s); ++i) {
            QWidget* view = itemAtIndexPath({s, i})->view();
            // Widget geometry is relative to the viewport, so it gets the same scroll shift as the
            // point.
            if (view->geometry().translated(0, verticalScrollBar()->value()).contains(pos)) {
                setSelectionIndexPaths({{s, i}});
                return;
            }
        }
    setSelectionIndexPaths({});
}

void CollectionView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    // The width decides how many items fit on a line, so every frame may change.
    layoutItems();
}

// The deltas are ignored: positions come from the scroll bar's absolute value, so repeated
// scrolling adds up no error.
void CollectionView::scrollContentsBy(int, int) { layoutItems(); }

} // namespace appkit
