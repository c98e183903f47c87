/*
 * Keeps a line edit and a floating list in step around one value: completeItemList_ is narrowed by
 * the text into filteredItemList_, whose sorted items fill the rows of list_. Opening goes through
 * comboBoxWillPopUp, which remembers the current value, or through typing, which remembers the
 * last one given to setObjectValue. Closing goes through comboBoxWillDismiss, which commits and
 * reports, or through cancelList, which restores. Rows and filteredItemList_ are matched by index,
 * so a new list has to reach the rows through reloadList.
 */
#include <platform/graphics/fonts.h>
#include <platform/appkit/geometry.h>
#include <editor/inspector/QVEComboBox.h>
#include <editor/widgets/controls/QVEModelValues.h>
#include <editor/widgets/controls/QVEPopUpButton.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr double kArrowWidth = 16;
constexpr int kVisibleRows = 8;

} // namespace

QVEComboBox::QVEComboBox(QWidget* parent) : View(parent), list_(new QListWidget) {
    setFont(graphics::layoutFont(QVEStyle::mediumFont()));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, QVEStyle::primaryTextBoxColor());
    palette.setColor(QPalette::Text, QVEStyle::secondaryTextColor());
    useThemeTextSelection(palette);
    setPalette(palette);
    setFrame(false);
    // The right margin keeps the text clear of the arrow drawn in paintEvent.
    setTextMargins(4, 0, int(kArrowWidth), 0);
    // textEdited comes from the author's typing and not from setText, so setting a value from code
    // does not open the list.
    connect(this, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });

    // The list floats over the window without taking the focus, so typing goes on in the box.
    list_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    list_->setAttribute(Qt::WA_ShowWithoutActivating);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->viewport()->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    QVEPopUpButton::themeMenu(list_);
    connect(list_, &QListWidget::clicked, this, [this](const QModelIndex& index) {
        selectItemAtIndex(index.row());
        closeList();
    });
}

QVEComboBox::~QVEComboBox() {
    qApp->removeEventFilter(this);
    // The list is a window of its own without a parent, so nothing else deletes it.
    delete list_;
}

void QVEComboBox::setCompleteItemList(const std::optional<QStringList>& items) {
    completeItemList_ = items;
    setFilteredItemList(items.value_or(QStringList()));
}

void QVEComboBox::setFilteredItemList(QStringList items) {
    std::sort(items.begin(), items.end()); // code-unit order: capitals before small letters
    filteredItemList_ = std::move(items);
}

void QVEComboBox::updateFilteredListForInputString() {
    if (!completeItemList_) return;
    const QString typed = text().toLower();
    QStringList kept;
    for (const QString& item : *completeItemList_)
        if (typed.isEmpty() || item.toLower().contains(typed)) kept << item;
    setFilteredItemList(kept);
    reloadList();
}

void QVEComboBox::reloadList() {
    // The highlighted item stays highlighted while it is still listed.
    const int highlighted = indexOfSelectedItem();
    // The text is kept rather than the row, since clear() empties the rows and filtering can move
    // an item.
    const QString kept = highlighted >= 0 ? list_->item(highlighted)->text() : QString();
    list_->clear();
    list_->addItems(filteredItemList_);
    if (highlighted >= 0) selectItem(kept);
    if (isListShowing()) placeList();
}

void QVEComboBox::selectItem(const QString& item) {
    const int index = int(filteredItemList_.indexOf(item));
    if (index >= 0) selectItemAtIndex(index);
}

QVariant QVEComboBox::objectValue() const { return hasValue_ ? QVariant(text()) : QVariant(); }

void QVEComboBox::setObjectValue(const QVariant& value) {
    // hasValue_ tells an empty text, which is a value, from no value, which objectValue answers
    // with an invalid QVariant.
    hasValue_ = value.isValid() && !value.isNull();
    lastSetValue_ = hasValue_ ? QVariant(value.toString()) : QVariant();
    setText(hasValue_ ? value.toString() : QString());
    setCursorPosition(0);
}

