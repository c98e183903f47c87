/*
 * Shows a tree of items as flat rows and keeps widgets only for the rows in view. The model loads
 * nodes on demand, rebuildRows flattens the expanded ones into rows_, and tile() matches the
 * visible rows with row views and cells, reusing those that scrolled out. rows_ points into the
 * model's nodes, so a model reset must be followed by rebuildRows before a row is read. Scrolling,
 * resizing, expanding and reloading all lead to tile(), and paintEvent paints the rows that allow
 * it with one painter. Mouse and drop handling find their row through rowAtPoint.
 */
#include <platform/foundation/archiver.h>
#include <platform/appkit/painter.h>
#include <platform/appkit/pasteboard.h>
#include <editor/widgets/lists/QVEListView.h>
#include <editor/widgets/lists/QVETableCellView.h>
#include <editor/widgets/lists/QVETableRowView.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <utility>

const QString QVETableViewModelOrderedDataSetKey = QStringLiteral("com.quillon.QVETableViewModelOrderedDataSetKey");
const QString QVETableViewRowIndexes = QStringLiteral("com.quillon.QVETableViewRowIndexes");

QStringList QVEListDraggedTypes() {
    return {appkit::PasteboardTypeFileURL, QVETableViewModelOrderedDataSetKey, QVETableViewRowIndexes};
}

namespace {
const char* const kIdentifierProperty = "qveViewIdentifier";
const QString kTextCell = QStringLiteral("QVEListTextCell");

// The cell of a row whose owner gives no view: its object value as one line of text.
class TextCell : public appkit::View<QWidget> {
public:
    using View::View;
    QString text;
    bool isFlipped() const override { return true; }

protected:
    void paintEvent(QPaintEvent*) override {
        appkit::Painter p(this);
        p.drawText(text, QVEStyle::mediumFont(), QVEStyle::brightestColorText(), p.bounds().adjusted(8, 0, -4, 0),
                   int(Qt::AlignLeft | Qt::AlignVCenter));
    }
};
const QString kOriginMime = QStringLiteral("application/x-quillon-drag-origin");

// Random per process, so another program (or another run of this one) cannot claim it.
const QByteArray& processMark() {
    // Made once and shared by all lists of the process, so a drag from one list to another still
    // counts as local.
    static const QByteArray mark = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    return mark;
}
} // namespace

namespace detail {

// One item of the tree. index is its place among its siblings, while row is its place in the
// flattened list, given by rebuildRows and -1 until then. The root stands for no item and has
// level -1, which puts top-level items at level 0.
struct ListNode {
    QVariant item;
    ListNode* parent = nullptr;
    int index = 0;
    int level = -1;
    int row = -1;
    bool expandable = false;
    bool expanded = false;
    bool loaded = false;
    std::vector<std::unique_ptr<ListNode>> children;
};

// Adapts the list's own item callbacks to Qt's model interface. Each index carries a raw ListNode
// pointer, valid until the next reset; the nodes are held by unique_ptr, so a growing children
// vector does not move them.
class ListModel : public QAbstractItemModel {
public:
    explicit ListModel(QVEListView* view) : view_(view), root_(std::make_unique<ListNode>()) {}

