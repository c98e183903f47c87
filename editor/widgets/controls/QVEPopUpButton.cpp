/*
 * Pairs the items of a combo box with a parallel list of model values, so that a chosen index
 * leads back to the value behind it. New choices rebuild the items where the values have titles,
 * then the selection is restored, by object identity first and by title second. Reports start from
 * the activated signal, which Qt sends for a user's choice but not for setCurrentIndex, so a value
 * shown by code is not echoed to the observer.
 */
#include <platform/graphics/fonts.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/controls/QVEModelValues.h>
#include <editor/widgets/controls/QVEPopUpButton.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/theme/QVESystemMetrics.h>

#include <QAbstractItemView>
#include <QFontMetricsF>

#include <cmath>

namespace {

QFont popUpFont() { return fontWithConditionalName(QStringLiteral("Gotham-Book"), QVESystemMetrics::systemFontSize); }

constexpr double kArrowWidth = 18;

} // namespace

QVEPopUpButton::QVEPopUpButton(QWidget* parent) : View(parent) {
    configureButton();
    connect(this, &QComboBox::activated, this, [this] { controlDidUpdate(this); });
}

void QVEPopUpButton::configureButton() {
    setFont(graphics::layoutFont(popUpFont()));
    setFocusPolicy(Qt::TabFocus);
    themeMenu(view());
    // The list sits in a pop-up container, a widget with a palette of its own, which has to be
    // themed as well.
    if (QWidget* container = view()->parentWidget()) themeMenu(container);
}

void QVEPopUpButton::themeMenu(QWidget* menu) {
    // The open menu would otherwise take the desktop's light colours inside the dark editor.
    QPalette palette = menu->palette();
    useThemeListColors(palette);
    // Unavailable items dimmed, and not etched in the desktop's light colour.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QVEStyle::dialogueSectionBackground().darker(140));
    palette.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
    menu->setPalette(palette);
    menu->setFont(graphics::layoutFont(popUpFont()));
}

void QVEPopUpButton::controlDidUpdate(QObject*) { reportUpdate(); }

QVariant QVEPopUpButton::standardizedValue() const {
    const int index = currentIndex();
    // Items added by title alone have no value behind them and report their text. Without a
    // selection the result is an invalid QVariant.
    if (selectableValues_ && index >= 0 && index < selectableValues_->size()) return selectableValues_->at(index);
    if (index < 0) return {};
    return itemText(index);
}

void QVEPopUpButton::setStandardizedValue(const QVariant& value) {
    // Remembered even if no item matches, so that setSelectableValues can try it again once the
    // choices arrive.
    previousStandardizedValue_ = value;
    if (hasMultipleValues()) {
        setCurrentIndex(-1);
        return;
    }
    // The value itself where the items stand for the values, so the second of two
    // same-named objects is not taken for the first.
    if (const int at = indexOfValue(value); at >= 0) {
        setCurrentIndex(at);
        return;
    }
    selectItemWithTitle(QVEModelValues::title(value).value_or(value.toString()));
}

int QVEPopUpButton::indexOfValue(const QVariant& value) const {
    const QFNNamed* named = QVEModelValues::named(value);
    // An index leads to its value just while both lists have the same length. Otherwise, or for a
    // value that is no named object, -1 sends the caller on to the title search.
    if (!named || !selectableValues_ || selectableValues_->size() != count()) return -1;
    for (int i = 0; i < count(); ++i)
        if (QVEModelValues::named((*selectableValues_)[i]) == named) return i;
    return -1;
}

// findText returns -1 for an unknown title, which clears the selection rather than leaving the old
// item showing.
void QVEPopUpButton::selectItemWithTitle(const QString& title) { setCurrentIndex(findText(title, Qt::MatchExactly)); }

QStringList QVEPopUpButton::itemTitles() const {
    QStringList titles;
    for (int i = 0; i < count(); ++i) titles << itemText(i);
    return titles;
}

