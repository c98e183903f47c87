/*
 * Suggests candidates by name while the user types and clears any text that names none of them
 * when editing ends. Each user edit runs updatedCompleteList, which rebuilds matches_ and the
 * popover's list in the same order; useSelectedItem depends on that, using the list's current row
 * as an index into matches_. Tab and Return are caught on their press in event(), the arrows on
 * their release.
 */
#include <platform/graphics/fonts.h>
#include <platform/appkit/events.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/popover.h>
#include <editor/widgets/controls/QVEModelValues.h>
#include <editor/widgets/popovers/QVEAutocompleteTextField.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QKeyEvent>
#include <QListWidget>

#include <algorithm>

namespace {
constexpr int kListWidth = 200;
constexpr int kRowHeight = 17;
constexpr int kRowSpacing = 2;

// Gives an empty string for a value that is not a named object.
QString nameOf(const QVariant& value) {
    const QFNNamed* named = QVEModelValues::named(value);
    return named ? named->name() : QString();
}
} // namespace

QVEAutocompleteTextField::QVEAutocompleteTextField(QWidget* parent)
    : QVETextField(parent), list_(new QListWidget), popover_(new appkit::Popover(this)) {
    // The list never takes the keyboard: typing stays in the field.
    list_->setFocusPolicy(Qt::NoFocus);
    // The list view puts its spacing around each item, so 1 above and 1 below add up to the 2
    // between rows.
    list_->setSpacing(kRowSpacing / 2);
    list_->setUniformItemSizes(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setFont(graphics::layoutFont(QVEStyle::mediumFont()));
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = list_->palette();
    useThemeListColors(palette);
    list_->setPalette(palette);
    // A candidate taken by the pointer ends the edit there: the field reports it once.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        useSelectedItem();
        endEditing();
    });
    // Stays open while the author types elsewhere; only an empty match list or a choice closes it.
    popover_->setBehavior(appkit::Popover::Behavior::ApplicationDefined);
    popover_->setContentView(list_);
    // textEdited fires for the user's changes only, not for setText(), so taking a candidate does
    // not open the list again.
    connect(this, &QLineEdit::textEdited, this, [this] { updatedCompleteList(); });
}

QVEAutocompleteTextField::~QVEAutocompleteTextField() = default;

void QVEAutocompleteTextField::setSelectedItem(const QVariant& item) {
    selectedItem_ = item;
    setText(nameOf(item));
}

// A value without a name is ignored and the field keeps what it shows.
void QVEAutocompleteTextField::setStandardizedValue(const QVariant& value) {
    if (QVEModelValues::named(value)) setSelectedItem(value);
}

// Three rows take 3 * (17 + 2) = 57, provided MaximumVisibleRows is at least 3; rows beyond the
// maximum add no height and are reached by scrolling.
double QVEAutocompleteTextField::listHeight(int rows) const {
    return std::min(rows, MaximumVisibleRows) * (kRowHeight + kRowSpacing);
}

void QVEAutocompleteTextField::updatedCompleteList() {
    matches_.clear();
    const QString typed = text();
    // Every name contains the empty string, so without this test an emptied field would list all
    // the candidates. The match may lie anywhere in the name but respects case: "ria" finds
    // "Arial", "ar" does not.
    if (!typed.isEmpty())
        for (const QVariant& candidate : selectableValues_)
            if (nameOf(candidate).contains(typed, Qt::CaseSensitive)) matches_ << candidate;
    list_->clear();
    for (const QVariant& match : matches_) {
        auto* row = new QListWidgetItem(nameOf(match), list_);
        row->setSizeHint(QSize(kListWidth, kRowHeight));
    }
    if (matches_.isEmpty()) {
        popover_->close();
        return;
    }
    // Set on every edit, also while the popover is open, so its height follows the number of
    // matches.
    popover_->setContentSize(QSize(kListWidth, int(listHeight(int(matches_.size())))));
    if (!popover_->isShown())
        popover_->showRelativeTo(appkit::bounds(this), this,
                                 appkit::isFlipped(this) ? appkit::Popover::Edge::MaxY : appkit::Popover::Edge::MinY);
}

void QVEAutocompleteTextField::useSelectedItem() {
    const int row = list_->currentRow();
    // The current row is -1 until one is chosen; the text then stays as typed and only the popover
    // closes.
    if (row >= 0 && row < matches_.size()) setSelectedItem(matches_[row]);
    popover_->close();
}

void QVEAutocompleteTextField::controlTextDidEndEditing() {
    QVETextField::controlTextDidEndEditing();
    const QString typed = text();
    const bool named = std::any_of(selectableValues_.begin(), selectableValues_.end(),
                                   [&](const QVariant& candidate) { return nameOf(candidate) == typed; });
    // Only an exact name is kept, so a partial one such as "Ari" is cleared even though it had
    // matches.
    if (!named) setText(QString());
}

// Handled here because QWidget's event() uses Tab to move the focus before keyPressEvent() would
// see it.
bool QVEAutocompleteTextField::event(QEvent* event) {
    // Tab moves the focus and Return ends the edit on their press, before any release
    // reaches the field: the candidate is taken first, so that end reports it.
    if (event->type() == QEvent::KeyPress && popover_->isShown()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) useSelectedItem();
    }
    // The key still goes on to the field, which does its usual work with the candidate's name
    // already in place.
    return QVETextField::event(event);
}

void QVEAutocompleteTextField::keyReleaseEvent(QKeyEvent* event) {
    QVETextField::keyReleaseEvent(event);
    if (!popover_->isShown()) return;
    const int count = list_->count();
    switch (appkit::keyCodeForQtKey(event->key())) {
    case appkit::keycode::Space:
        useSelectedItem();
        break;
    case appkit::keycode::DownArrow:
        // With no current row this gives -1 + 1 = 0, the first match; on the last row it stays
        // there.
        list_->setCurrentRow(std::min(list_->currentRow() + 1, count - 1));
        list_->scrollToItem(list_->currentItem());
        break;
    case appkit::keycode::UpArrow:
        // Stops at the first row, and from no current row (-1) it also lands on row 0.
        list_->setCurrentRow(std::max(list_->currentRow() - 1, 0));
        list_->scrollToItem(list_->currentItem());
        break;
    default:
        break;
    }
}