    ListNode* root() const { return root_.get(); }
    ListNode* node(const QModelIndex& i) const {
        return i.isValid() ? static_cast<ListNode*>(i.internalPointer()) : root_.get();
    }
    QModelIndex indexOf(const ListNode* n, int column = 0) const {
        if (!n || n == root_.get()) return {};
        return createIndex(n->index, column, const_cast<ListNode*>(n));
    }
    void load(ListNode* n) const {
        if (n->loaded) return;
        // Set before the list is asked for children, so a nested call for the same node returns at
        // once instead of loading it twice.
        n->loaded = true;
        // Only the root and expandable items are asked for children; other nodes stay childless. A
        // negative count is taken as 0.
        if (n != root_.get() && !n->expandable) return;
        const int count = std::max(0, view_->numberOfChildren(n->item));
        n->children.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            auto c = std::make_unique<ListNode>();
            c->item = view_->child(i, n->item);
            c->parent = n;
            c->index = i;
            c->level = n->level + 1;
            c->expandable = view_->isItemExpandable(c->item);
            n->children.push_back(std::move(c));
        }
    }
    void reset() {
        beginResetModel();
        // Frees all the old nodes, so pointers kept in rows_ dangle until rebuildRows runs.
        root_ = std::make_unique<ListNode>();
        endResetModel();
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        ListNode* p = node(parent);
        load(p);
        if (row < 0 || row >= int(p->children.size()) || column < 0 || column >= columnCount({})) return {};
        return createIndex(row, column, p->children[std::size_t(row)].get());
    }
    QModelIndex parent(const QModelIndex& child) const override {
        if (!child.isValid()) return {};
        return indexOf(node(child)->parent);
    }
    int rowCount(const QModelIndex& parent) const override {
        if (parent.column() > 0) return 0;
        ListNode* p = node(parent);
        load(p);
        return int(p->children.size());
    }
    bool hasChildren(const QModelIndex& parent) const override {
        if (parent.column() > 0) return false;
        ListNode* p = node(parent);
        // Answers from the expandable flag, without loading, so closed items need not have their
        // children fetched. The root has no such flag and is counted instead.
        return p == root_.get() ? rowCount(parent) > 0 : p->expandable;
    }
    int columnCount(const QModelIndex&) const override { return std::max<int>(1, int(view_->columnIds_.size())); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::SizeHintRole) return QSize(-1, int(view_->rowHeight_));
        if (role == Qt::DisplayRole && index.column() == 0) return view_->objectValue(node(index)->item);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // The invalid index stands for the empty area below the rows, which can take drops too.
        if (!index.isValid()) return Qt::ItemIsDropEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction; }

private:
    QVEListView* view_;
    std::unique_ptr<ListNode> root_;
};

} // namespace detail

// The model only stores the list pointer here, and reads the list's members once setModel is
// called in the body, when they all exist.
QVEListView::QVEListView(QWidget* parent) : View(parent), model_(std::make_unique<detail::ListModel>(this)) {
    setModel(model_.get());
    header()->hide();
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    registerView(kTextCell, [] { return new TextCell; });
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    clear.setColor(QPalette::Window, Qt::transparent);
    setPalette(clear);
    // A reload clears and restores the selection itself, so the changes it causes are not passed
    // on; removeRowsAtIndexes reports once afterwards when it needs to.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!isReloading()) selectionDidChange();
    });
    auto opened = [this](bool open) {
        return [this, open](const QModelIndex& index) {
            // rebuildRows follows this flag rather than the tree view's own state, so it must be
            // set first.
            model_->node(index)->expanded = open;
            // The rows below move: every shown row takes its cell again.
            recycleAll();
            rebuildRows();
            tile();
        };
    };
    connect(this, &QTreeView::expanded, this, opened(true));
    connect(this, &QTreeView::collapsed, this, opened(false));
}

// Each cell's destroyed handler erases from identifiers_, which is already gone when the base
// destructor deletes the child widgets. Cutting those connections here keeps the handlers from
// running then.
QVEListView::~QVEListView() {
    // The row views hold cells the model's items refer to; let them go first.
    setModel(nullptr);
    // The views go after the list's members do.
    for (const Identified& made : std::as_const(identifiers_)) disconnect(made.destroyed);
}

int QVEListView::numberOfRows() const { return int(rows_.size()); }

QVariant QVEListView::itemAtRow(int row) const {
    return row >= 0 && row < numberOfRows() ? rows_[std::size_t(row)]->item : QVariant();
}

// Compares by value from the top, so the first of several equal items wins. An item inside a
// collapsed parent has no row and gives -1, which is why expandItem and collapseItem do nothing
// for it.
int QVEListView::rowForItem(const QVariant& item) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i]->item == item) return int(i);
    return -1;
}

int QVEListView::levelForRow(int row) const {
    return row >= 0 && row < numberOfRows() ? rows_[std::size_t(row)]->level : -1;
}

QVariantList QVEListView::ancestorsOfRow(int row) const {
    QVariantList out;
    if (row < 0 || row >= numberOfRows()) return out;
    // Walks upwards, so the nearest parent comes first; the root is left out because it holds no
    // item.
    for (const detail::ListNode* n = rows_[std::size_t(row)]->parent; n && n != model_->root(); n = n->parent)
        out << n->item;
    return out;
}