void QVEPopUpButton::setSelectableValues(const QVariantList& values) {
    // An empty list leaves the items, the values and the selection as they were.
    if (values.isEmpty()) return;
    // Title and value are both saved before clear() empties the items. The value tells same-named
    // objects apart; the title finds the item again when the new list holds other objects of the
    // same name.
    const std::optional<QString> selectedTitle =
        currentIndex() >= 0 ? std::optional<QString>(currentText()) : std::nullopt;
    const QVariant selectedValue = currentIndex() >= 0 && selectableValues_ && selectableValues_->size() == count()
                                       ? (*selectableValues_)[currentIndex()]
                                       : QVariant();
    const QVariant& first = values.first();
    if (QVEModelValues::elementMetaData(first)) {
        // One item per display name, for its first value.
        clear();
        QVariantList kept;
        for (const QVariant& value : values) {
            const QString title = QVEModelValues::title(value).value_or(QString());
            // Skipped values stay out of kept as well, which holds both lists in step: titles A,
            // A, B give two items, and index 1 is B in each.
            if (findText(title, Qt::MatchExactly) >= 0) continue;
            addItem(title);
            kept << value;
        }
        selectableValues_ = kept;
    } else if (QVEModelValues::named(first) || first.typeId() == QMetaType::QString) {
        clear();
        for (const QVariant& value : values) addItem(QVEModelValues::title(value).value_or(value.toString()));
        selectableValues_ = values;
    } else {
        // Values of other kinds do not retitle anything: value i stands for the item already at i.
        // With items Low and High over the values 1 and 2, choosing High reports 2.
        selectableValues_ = values;
    }
    // Qt selects the first item added to an empty combo box by itself, so the selection must be
    // set again here. The author's standing choice wins; the remembered value is used when there
    // was none or the items disagree.
    if (selectedTitle && !hasMultipleValues()) {
        if (const int at = indexOfValue(selectedValue); at >= 0)
            setCurrentIndex(at);
        else
            selectItemWithTitle(*selectedTitle);
    } else
        setStandardizedValue(previousStandardizedValue_);
}

void QVEPopUpButton::addItemsWithTitles(const QStringList& titles) {
    addItems(titles);
    sizeToFit();
}

QSize QVEPopUpButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    double widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    // Text 50.2 wide gives 50.2 + 12 + 18 = 80.2, rounded up to 81 so that the title is not cut.
    return {int(std::ceil(widest + 12 + kArrowWidth)), int(std::ceil(metrics.height() + 8))};
}

void QVEPopUpButton::sizeToFit() { appkit::setFrameSize(this, QSizeF(sizeHint())); }

void QVEPopUpButton::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    const QRectF box(QPointF(0, 0), size());
    p.fillPath(graphics::Path::roundedRect(box, 4), QVEStyle::primaryTextBoxColor());
    const QColor text = isEnabled() ? QVEStyle::secondaryTextColor() : QVESystemMetrics::disabledControlTextColor();
    // With multiple values the index is -1, and the face stays blank but for the chevrons.
    if (currentIndex() >= 0)
        p.drawText(currentText(), popUpFont(), text, box.adjusted(6, 0, -kArrowWidth, 0),
                   Qt::AlignLeft | Qt::AlignVCenter);
    // Two small chevrons, up and down, in the arrow column; y up in this view.
    const double cx = box.right() - kArrowWidth / 2;
    const double cy = box.center().y();
    graphics::Path up = graphics::Path::line(QPointF(cx - 3, cy + 2), QPointF(cx, cy + 5));
    up.lineTo(QPointF(cx + 3, cy + 2));
    graphics::Path down = graphics::Path::line(QPointF(cx - 3, cy - 2), QPointF(cx, cy - 5));
    down.lineTo(QPointF(cx + 3, cy - 2));
    for (graphics::Path* chevron : {&up, &down}) {
        chevron->setLineWidth(1.5);
        p.strokePath(*chevron, text);
    }
}