void QVEComboBox::setSelectableValues(const QVariantList& values) {
    QStringList names;
    for (const QVariant& value : values) {
        const QFNNamed* named = QVEModelValues::named(value);
        if (!named) return;
        names << named->name();
    }
    setCompleteItemList(names);
}

QVariant QVEComboBox::objectValueForItemAtIndex(int index) const {
    if (index < 0 || index >= filteredItemList_.size()) return {};
    return filteredItemList_.at(index);
}

int QVEComboBox::indexOfItemWithStringValue(const QString& string) const {
    const auto index = filteredItemList_.indexOf(string);
    return index < 0 ? notFound : int(index);
}

// With "Blue" and "Dark Blue" in the list, typing "dark" leaves one item, which is the answer;
// typing "Blue" leaves both, and the exact name decides. Typing "blue" leaves both but names
// neither, so there is no answer.
std::optional<QString> QVEComboBox::completedString(const QString& typed) const {
    if (filteredItemList_.isEmpty()) return std::nullopt;
    if (filteredItemList_.size() == 1) return filteredItemList_.first();
    if (filteredItemList_.contains(typed)) return typed;
    return std::nullopt;
}

bool QVEComboBox::isListShowing() const { return list_->isVisible(); }

int QVEComboBox::indexOfSelectedItem() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? notFound : list_->row(selected.first());
}

void QVEComboBox::selectItemAtIndex(int index) {
    if (index < 0 || index >= list_->count()) return;
    list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    list_->scrollToItem(list_->item(index));
}

void QVEComboBox::deselectItemAtIndex(int index) {
    if (index < 0 || index >= list_->count()) return;
    list_->clearSelection();
    list_->setCurrentRow(-1, QItemSelectionModel::Clear);
}

void QVEComboBox::openList() {
    if (isListShowing()) return;
    comboBoxWillPopUp();
    showList();
}

void QVEComboBox::showList() {
    placeList();
    list_->show();
    list_->raise();
    // Watches the whole application for presses outside, but just while the list is open; hideList
    // takes the filter off again.
    qApp->installEventFilter(this);
}

void QVEComboBox::hideList() {
    qApp->removeEventFilter(this);
    list_->hide();
}

void QVEComboBox::closeList() {
    if (!isListShowing()) return;
    comboBoxWillDismiss();
    hideList();
}

void QVEComboBox::cancelList() {
    if (!isListShowing()) return;
    hideList();
    textAtOpen_.reset();
    setObjectValue(previousValue_);
}

void QVEComboBox::placeList() {
    // No rows still give a height of one, 3 give 3, and 20 give 8 with the rest reached by
    // scrolling.
    const int rows = std::clamp(list_->count(), 1, kVisibleRows);
    // sizeHintForRow answers -1 for an empty list, so the font height stands in.
    const int rowHeight = std::max(list_->sizeHintForRow(0), fontMetrics().height() + 2);
    list_->resize(std::max(width(), 80), rows * rowHeight + 2 * list_->frameWidth());
    list_->move(mapToGlobal(QPoint(0, height())));
}

void QVEComboBox::controlTextDidChange() {
    updateFilteredListForInputString();
    if (!isListShowing()) {
        // Typing opens the list on the typed text; the value to fall back on is the one
        // before it.
        previousValue_ = lastSetValue_;
        // With no opening text on record, comboBoxWillDismiss cannot take the box for untouched,
        // so deleting the whole text and closing goes on to an empty value.
        textAtOpen_.reset();
        showList();
    }
    hasValue_ = true;
    if (text().trimmed().isEmpty()) {
        // Blank text highlights nothing, or closing would commit the item highlighted earlier.
        deselectItemAtIndex(indexOfSelectedItem());
        return;
    }
    // A typed text that leaves one item, or names one exactly, highlights it.
    if (const auto completed = completedString(text())) selectItem(*completed);
}