QModelIndex QVEListView::indexForRow(int row) const {
    return row >= 0 && row < numberOfRows() ? model_->indexOf(rows_[std::size_t(row)]) : QModelIndex();
}

int QVEListView::rowAtPoint(const QPoint& pos) const {
    if (pos.x() < 0 || pos.x() >= viewport()->width() || rowHeight_ <= 0) return -1;
    // With rows 20 high and the list scrolled by 30, y 15 becomes 45, which is row 2.
    const int y = pos.y() + verticalScrollBar()->value();
    // Checked before the division because truncation would turn -5 / 20 into row 0.
    if (y < 0) return -1;
    const int row = int(y / rowHeight_);
    return row < numberOfRows() ? row : -1;
}

QRect QVEListView::rectOfRow(int row) const {
    const int h = int(rowHeight_);
    return {0, row * h - verticalScrollBar()->value(), viewport()->width(), h};
}

bool QVEListView::isItemExpanded(const QVariant& item) const {
    const int row = rowForItem(item);
    return row >= 0 && rows_[std::size_t(row)]->expanded;
}

bool QVEListView::isRowExpanded(int row) const {
    return row >= 0 && row < numberOfRows() && rows_[std::size_t(row)]->expanded;
}

void QVEListView::expandItem(const QVariant& item) {
    const int row = rowForItem(item);
    if (row >= 0 && rows_[std::size_t(row)]->expandable) expand(indexForRow(row));
}

void QVEListView::collapseItem(const QVariant& item) {
    const int row = rowForItem(item);
    if (row >= 0) collapse(indexForRow(row));
}

