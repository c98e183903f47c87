/*
 * Builds the section's button strip, outline and context menu and ties them to the hooks that
 * subclasses override. A selection change arrives through the outline's delegate callback, passes
 * through reloadOutlineViewSelection, which updates the highlights and the selected items, and
 * ends at the section's delegate. Menu commands travel as names: they are checked just before the
 * menu opens and run through performCommand. The outline and menu exist only once
 * generateOutlineView has run, so methods that use the stored ones test for them first.
 */
#include <platform/foundation/archiver.h>
#include <platform/appkit/pasteboard.h>
#include <editor/panel/PanelImages.h>
#include <editor/panel/QVEOutlinePanelSection.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/lists/QVETableCellView.h>
#include <editor/widgets/lists/QVETableRowView.h>
#include <editor/widgets/sections/QVESectionButton.h>

#include <QAction>
#include <QMenu>
#include <QPixmap>

const QString QVEOutlineViewRowItemsType = QStringLiteral("com.quillon.QVEOutlineViewRowItems");
const QString QVEOutlineViewSourceDocumentType = QStringLiteral("com.quillon.QVEOutlineViewSourceDocument");

namespace {

// The dynamic property on a QAction that holds its command name. addCommand writes it and
// validateMenuItem reads it, so both must use this key.
const char* const kCommand = "command";

QVEIconButton* makeIconButton(QWidget* parent, const QString& image, const QSizeF& size) {
    auto* button = new QVEIconButton(parent);
    button->setImage(panel_images::named(image, size));
    return button;
}

} // namespace

QVEOutlinePanelSection::QVEOutlinePanelSection(QWidget* parent) : QVEPanelSection(parent) {}

// The answer may come after the cell or the section is gone, so the callback holds both through
// QPointer, which turns null on deletion. It compares document identifiers rather than model
// references; a cell that shows no model counts as the empty identifier.
void QVEOutlinePanelSection::requestThumbnail(QVETableCellView* cell, const QFNModelRef& model) {
    auto* source = dataSource();
    if (!source || !cell || !model) return;
    QPointer<QVETableCellView> weakCell(cell);
    QPointer<QVEOutlinePanelSection> self(this);
    const QString requested = model->documentID();
    source->requestThumbnailForModel(model, 20, true, [weakCell, self, requested](const QImage& image) {
        // A late answer for a cell that shows another model by now is dropped.
        if (!weakCell || !self) return;
        const QFNModelRef shown = weakCell->model();
        if ((shown ? shown->documentID() : QString()) != requested) return;
        weakCell->setThumbnail(self->thumbnailPixmap(image));
    });
}

QPixmap QVEOutlinePanelSection::thumbnailPixmap(const QImage& image) {
    if (image.isNull()) return {};
    // One pixmap per picture: a pixmap made afresh on every reload is a new picture to
    // the cell and to what it keeps of it, so every shown row would be drawn anew.
    if (const QPixmap* made = thumbnails_.object(image.cacheKey())) return *made;
    auto* pixmap = new QPixmap(QPixmap::fromImage(image));
    // Wider pictures are packed into 20 points: a 40-pixel-wide image gets ratio 2.0 and a
    // 50-pixel one 2.5. Images of 20 pixels or fewer keep ratio 1 and show at their own size.
    if (image.width() > 20) pixmap->setDevicePixelRatio(image.width() / 20.0);
    // The cache owns the pixmap once it is inserted and may delete it to make room, so the caller
    // gets a value of its own. QPixmap shares its data implicitly, which keeps the copy cheap.
    const QPixmap made = *pixmap;
    thumbnails_.insert(image.cacheKey(), pixmap);
    return made;
}

QVEOutlinePanelSection::~QVEOutlinePanelSection() = default;

// The button is made on first request and kept, so callers may ask for it before
// generateOutlineView has run. It starts as a child of the section and moves into the strip there.
// The other two buttons work the same way.
QVEIconButton* QVEOutlinePanelSection::addButton() {
    if (!addButton_) addButton_ = makeIconButton(this, QStringLiteral("QVEAddCircleIcon"), {13, 13});
    return addButton_;
}

QVEIconButton* QVEOutlinePanelSection::groupButton() {
    if (!groupButton_) groupButton_ = makeIconButton(this, QStringLiteral("QVEFolderIcon"), {13, 12});
    return groupButton_;
}

QVEIconButton* QVEOutlinePanelSection::deleteButton() {
    if (!deleteButton_) deleteButton_ = makeIconButton(this, QStringLiteral("QVETrashIcon"), {11, 13});
    return deleteButton_;
}

QWidget* QVEOutlinePanelSection::outlineViewHeader() {
    if (!outlineViewHeader_) {
        // Transparent: the section's fill shows through.
        outlineViewHeader_ = new QWidget(this);
        outlineViewHeader_->lower();
    }
    return outlineViewHeader_;
}