void QVEComboBox::comboBoxWillPopUp() {
    // Read before the text is emptied below, or the value to restore would be lost.
    previousValue_ = objectValue();
    // A box showing a listed "Red" is emptied so that the filter lets every item through; text
    // that is not in the list stays and filters.
    if (completeItemList_ && completeItemList_->contains(text())) setText(QString());
    updateFilteredListForInputString();
    textAtOpen_ = text();
    // The current value stays highlighted, so closing the list at once keeps it.
    if (previousValue_.isValid()) selectItem(previousValue_.toString());
}

// The highlighted item wins over the text: with "Red" highlighted, a typed "re" commits "Red".
// Without a highlight, an untouched box gets its old value back unreported, and typed text that
// picked no item becomes an empty value.
void QVEComboBox::comboBoxWillDismiss() {
    const int index = indexOfSelectedItem();
    const bool untouched = textAtOpen_ && *textAtOpen_ == text();
    textAtOpen_.reset();
    if (index >= 0 && index < filteredItemList_.size()) {
        setObjectValue(filteredItemList_.at(index));
    } else if (untouched) {
        // Opening empties the text to show every item: no choice and no typing keeps the value.
        setObjectValue(previousValue_);
        return;
    } else {
        setObjectValue(QString());
    }
    // An empty outcome is refused here: the old value returns and no update is reported.
    if (!acceptsEmptyValues_) {
        const QVariant value = objectValue();
        if (!value.isValid() || value.toString().isEmpty()) {
            setObjectValue(previousValue_);
            return;
        }
    }
    // The report goes out while the box still holds the choice; clearing afterwards readies it for
    // the next one.
    reportUpdate();
    if (clearsOnSelection_) setObjectValue(QVariant());
}

QRectF QVEComboBox::arrowRect() const { return {width() - kArrowWidth, 0, kArrowWidth, double(height())}; }

QSize QVEComboBox::sizeHint() const { return {100, 24}; }

void QVEComboBox::paintEvent(QPaintEvent* event) {
    {
        // This painter must end before the base class paints, since two painters cannot be active
        // on one widget.
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
    }
    View::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = arrowRect().center();
    QPainterPath chevron;
    chevron.moveTo(c + QPointF(-3.5, -1.5));
    chevron.lineTo(c + QPointF(0, 2));
    chevron.lineTo(c + QPointF(3.5, -1.5));
    p.setPen(QPen(palette().color(QPalette::Text), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevron);
}

void QVEComboBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && arrowRect().contains(event->position())) {
        setFocus(Qt::MouseFocusReason);
        if (isListShowing())
            closeList();
        else
            openList();
        return;
    }
    View::mousePressEvent(event);
}

void QVEComboBox::keyPressEvent(QKeyEvent* event) {
    const bool showing = isListShowing();
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        if (!showing) {
            openList();
            return;
        }
        const int row = indexOfSelectedItem();
        // With no highlight Down starts at row 0, while Up gives -2 and is dropped by the check
        // below; at either end the highlight stays rather than wrapping.
        const int next = event->key() == Qt::Key_Down ? (row < 0 ? 0 : row + 1) : row - 1;
        if (next >= 0 && next < list_->count()) selectItemAtIndex(next);
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (showing) {
            closeList();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (showing) {
            cancelList();
            return;
        }
        break;
    default:
        break;
    }
    View::keyPressEvent(event);
}

void QVEComboBox::focusInEvent(QFocusEvent* event) {
    View::focusInEvent(event);
    updateFilteredListForInputString();
}

void QVEComboBox::focusOutEvent(QFocusEvent* event) {
    closeList();
    View::focusOutEvent(event);
}

bool QVEComboBox::eventFilter(QObject* watched, QEvent* event) {
    // A press anywhere but the box and its list closes the list, as a menu closes.
    if (event->type() == QEvent::MouseButtonPress && isListShowing()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The box is left out because its arrow does the closing itself; closing here first would
        // make mousePressEvent open the list again.
        if (widget && widget != this && widget != list_ && !list_->isAncestorOf(widget)) closeList();
    }
    return View::eventFilter(watched, event);
}
