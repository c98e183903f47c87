/*
 * Puts a tree on top of QVEListView: the base class asks for children, values, views and drops
 * through the overrides here, and these pass each question to a data source or delegate. Both are
 * held weakly and fetched anew on every call, so each forwarder has an answer ready for when there
 * is none. Expandable rows get a disclosure button, which is kept in the row view and set up again
 * for whichever row is being prepared. Its click comes back here to expand or collapse the item.
 * Across a reload, selection and expansion are carried as items, since row numbers may shift.
 */
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/desktop/ImageAdditions.h>
#include <editor/widgets/lists/QVEOutlineView.h>
#include <editor/widgets/lists/QVETableCellView.h>
#include <editor/widgets/lists/QVETableRowView.h>
#include <editor/widgets/theme/ListImages.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QSet>

const QString QVEOutlineViewDisclosureButtonKey = QStringLiteral("QVEOutlineViewDisclosureButton");

QVEOutlineViewDataSource::~QVEOutlineViewDataSource() = default;
QVEOutlineViewDelegate::~QVEOutlineViewDelegate() = default;

namespace {
// One step serves the list's indentation, the disclosure button's width and the cell's offset in
// cellRect, so the three stay lined up.
constexpr int kIndent = 16;
// The object name by which prepareRowView finds a row view's button again instead of making a
// second one.
const char* const kDisclosureName = "disclosure";
} // namespace

QVEOutlineView::QVEOutlineView(QWidget* parent) : QVEListView(parent) {
    setRowHeight(30);
    setUsesAlternatingRowBackgroundColors(true);
    setIndentation(kIndent);
    setColumns({QVETableCellViewIdentifier, QStringLiteral("do not fill")}, {0, 16});
    registerView(QVETableRowViewIdentifier, [] { return new QVETableRowView; });
    registerView(QVETableCellViewIdentifier, [] { return new QVETableCellView; });
    registerView(QVEOutlineViewDisclosureButtonKey, [] { return new QVEButton; });
    registerForDraggedTypes(QVEListDraggedTypes());
}

QVEOutlineView::~QVEOutlineView() = default;

std::shared_ptr<appkit::Image> QVEOutlineView::image(const appkit::Image& source, const QColor& color,
                                                     const QRectF& rect) {
    // Only the rectangle's size is used; its origin has no effect.
    return recoloredImage(source, rect.size(), color);
}

std::shared_ptr<appkit::Image> QVEOutlineView::collapsedDisclosureImage() {
    // Made on the first call and kept from then on, with the highlight colour of that moment. If
    // the named picture isn't found, null is kept in the same way.
    static const std::shared_ptr<appkit::Image> made = [] {
        const auto named = list_images::named(QStringLiteral("QVEDisclosureButtonCollapsedIcon"));
        return named ? image(*named, QVEStyle::highlightColor(), {0, 0, 16, 9}) : nullptr;
    }();
    return made;
}

std::shared_ptr<appkit::Image> QVEOutlineView::expandedDisclosureImage() {
    static const std::shared_ptr<appkit::Image> made = [] {
        const auto named = list_images::named(QStringLiteral("QVEDisclosureButtonExpandedIcon"));
        return named ? image(*named, QVEStyle::highlightColor(), {0, 0, 9, 6}) : nullptr;
    }();
    return made;
}

QWidget* QVEOutlineView::makeViewWithIdentifier(const QString& identifier) {
    QWidget* view = QVEListView::makeViewWithIdentifier(identifier);
    if (identifier == QVEOutlineViewDisclosureButtonKey) {
        // The cast also fails on a null view, so a view that could not be made is handed on as
        // null.
        if (auto* button = qobject_cast<QVEButton*>(view)) {
            button->setImage(collapsedDisclosureImage());
            button->setAlternateImage(expandedDisclosureImage());
        }
    }
    return view;
}

QVariantList QVEOutlineView::selectedItems() const {
    QVariantList items;
    for (int row : selectedRowIndexes()) items << itemAtRow(row);
    return items;
}

void QVEOutlineView::selectItems(const QVariantList& items) {
    QList<int> rows;
    for (const QVariant& item : items) {
        const int row = rowForItem(item);
        // An item without a row gives a negative number and is left out of the selection.
        if (row >= 0) rows << row;
    }
    selectRowIndexes(rows, false);
}

void QVEOutlineView::reloadData() {
    // Both lists are taken before the reload, while the old rows can still be asked. Items are
    // matched by QVariant equality afterwards, so an item has to compare equal to its earlier self
    // to be reopened or reselected.
    const QVariantList selected = selectedItems();
    QVariantList open;
    for (int row = 0; row < numberOfRows(); ++row)
        if (isRowExpanded(row)) open << itemAtRow(row);
    reloadWith([&] {
        // Open again what was open, parents first; an item shown inside itself stays shut.
        for (int row = 0; !open.isEmpty() && row < numberOfRows(); ++row) {
            // The row count is read on every pass because expanding adds rows below. With A and
            // its child B open before, only A may stand at row 0 at first; opening it brings B to
            // row 1, which the loop reaches next.
            const QVariant item = itemAtRow(row);
            if (!open.contains(item) || isRowExpanded(row)) continue;
            // Without the ancestor check, an item that contains itself would open at each new
            // level and the loop would never end.
            if (!ancestorsOfRow(row).contains(item)) expand(indexForRow(row));
        }
        // Selecting comes last, once reopened parents have given their children rows to select.
        selectItems(selected);
    });
}