QList<int> QVEListView::selectedRowIndexes() const {
    // Straight from the ranges: asking the model for its selected rows checks each row
    // against every range.
    QList<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        // A range that does not start at the first column does not stand for a whole row and is
        // skipped.
        if (range.left() != 0) continue;
        for (int r = range.top(); r <= range.bottom(); ++r) {
            // A range counts siblings, not shown rows. If the second of three siblings is expanded
            // with two children and the first is at row 4, the siblings sit at rows 4, 5 and 8.
            const int row = model_->node(model_->index(r, 0, range.parent()))->row;
            if (row >= 0) rows << row;
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Takes rows in any order, skips those out of range, and tolerates duplicates. The result replaces
// the selection unless extend is set.
void QVEListView::selectRowIndexes(const QList<int>& rows, bool extend) {
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    QItemSelection selection;
    // Runs of rows under one parent become one range each, so a long selection stays cheap.
    for (qsizetype i = 0; i < sorted.size();) {
        const int start = sorted[i];
        if (start < 0 || start >= numberOfRows()) {
            ++i;
            continue;
        }
        int end = start;
        // Neighbouring rows with the same parent are also neighbours in the model, so one range
        // can cover them. A change of parent ends the run, because a range lies under a single
        // parent.
        while (i + 1 < sorted.size() && sorted[i + 1] == end + 1 && end + 1 < numberOfRows() &&
               rows_[std::size_t(end + 1)]->parent == rows_[std::size_t(start)]->parent)
            end = sorted[++i];
        ++i;
        const detail::ListNode* last = rows_[std::size_t(end)];
        selection.select(indexForRow(start), model_->indexOf(last, model_->columnCount({}) - 1));
    }
    // Whole rows already: asking the selection model to widen the ranges to rows would
    // merge each into all the others.
    selectionModel()->select(selection, extend ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
}

void QVEListView::setRowHeight(double height) {
    // Kept at 1 or more because tile() divides by the height and paintEvent by its whole part.
    rowHeight_ = std::max(1.0, height);
    reset();
    rebuildRows();
    scheduleTile();
}

void QVEListView::setGridLines(bool on) {
    gridLines_ = on;
    recycleAll();
    scheduleTile();
}

void QVEListView::setUsesAlternatingRowBackgroundColors(bool on) {
    alternating_ = on;
    recycleAll();
    scheduleTile();
}

void QVEListView::setColumns(const QStringList& identifiers, const QList<double>& fixedWidths) {
    columnIds_ = identifiers;
    fixedWidths_ = fixedWidths;
    reloadData();
}

double QVEListView::columnWidth(int column) const {
    // Column 0 takes what the others leave, and its own entry in fixedWidths_ is not used. A
    // viewport of 300 with widths 0, 40 and 60 gives it 200; it never goes below 0.
    if (column > 0) return column < fixedWidths_.size() ? fixedWidths_[column] : 0;
    double rest = viewport()->width();
    for (qsizetype i = 1; i < fixedWidths_.size(); ++i) rest -= fixedWidths_[i];
    return std::max(0.0, rest);
}

void QVEListView::registerView(const QString& identifier, std::function<QWidget*()> factory) {
    factories_.insert(identifier, std::move(factory));
}

// Looks first for the cell the row being placed already held, then for another free one of this
// identifier, and only then calls the factory. An unregistered identifier gives null. A reused
// view still has its former content, so the caller must fill it again.
QWidget* QVEListView::makeViewWithIdentifier(const QString& identifier) {
    auto& free = freeViews_[identifier];
    // The row being placed takes back the cell it held when it can: the cell stays where
    // it is, in its row, and nothing is reparented or moved.
    if (const auto held = heldCells_.constFind(placing_); placing_ && held != heldCells_.constEnd() && *held) {
        const auto it = std::find(free.begin(), free.end(), *held);
        if (it != free.end()) {
            QWidget* view = *it;
            free.erase(it);
            return view;
        }
    }
    // Free entries are QPointers, and a view destroyed in the meantime leaves a null one, which is
    // dropped here.
    while (!free.empty()) {
        QPointer<QWidget> view = free.back();
        free.pop_back();
        if (view) return view;
    }
    const auto factory = factories_.constFind(identifier);
    if (factory == factories_.constEnd()) return nullptr;
    QWidget* view = (*factory)();
    if (view) {
        view->setProperty(kIdentifierProperty, identifier);
        // Kept here too: reading the property back costs a search of the view's class.
        identifiers_.insert(view, {identifier, connect(view, &QObject::destroyed, this,
                                                       [this](QObject* gone) { identifiers_.remove(gone); })});
        // Gives a view without a parent an owner until placeRow moves it into its row.
        if (!view->parent()) view->setParent(viewport());
    }
    return view;
}

QVETableRowView* QVEListView::rowViewAtRow(int row) const {
    const auto it = active_.find(row);
    return it == active_.end() ? nullptr : it->second;
}

QWidget* QVEListView::viewAtRow(int row) const {
    const auto it = cells_.find(row);
    return it == cells_.end() ? nullptr : it->second.data();
}

void QVEListView::registerForDraggedTypes(const QStringList& types) {
    draggedTypes_ = types;
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void QVEListView::reloadData() { reloadWith({}); }

// The order matters: the cells are recycled while the old rows exist, then the model is reset and
// rows_ rebuilt at once, so afterReset can work with the new rows. New nodes start collapsed, so
// earlier expansion is lost unless afterReset restores it. reloading_ is a counter, which lets
// reloads nest.
void QVEListView::reloadWith(const std::function<void()>& afterReset) {
    ++reloading_;
    recycleAll();
    model_->reset();
    rebuildRows();
    if (afterReset) afterReset();
    --reloading_;
    tile();
}

// Carries the selection over the removal: with rows 2 and 5 selected and 1 and 2 removed, 2 is
// dropped and 5 becomes 3. The items must already be gone from the owner's data, since the reload
// asks for it anew. Each index should be given once, because every entry below a row shifts it by
// one.
void QVEListView::removeRowsAtIndexes(const QList<int>& removed) {
    QList<int> gone = removed;
    std::sort(gone.begin(), gone.end());
    QList<int> kept;
    for (int row : selectedRowIndexes()) {
        if (std::binary_search(gone.begin(), gone.end(), row)) continue;
        kept << row - int(std::lower_bound(gone.begin(), gone.end(), row) - gone.begin());
    }
    const bool changed = kept.size() != selectedRowIndexes().size();
    reloadWith([&] { selectRowIndexes(kept, false); });
    // The reload kept quiet about the selection, so the loss of a selected row is reported here,
    // once.
    if (changed) selectionDidChange();
}

// Walks the tree depth first with a stack. Children are pushed last to first so that the first is
// taken next: an expanded A with a1 and a2, followed by B, gives A, a1, a2, B. Children of
// collapsed nodes are neither loaded nor listed.
void QVEListView::rebuildRows() {
    rows_.clear();
    std::vector<detail::ListNode*> stack;
    detail::ListNode* root = model_->root();
    model_->load(root);
    for (auto it = root->children.rbegin(); it != root->children.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        detail::ListNode* n = stack.back();
        stack.pop_back();
        n->row = int(rows_.size());
        rows_.push_back(n);
        if (n->expanded) {
            model_->load(n);
            for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(it->get());
        }
    }
}

// Several requests before the event loop runs again end in one pass. A direct tile() clears the
// flag, so the timer still waiting then does nothing.
void QVEListView::scheduleTile() {
    if (tilePending_) return;
    tilePending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (tilePending_) tile();
    });
}

// Brings the widgets in line with the scroll position in three steps: recycle rows that left the
// view, place rows that came in, and hide the row views nobody took. Rows that stay in view are
// only moved, not filled again, so changed content needs recycleAll or a reload first.
void QVEListView::tile() {
    tilePending_ = false;
    const int n = numberOfRows();
    const int offset = verticalScrollBar()->value();
    const int first = std::max(0, int(offset / rowHeight_));
    // The 1 taken off makes this the row of the last visible pixel: rows 20 high, offset 40 and
    // height 100 give 139 / 20, so rows 2 to 6. An empty list gives -1, and the loop below does
    // not run.
    const int last = std::min(n - 1, int((offset + std::max(0, viewport()->height() - 1)) / rowHeight_));
    // Rows that scroll out go straight to the rows that scroll in, still shown and still
    // holding their cells: hiding, reparenting and showing again is most of the cost.
    for (auto it = active_.begin(); it != active_.end();) {
        const int row = it->first;
        // Advanced before recycleRow erases the entry the iterator stood on.
        ++it;
        if (row < first || row > last) recycleRow(row);
    }
    const std::vector<QColor> stripes = alternating_ ? controlAlternatingRowBackgroundColors() : std::vector<QColor>();
    // What the rows painted by the list cover, repainted at once at the end.
    QRect dirty;
    for (int row = first; row <= last; ++row) {
        const auto it = active_.find(row);
        if (it != active_.end()) {
            const QRect at = rectOfRow(row);
            if (it->second->geometry() != at) {
                it->second->setGeometry(at);
                refreshRow(it->second, dirty);
            }
            QWidget* cell = viewAtRow(row);
            if (const QRect in = cellRect(row, QRect(QPoint(), at.size())); cell && cell->geometry() != in)
                cell->setGeometry(in);
            continue;
        }
        QVETableRowView* rowView = nullptr;
        if (!freeRowViews_.empty()) {
            // A row view already standing where the row goes (a scroll by whole rows)
            // takes it and moves nothing.
            const QRect at = rectOfRow(row);
            auto free = std::find_if(freeRowViews_.begin(), freeRowViews_.end(),
                                     [&](const QVETableRowView* v) { return v->geometry() == at; });
            // None stands in the right place, so the last one is taken, and placeRow moves it.
            if (free == freeRowViews_.end()) free = freeRowViews_.end() - 1;
            rowView = *free;
            freeRowViews_.erase(free);
        } else {
            rowView = new QVETableRowView(viewport());
        }
        placeRow(row, rowView, stripes, dirty);
    }
    // The unused row views stay in the pool, hidden, for a later pass. Their area is added to the
    // repaint first, since hiding them does not repaint it while their updates are off.
    for (QVETableRowView* unused : freeRowViews_)
        if (!unused->isHidden()) {
            refreshRow(unused, dirty);
            unused->hide();
        }
    if (!dirty.isEmpty()) viewport()->update(dirty);
}

void QVEListView::refreshRow(QVETableRowView* rowView, QRect& dirty) {
    // Moving or showing a row whose updates are off marks nothing for repainting.
    if (!rowView->updatesEnabled()) dirty |= rowView->geometry();
}

// Fills a row view for a row and puts its cell in. The row is entered in active_ first, so
// rowViewAtRow already finds it while the callbacks run; prepareRowView comes before the cell is
// made and didAddRowView after it is in place.
void QVEListView::placeRow(int row, QVETableRowView* rowView, const std::vector<QColor>& stripes, QRect& dirty) {
    active_[row] = rowView;
    rowView->setPlacing(true);
    rowView->setRow(row);
    rowView->setTargetForDropOperation(row == dropRow_);
    rowView->setGridColor(gridLines_ ? std::optional<QColor>(QVEStyle::gridLineColor()) : std::nullopt);
    if (!stripes.empty()) {
        // Stripes follow the row number, so with two colours row 5 takes the second, and a reused
        // row view cannot keep the colour of its former row.
        rowView->setBackgroundColor(stripes[std::size_t(row) % stripes.size()]);
    } else {
        rowView->setBackgroundColor(std::nullopt);
    }
    if (const QRect at = rectOfRow(row); rowView->geometry() != at) rowView->setGeometry(at);
    prepareRowView(rowView, row);
    // Tells makeViewWithIdentifier whose former cell to prefer; cleared again below so that calls
    // outside a placement do not match a row.
    placing_ = rowView;
    QWidget* cell = viewForItem(itemAtRow(row), row);
    if (!cell) {
        const QVariant value = objectValue(itemAtRow(row));
        // An invalid value leaves the row without a cell. The cast relies on the constructor
        // registering this identifier with a factory for TextCell.
        if (value.isValid() && (cell = makeViewWithIdentifier(kTextCell))) {
            static_cast<TextCell*>(cell)->text = value.toString();
            cell->update();
        }
    }
    placing_ = nullptr;
    // The cell the row view held before, unless it is the one going in or has moved on.
    QPointer<QWidget>& held = heldCells_[rowView];
    if (held && held != cell && held->parentWidget() == rowView) held->hide();
    held = cell;
    if (cell) {
        if (cell->parentWidget() != rowView) cell->setParent(rowView);
        if (const QRect at = cellRect(row, QRect(QPoint(), rowView->size())); cell->geometry() != at)
            cell->setGeometry(at);
        // setParent hides a widget, so a cell that changed rows must be shown again.
        if (cell->isHidden()) cell->show();
        cells_[row] = cell;
    }
    didAddRowView(rowView, row);
    if (rowView->isHidden()) rowView->show();
    rowView->setPlacing(false);
    refreshRow(rowView, dirty);
}

void QVEListView::didAddRowView(QVETableRowView*, int) {}

// The colours apply only while work runs. Afterwards both are cleared rather than set back to
// earlier ones, so an inner call would end the colours of an outer one.
void QVEListView::withThemeRowColors(const QColor& odd, const QColor& even, const std::function<void()>& work) {
    QVEStyle::setRowAlternatingColorOdd(odd);
    QVEStyle::setRowAlternatingColorEven(even);
    work();
    QVEStyle::setRowAlternatingColorOdd(std::nullopt);
    QVEStyle::setRowAlternatingColorEven(std::nullopt);
}

QRect QVEListView::cellRect(int row, const QRect& rowRect) const {
    // Level 2 with an indentation of 16 and a first column of 200 gives a cell at x 32, 168 wide.
    const int indent = std::max(0, levelForRow(row)) * indentation();
    return {indent, 0, std::max(0, int(columnWidth(0)) - indent), rowRect.height()};
}

// Returns the row view and its cell to their pools. The cell stays a child of the row view, so
// when the same row view is placed again it can take the cell back without reparenting.
void QVEListView::recycleRow(int row) {
    const auto it = active_.find(row);
    if (it == active_.end()) return;
    QVETableRowView* rowView = it->second;
    active_.erase(it);
    // Left shown until the tile pass knows whether a new row takes it.
    freeRowViews_.push_back(rowView);
    const auto cell = cells_.find(row);
    if (cell == cells_.end()) return;
    QPointer<QWidget> view = cell->second;
    cells_.erase(cell);
    if (!view) return;
    const auto identified = identifiers_.constFind(view.data());
    if (identified == identifiers_.constEnd() || identified->identifier.isEmpty()) {
        // A view the list did not make is the list's once handed over.
        view->hide();
        // Deferred, because the view may be in the middle of handling an event.
        view->deleteLater();
        return;
    }
    freeViews_[identified->identifier].push_back(view);
}

// Empties active_ so that the next tile() places each visible row anew and asks for its cell
// again.
void QVEListView::recycleAll() {
    while (!active_.empty()) recycleRow(active_.begin()->first);
}

// Replaces the tree view's own painting, whose paintEvent is not called. The background comes
// first, then the shown rows on top.
void QVEListView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    drawBackgroundInClipRect([&] {
        if (!alternating_) return;
        // Rows beyond the last keep the stripes going down the empty part of the list.
        const std::vector<QColor> colors = controlAlternatingRowBackgroundColors();
        const int h = int(rowHeight_);
        const int offset = verticalScrollBar()->value();
        // Continues the row numbering, so the colours match those of placeRow. With 3 rows 20 high
        // in a viewport of 100, stripes 3 and 4 are drawn at 60 and 80.
        for (int row = std::max(numberOfRows(), offset / h); row * h - offset < viewport()->height(); ++row)
            p.fillRect(QRect(0, row * h - offset, viewport()->width(), h), colors[std::size_t(row) % colors.size()]);
    });
    // The shown rows in one pass with this painter: a painter, a font and a paint pass
    // per row cost more than their pixels. A row the list cannot paint paints itself.
    const QRect dirty = event->rect();
    QVETableCellView::PaintPass pass;
    for (const auto& [row, rowView] : active_) {
        const bool here = rowView->canBePaintedByList();
        // A row painted here has its updates off so that it is not painted a second time by Qt;
        // one that can no longer be painted by the list gets them back.
        if (rowView->updatesEnabled() == here) rowView->setUpdatesEnabled(!here);
        const QRect at = rowView->geometry();
        if (!here || rowView->isHidden() || !at.intersects(dirty)) continue;
        // Moves the origin to the row, so paintRow and its dirty area use the row's own
        // coordinates.
        p.translate(at.topLeft());
        rowView->paintRow(p, dirty.translated(-at.topLeft()), pass);
        p.translate(-at.topLeft());
    }
}

void QVEListView::scrollContentsBy(int dx, int dy) {
    View::scrollContentsBy(dx, dy);
    // Done at once rather than scheduled, so the rows scrolling in have their views before the
    // next paint.
    tile();
}

void QVEListView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    tile();
}