void QVEOutlinePanelSection::setOutlineViewHeaderHeightConstant(double height) {
    stripHeight_ = height;
    layoutContent();
}

void QVEOutlinePanelSection::setup() {
    generateOutlineView();
    // The handlers are virtual, so a press reaches the subclass's override even though the base
    // method is named here.
    addButton()->targetAction().set(this, &QVEOutlinePanelSection::addButtonPressed);
    groupButton()->targetAction().set(this, &QVEOutlinePanelSection::groupButtonPressed);
    deleteButton()->targetAction().set(this, &QVEOutlinePanelSection::deleteButtonPressed);
}

QVEOutlineView* QVEOutlinePanelSection::makeOutlineView() const { return new QVEOutlineView; }

void QVEOutlinePanelSection::generateOutlineView() {
    sectionHeader();
    QWidget* strip = outlineViewHeader();
    for (QVEIconButton* button : {addButton(), groupButton(), deleteButton()}) {
        button->setParent(strip);
        button->lower();
        // Changing a widget's parent hides it, so each button must be shown again after the move.
        // The same holds for the outline below.
        button->show();
    }
    QVEOutlineView* outline = makeOutlineView();
    outline->setParent(this);
    outline->lower();
    outline->setDataSource(static_cast<QVEOutlineViewDataSource*>(this));
    outline->setDelegate(static_cast<QVEOutlineViewDelegate*>(this));
    outline->setSelectionMode(allowsMultipleSelection() ? QAbstractItemView::ExtendedSelection
                                                        : QAbstractItemView::SingleSelection);
    menu_ = new QMenu(this);
    generateContextualMenuFor(menu_);
    outline->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(outline, &QWidget::customContextMenuRequested, this, &QVEOutlinePanelSection::showContextualMenu);
    outline->show();
    // Stored only after the outline is configured: until now the base
    // outlineViewSelectionDidChange ignores this outline, because it does not match the stored
    // one. layoutContent needs the pointer, so it follows.
    outlineView_ = outline;
    layoutContent();
}

// Tests the fields instead of calling the getters, so a layout pass creates no widgets. With a
// 30-point strip and a width of 240, the add button sits at (8, 9), the group button at (31, 9)
// and the delete button at (209, 9), 20 points from the right edge. A section shorter than its
// header and strip gives the outline height 0, not a negative one.
void QVEOutlinePanelSection::layoutContent() {
    const int w = width();
    const int top = int(sectionHeaderHeight);
    const int strip = int(stripHeight_);
    if (outlineViewHeader_) {
        outlineViewHeader_->setGeometry(0, top, w, strip);
        const int mid = strip / 2;
        if (addButton_) addButton_->setGeometry(8, mid - 6, 13, 13);
        if (groupButton_) groupButton_->setGeometry(8 + 13 + 10, mid - 6, 13, 12);
        if (deleteButton_) deleteButton_->setGeometry(w - 20 - 11, mid - 6, 11, 13);
    }
    if (outlineView_) outlineView_->setGeometry(0, top + strip, w, std::max(0, height() - top - strip));
}

// With rows 2, 3 and 5 selected, a click on 3 gives all three, while a click on 4 gives just 4.
QList<int> QVEOutlinePanelSection::clickedRows() const {
    if (!outlineView_) return {};
    const int clicked = outlineView_->clickedRow();
    if (clicked < 0) return {};
    const QList<int> selected = outlineView_->selectedRowIndexes();
    return selected.contains(clicked) ? selected : QList<int>{clicked};
}

void QVEOutlinePanelSection::reloadData() {
    if (!outlineView_) return;
    const QList<int> noted = outlineView_->selectedRowIndexes();
    outlineView_->reloadData();
    // The comparison is by row number. When the numbers are unchanged, the selected items are not
    // refilled here and the delegate hears nothing.
    if (outlineView_->selectedRowIndexes() != noted) reloadOutlineViewSelection();
}

void QVEOutlinePanelSection::reloadOutlineViewSelection() {
    if (!outlineView_) return;
    const QList<int> selected = outlineView_->selectedRowIndexes();
    // Rows out of sight have no view; they take their highlight when they are shown.
    for (int row = 0; row < outlineView_->numberOfRows(); ++row)
        if (QVETableRowView* rowView = outlineView_->rowViewAtRow(row)) rowView->setHighlighted(selected.contains(row));
    // Refilled before the delegate is told, so a delegate that asks for selectedItems() sees the
    // new list. didAddRowView also reads it to highlight rows that come into view later.
    selectedItems_.clear();
    for (int row : selected) selectedItems_ << outlineView_->itemAtRow(row);
    if (auto* delegate = sectionDelegate()) delegate->panelSectionDidUpdateSelection(this, selectedItems_);
}

