/*
 * Presents a flat data source to the base list, which asks for items: an item here is simply its
 * row number, made by child() and read back by the other overrides. The data source and delegate
 * are held weakly and looked up on each call, so without them the list has no rows, no cell views
 * and refuses drops. Row colours take two ways: didAddRowView gives them to row views, and
 * withRowColors puts them in force while the base class draws or removes rows. Selection reports
 * to the delegate go through notifySelection.
 */
#include <editor/widgets/lists/QVETableCellView.h>
#include <editor/widgets/lists/QVETableContextualMenu.h>
#include <editor/widgets/lists/QVETableRowView.h>
#include <editor/widgets/lists/QVETableView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMouseEvent>

QVETableViewDataSource::~QVETableViewDataSource() = default;
QVETableViewDelegate::~QVETableViewDelegate() = default;

namespace {
// What the toolkit gives a row before the table adds its 16 points.
constexpr double kDefaultRowHeight = 17;
} // namespace

QVETableView::QVETableView(QWidget* parent) : QVEListView(parent) {
    auto* menu = new QVETableContextualMenu(this);
    setMenu(menu);
    menu->setAutoenablesItems(false);
    // 17 + 16 makes rows 33 high.
    setRowHeight(kDefaultRowHeight + 16);
    setGridLines(true);
    setUsesAlternatingRowBackgroundColors(true);
    setColumns({QString()}, {0});
    registerView(QVETableRowViewIdentifier, [] { return new QVETableRowView; });
    registerView(QVETableCellViewIdentifier, [] { return new QVETableCellView; });
    registerForDraggedTypes(QVEListDraggedTypes());
}

QVETableView::~QVETableView() = default;

QColor QVETableView::oddRowColor() const { return oddRowColor_.value_or(QVEStyle::rowAlternatingColorOddDefault()); }

QColor QVETableView::evenRowColor() const { return evenRowColor_.value_or(QVEStyle::rowAlternatingColorEvenDefault()); }

// Runs didAddRowView again for the rows that have a view, so the delegate is called again for them
// too and must cope with repeated calls for one row.
void QVETableView::setOddRowColor(std::optional<QColor> color) {
    oddRowColor_ = color;
    for (int row = 0; row < numberOfRows(); row += 2)
        if (QVETableRowView* view = rowViewAtRow(row)) didAddRowView(view, row);
    viewport()->update();
}

void QVETableView::setEvenRowColor(std::optional<QColor> color) {
    evenRowColor_ = color;
    for (int row = 1; row < numberOfRows(); row += 2)
        if (QVETableRowView* view = rowViewAtRow(row)) didAddRowView(view, row);
    viewport()->update();
}

// Null is allowed and leaves the table without a contextual menu. Ownership is not taken here; the
// constructor's menu is already a child of the table.
void QVETableView::setMenu(QVETableContextualMenu* menu) {
    menu_ = menu;
    if (menu_) menu_->setTableView(this);
}

// With rows 1 and 2 selected, a click on row 4 gives {4}, a click on row 2 gives {1, 2}, and no
// clicked row (-1) gives {1, 2}.
QList<int> QVETableView::targetRowIndexes() const {
    const QList<int> selected = selectedRowIndexes();
    if (clickedRow() != -1 && !selected.contains(clickedRow())) return {clickedRow()};
    return selected;
}

void QVETableView::reloadData() {
    // Taken before the reload and restored by number, not by content: if a row was inserted above
    // selected row 3, row 3 is selected again though it shows another object.
    const QList<int> selected = selectedRowIndexes();
    reloadWith([&] { selectRowIndexes(selected, false); });
    notifySelection();
}

void QVETableView::notifySelection() {
    // A delegate that reloads from its selection handler would otherwise be called
    // back from inside itself without end.
    if (notifying_) return;
    // A change made while the flag is set is dropped, not queued, so a handler that alters the
    // selection gets no second call for it.
    notifying_ = true;
    if (auto* delegate = delegate_.get()) delegate->tableViewSelectionDidChange(this);
    notifying_ = false;
}

void QVETableView::selectionDidChange() { notifySelection(); }

void QVETableView::withRowColors(const std::function<void()>& work) {
    withThemeRowColors(oddRowColor(), evenRowColor(), work);
}

void QVETableView::drawBackgroundInClipRect(const std::function<void()>& draw) { withRowColors(draw); }

void QVETableView::removeRowsAtIndexes(const QList<int>& rows) {
    withRowColors([&] { QVEListView::removeRowsAtIndexes(rows); });
}

void QVETableView::didAddRowView(QVETableRowView* rowView, int row) {
    // Row 0 gets the odd colour and row 1 the even one. The colour is set before the delegate is
    // called, so the delegate can still replace it.
    rowView->setBackgroundColor(row % 2 ? evenRowColor() : oddRowColor());
    if (auto* delegate = delegate_.get()) delegate->didAddRowView(this, rowView, row);
}

int QVETableView::numberOfChildren(const QVariant& item) {
    // An invalid item stands for the root; a valid one is a row, and rows have no children.
    if (item.isValid()) return 0;
    auto* source = dataSource_.get();
    return source ? source->numberOfRowsInTableView(this) : 0;
}

QVariant QVETableView::child(int index, const QVariant&) { return index; }

QVariant QVETableView::objectValue(const QVariant& item) {
    auto* source = dataSource_.get();
    return source ? source->objectValueForRow(this, item.toInt()) : QVariant();
}

QWidget* QVETableView::viewForItem(const QVariant&, int row) {
    auto* delegate = delegate_.get();
    return delegate ? delegate->viewForRow(this, row) : nullptr;
}

bool QVETableView::writeItems(const QVariantList& items, appkit::Pasteboard& pasteboard) {
    auto* source = dataSource_.get();
    if (!source) return false;
    QList<int> rows;
    for (const QVariant& item : items) rows << item.toInt();
    return source->writeRowsWithIndexes(this, rows, pasteboard);
}

bool QVETableView::acceptDrop(const QMimeData* mime, int row) {
    auto* source = dataSource_.get();
    return source && source->acceptDrop(this, mime, row);
}

void QVETableView::mousePressEvent(QMouseEvent* event) {
    // Below the last row: nothing happens, so the selection and the clicked row stay.
    if (rowAtPoint(event->position().toPoint()) < 0) {
        // Accepted so that Qt does not pass the press on to the parent widget.
        event->accept();
        return;
    }
    QVEListView::mousePressEvent(event);
}

void QVETableView::contextMenuEvent(QContextMenuEvent* event) {
    if (!menu_ || menu_->isEmpty()) return;
    // popup() returns at once, before anything is chosen, so the handler must not count on a
    // result here.
    menu_->popup(event->globalPos());
}

template <class Event> void QVETableView::answerDrag(Event* event) {
    if (!acceptsDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    if (event->source() || isLocalDrag(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        // accept() keeps the link action just set; acceptProposedAction() would put the proposed
        // one back.
        event->setDropAction(Qt::LinkAction);
        event->accept();
    }
}

void QVETableView::dragEnterEvent(QDragEnterEvent* event) { answerDrag(event); }

void QVETableView::dragMoveEvent(QDragMoveEvent* event) {
    // The base class goes first, so the answer given afterwards is the one that stands.
    QVEListView::dragMoveEvent(event);
    answerDrag(event);
}