namespace {

// The layer cell whose title lies under a viewport point, if any.
QVETableCellView* titleAt(const QVEListView& list, const QWidget* viewport, int row, QPoint pos) {
    // The cast gives null for a row without a cell or with a cell of another kind, so such rows
    // have no editable title.
    auto* cell = dynamic_cast<QVETableCellView*>(list.viewAtRow(row));
    return cell && cell->titleContains(cell->mapFrom(viewport, pos)) ? cell : nullptr;
}

} // namespace

void QVEListView::mousePressEvent(QMouseEvent* event) {
    clickedRow_ = rowAtPoint(event->position().toPoint());
    pressPos_ = event->position().toPoint();
    // A title is edited by clicking a row that is already selected. This is checked before the
    // base handles the press, since the base would select the row and the first click would pass
    // for a second.
    editRow_ = event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && clickedRow_ >= 0 &&
                       titleAt(*this, viewport(), clickedRow_, pressPos_) && selectedRowIndexes().contains(clickedRow_)
                   ? clickedRow_
                   : -1;
    // A right click picks the clicked row for the menu and leaves the selection alone.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    View::mousePressEvent(event);
}

void QVEListView::mouseReleaseEvent(QMouseEvent* event) {
    View::mouseReleaseEvent(event);
    // Disarmed on every release, whatever comes of it. Editing starts only when the mouse is still
    // on the same row and title and has moved less than a drag would need.
    const int row = std::exchange(editRow_, -1);
    const QPoint pos = event->position().toPoint();
    if (row < 0 || event->button() != Qt::LeftButton || rowAtPoint(pos) != row ||
        (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance())
        return;
    if (QVETableCellView* cell = titleAt(*this, viewport(), row, pos)) cell->editTitle();
}

void QVEListView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int row = rowAtPoint(pos);
    if (event->button() == Qt::LeftButton && row >= 0) {
        // A double click edits the title even if the row was not selected before; anywhere else
        // the base handles it.
        if (QVETableCellView* cell = titleAt(*this, viewport(), row, pos)) {
            cell->editTitle();
            event->accept();
            return;
        }
    }
    View::mouseDoubleClickEvent(event);
}