void QVEOutlineView::withDefaultRowColors(const std::function<void()>& work) {
    withThemeRowColors(QVEStyle::rowAlternatingColorOddDefault(), QVEStyle::rowAlternatingColorEvenDefault(), work);
}

void QVEOutlineView::drawBackgroundInClipRect(const std::function<void()>& draw) { withDefaultRowColors(draw); }

void QVEOutlineView::removeRowsAtIndexes(const QList<int>& rows) {
    withDefaultRowColors([&] { QVEListView::removeRowsAtIndexes(rows); });
}

void QVEOutlineView::didAddRowView(QVETableRowView* rowView, int row) {
    // Rows count from zero while the colours are named as if from one: row 0 takes the odd colour,
    // row 1 the even.
    rowView->setRowColor(row % 2 ? QVEStyle::rowAlternatingColorEvenDefault()
                                 : QVEStyle::rowAlternatingColorOddDefault());
    // Called after the colour is set, so a delegate can still replace it.
    if (auto* delegate = delegate_.get()) delegate->didAddRowView(this, rowView, row);
}

void QVEOutlineView::prepareRowView(QVETableRowView* rowView, int row) {
    auto* button = rowView->findChild<QVEButton*>(QString::fromLatin1(kDisclosureName), Qt::FindDirectChildrenOnly);
    const QVariant item = itemAtRow(row);
    if (!isItemExpandable(item)) {
        // The row view may have served an expandable item before; its button is kept for later
        // use.
        if (button) button->hide();
        return;
    }
    if (!button) {
        button = qobject_cast<QVEButton*>(makeViewWithIdentifier(QVEOutlineViewDisclosureButtonKey));
        if (!button) return;
        button->setObjectName(QString::fromLatin1(kDisclosureName));
        button->setParent(rowView);
        button->setBordered(false);
        button->setImagePosition(QVEButton::ImageOnly);
        button->setButtonType(QVEButton::PushOnPushOff);
        button->targetAction().set(this, &QVEOutlineView::disclosureClicked);
    }
    // Refreshed on every preparation, as disclosureClicked reads the row from here.
    button->setProperty("row", row);
    button->setState(isItemExpanded(item) ? QVEButton::On : QVEButton::Off);
    // The button fills the step just before the cell: at level 2 it spans 32 to 48, and cellRect
    // starts at 48.
    button->setGeometry(levelForRow(row) * kIndent, 0, kIndent, rowView->height());
    // Needed for a new button as well, because setParent leaves a widget hidden.
    button->show();
}

void QVEOutlineView::disclosureClicked(QObject* sender) {
    const QVariant item = itemAtRow(sender->property("row").toInt());
    // The tree's own state decides, not the button's, which changes with clicks.
    if (isItemExpanded(item))
        collapseItem(item);
    else
        expandItem(item);
}

QRect QVEOutlineView::cellRect(int row, const QRect& rowRect) const {
    // A negative level counts as 0. At level 2 in a column 200 wide, x is 48 and the cell gets
    // 152; a column narrower than x gives width 0.
    const int x = (std::max(0, levelForRow(row)) + 1) * kIndent;
    return {x, 0, std::max(0, int(columnWidth(0)) - x), rowRect.height()};
}

int QVEOutlineView::numberOfChildren(const QVariant& item) {
    auto* source = dataSource_.get();
    return source ? source->numberOfChildrenOfItem(this, item) : 0;
}

QVariant QVEOutlineView::child(int index, const QVariant& item) {
    auto* source = dataSource_.get();
    return source ? source->child(this, index, item) : QVariant();
}

bool QVEOutlineView::isItemExpandable(const QVariant& item) {
    auto* source = dataSource_.get();
    return source && source->isItemExpandable(this, item);
}

QVariant QVEOutlineView::objectValue(const QVariant& item) {
    auto* source = dataSource_.get();
    return source ? source->objectValueForItem(this, item) : QVariant();
}

QWidget* QVEOutlineView::viewForItem(const QVariant& item, int) {
    auto* delegate = delegate_.get();
    return delegate ? delegate->viewForItem(this, item) : nullptr;
}

void QVEOutlineView::selectionDidChange() {
    if (auto* delegate = delegate_.get()) delegate->outlineViewSelectionDidChange(this);
}

bool QVEOutlineView::writeItems(const QVariantList& items, appkit::Pasteboard& pasteboard) {
    auto* source = dataSource_.get();
    return source && source->writeItems(this, items, pasteboard);
}

bool QVEOutlineView::acceptDrop(const QMimeData* mime, int row) {
    auto* source = dataSource_.get();
    return source && source->acceptDrop(this, mime, row);
}

bool QVEOutlineView::validateDrop(const QMimeData* mime, int row) {
    auto* source = dataSource_.get();
    // With no source, validation passes but acceptDrop still refuses the drop, the same pair of
    // answers as the source's defaults.
    return !source || source->validateDrop(this, mime, row);
}

void QVEOutlineView::dragSessionEnded() {
    if (auto* source = dataSource_.get()) source->draggingSessionEnded(this);
}