void QVEOutlinePanelSection::selectItems(const QVariantList& items, bool extending) {
    // The hook runs before any row is looked up, and runs even when there is no outline yet.
    willSelectItems(items);
    if (!outlineView_) return;
    QList<int> rows;
    // An item without a row (not in this outline) is passed over.
    for (const QVariant& item : items) {
        const int row = outlineView_->rowForItem(item);
        if (row >= 0 && !rows.contains(row)) rows << row;
    }
    // Items at rows 5, 2 and 5 again, plus one without a row, end up as rows 2 and 5. An empty
    // result is still passed on. The selected items are not touched here;
    // reloadOutlineViewSelection refills them.
    std::sort(rows.begin(), rows.end());
    outlineView_->selectRowIndexes(rows, extending);
}

void QVEOutlinePanelSection::renameClickedRow() {
    const QList<int> rows = clickedRows();
    if (rows.isEmpty() || !outlineView_) return;
    // The cast gives null for a row without a view or with another kind of view, and then nothing
    // is edited.
    if (auto* cell = dynamic_cast<QVETableCellView*>(outlineView_->viewAtRow(rows.first()))) cell->editTitle();
}

bool QVEOutlinePanelSection::validateMenuItem(const QAction* item) const {
    const QString command = item ? item->property(kCommand).toString() : QString();
    if (command.isEmpty()) return false;
    // Renaming needs exactly one row, whereas the base enables other named commands without
    // looking at the rows.
    if (command == QLatin1String("renameClickedRow")) return clickedRows().size() == 1;
    return true;
}

// An item with an empty command gets neither the property nor a connection, so the base
// validateMenuItem disables it. An item that carries a submenu is not validated itself, which lets
// it serve as the submenu's title.
QAction* QVEOutlinePanelSection::addCommand(QMenu* menu, const QString& title, const QString& command) {
    QAction* item = menu->addAction(title);
    if (!command.isEmpty()) {
        item->setProperty(kCommand, command);
        connect(item, &QAction::triggered, this, [this, command] { performCommand(command); });
    }
    return item;
}

void QVEOutlinePanelSection::showContextualMenu(const QPoint& viewportPos) {
    if (!menu_ || !outlineView_) return;
    // A std::function because the check calls itself for submenus, which a plain lambda cannot do
    // by name. It captures by reference, which holds because it finishes before this method
    // returns.
    const std::function<void(QMenu*)> validate = [&](QMenu* menu) {
        for (QAction* item : menu->actions()) {
            if (item->isSeparator()) continue;
            if (item->menu()) {
                validate(item->menu());
                continue;
            }
            item->setEnabled(validateMenuItem(item));
        }
    };
    validate(menu_);
    // The outline is a scroll area, whose context-menu signal gives positions relative to its
    // viewport, so the viewport does the mapping to screen coordinates.
    menu_->popup(outlineView_->viewport()->mapToGlobal(viewportPos));
}

void QVEOutlinePanelSection::willHideSection() {
    if (outlineView_ && outlineView_->hasFocus()) outlineView_->clearFocus();
}

QVariant QVEOutlinePanelSection::objectValueForItem(QVEOutlineView*, const QVariant& item) { return item; }

void QVEOutlinePanelSection::didAddRowView(QVEOutlineView* outline, QVETableRowView* rowView, int row) {
    // Complements the loop in reloadOutlineViewSelection, which reaches only rows that already
    // have a view. The match is by item value, not by row number.
    rowView->setHighlighted(selectedItems_.contains(outline->itemAtRow(row)));
}

void QVEOutlinePanelSection::outlineViewSelectionDidChange(QVEOutlineView* outline) {
    if (outline == outlineView_) reloadOutlineViewSelection();
}

QString QVEOutlinePanelSection::sourceDescription() const {
    // The class name comes from the meta-object, so it is the subclass's, and the address tells
    // apart two live sections of one class. A section at address 6699 ends in "0x1a2b>".
    return QStringLiteral("<%1: 0x%2>").arg(QString::fromLatin1(metaObject()->className())).arg(quintptr(this), 0, 16);
}

bool QVEOutlinePanelSection::writeRowItems(const QVariantList& items, appkit::Pasteboard& pasteboard) const {
    pasteboard.clearContents();
    // This entry carries no data; its presence alone marks a row drag, which is why isOwnRowDrag
    // looks at the list of types and not at a value.
    pasteboard.setData({}, QVEOutlineViewRowItemsType);
    pasteboard.setString(sourceDescription(), QVEOutlineViewSourceDocumentType);
    pasteboard.setData(foundation::KeyedArchiver::archivedDataWithRootObject(QVariant(items)), QVETableViewRowIndexes);
    return true;
}

bool QVEOutlinePanelSection::isOwnRowDrag(appkit::Pasteboard& pasteboard) const {
    return pasteboard.types().contains(QVEOutlineViewRowItemsType) &&
           pasteboard.string(QVEOutlineViewSourceDocumentType) == sourceDescription();
}