bool QVEListView::acceptsDrag(const QMimeData* mime) const {
    if (!mime) return false;
    // Row numbers mean something only within this process, so row data from elsewhere is refused
    // even if another of its types is registered.
    if (mime->hasFormat(appkit::Pasteboard::mimeTypeFor(QVETableViewRowIndexes)) && !isLocalDrag(mime)) return false;
    for (const QString& type : draggedTypes_) {
        if (type == appkit::PasteboardTypeFileURL ? mime->hasUrls()
                                                  : mime->hasFormat(appkit::Pasteboard::mimeTypeFor(type)))
            return true;
    }
    return false;
}

// Touches only the two rows concerned. A target row that is out of view has no row view, and
// placeRow marks it from dropRow_ when it scrolls in; -1 means no target.
void QVEListView::setDropTargetRow(int row) {
    if (row == dropRow_) return;
    if (QVETableRowView* old = rowViewAtRow(dropRow_)) old->setTargetForDropOperation(false);
    dropRow_ = row;
    if (QVETableRowView* now = rowViewAtRow(dropRow_)) now->setTargetForDropOperation(true);
}

void QVEListView::dragEnterEvent(QDragEnterEvent* event) {
    if (!acceptsDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    // Entering depends on the data type alone; the row is judged by validateDrop on each move.
    event->acceptProposedAction();
}

void QVEListView::dragMoveEvent(QDragMoveEvent* event) {
    dropPos_ = event->position().toPoint();
    if (!acceptsDrag(event->mimeData()) || !validateDrop(event->mimeData(), rowAtPoint(dropPos_))) {
        event->ignore();
        setDropTargetRow(-1);
        return;
    }
    setDropTargetRow(rowAtPoint(event->position().toPoint()));
    event->acceptProposedAction();
}

void QVEListView::dragLeaveEvent(QDragLeaveEvent*) { setDropTargetRow(-1); }

void QVEListView::dropEvent(QDropEvent* event) {
    dropPos_ = event->position().toPoint();
    const int row = rowAtPoint(dropPos_);
    // The mark is removed before acceptDrop runs, as that may change the rows; row was taken
    // beforehand.
    setDropTargetRow(-1);
    if (acceptsDrag(event->mimeData()) && acceptDrop(event->mimeData(), row))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QVEListView::startDrag(Qt::DropActions actions) {
    QVariantList items;
    for (int row : selectedRowIndexes()) items << itemAtRow(row);
    if (items.isEmpty()) return;
    auto* mime = new QMimeData;
    auto pasteboard = appkit::Pasteboard::forMimeData(mime);
    if (!writeItems(items, *pasteboard)) {
        // The data belongs to this method until setMimeData gives it to the drag, so a refused
        // drag must delete it.
        delete mime;
        return;
    }
    markAsLocalDrag(mime);
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // Blocks until the drag is over, so dragSessionEnded follows the drop.
    drag->exec(actions);
    dragSessionEnded();
}

void QVEListView::markAsLocalDrag(QMimeData* data) {
    if (data) data->setData(kOriginMime, processMark());
}

// Data without the mark yields an empty array, which does not match; null data counts as foreign.
bool QVEListView::isLocalDrag(const QMimeData* data) { return data && data->data(kOriginMime) == processMark(); }

// The origin is checked before a byte is decoded, and foreign data gives an invalid value, with
// the reason in error when the caller passed one. Local data is decoded with the given classes
// only.
QVariant QVEListView::decodeDraggedRows(const QMimeData* data, const QString& type,
                                        const QList<const QMetaObject*>& classes, foundation::Error* error) {
    if (!isLocalDrag(data)) {
        if (error)
            *error = foundation::Error(appkit::PasteboardErrorDomain, appkit::PasteboardForeignData,
                                       QStringLiteral("The dragged rows did not come from this program."));
        return {};
    }
    return foundation::KeyedUnarchiver::unarchivedObjectOfClasses(
        classes, data->data(appkit::Pasteboard::mimeTypeFor(type)), error);
}
