/*
 * Builds a foldable block: a header button above two rows of X and Y number fields. A header click
 * runs through toggleShown into setContentsAreShown, which stores the state, shows or hides the
 * container, lays the parts out again and emits heightChanged. The block does not resize itself,
 * so its owner has to follow that signal and read preferredHeight. Field edits bypass this path
 * and go to the observer handed to assignControlObserver.
 */
#include <editor/animation/QVEAnimationAdvancedDetailsSection.h>
#include <editor/inspector/InspectorViews.h>
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/sections/QVESectionButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <algorithm>

namespace {

constexpr double kFieldWidth = 50;
constexpr double kFieldHeight = 20;
// Tops are measured inside the container. The second row's fields end at 100 and their subtitles
// start at 102, so the shown height of 120 leaves those 18 pixels; change these values together.
constexpr double kRowTop[2] = {20, 80}; // handle 1 above handle 2
constexpr double kShownHeight = 120;

} // namespace

QVEAnimationAdvancedDetailsSection::QVEAnimationAdvancedDetailsSection(const QString& title, QWidget* parent)
    : QWidget(parent) {
    header_ = new QVESectionButton(this);
    header_->setTitle(title);
    header_->setAlignment(Qt::AlignCenter);
    header_->setNormalColor(Qt::transparent);
    header_->setIndicatorStyle(1);
    header_->setAlternateIndicatorColor(QVEStyle::dialogueHeaderColor());
    header_->setSelectedBarColor(QColor());
    header_->targetAction().set(this, &QVEAnimationAdvancedDetailsSection::headerClicked);
    container_ = new QWidget(this);
    labels_[0] = inspector_views::caption(QStringLiteral("Control Point 1"), QVEStyle::mediumFont(), container_);
    labels_[1] = inspector_views::caption(QStringLiteral("Control Point 2"), QVEStyle::mediumFont(), container_);
    for (int i = 0; i < 4; ++i) {
        fields_[i] = inspector_views::numberField(QSizeF(kFieldWidth, kFieldHeight), container_);
        subtitles_[i] = inspector_views::caption(i % 2 == 0 ? QStringLiteral("X") : QStringLiteral("Y"),
                                                 QVEStyle::mediumFont(), container_);
    }
    // Has to come last: it runs layoutParts, which reads the header, the container and all the
    // labels and fields created above.
    setContentsAreShown(false);
}

double QVEAnimationAdvancedDetailsSection::containerHeight() const { return shown_ ? kShownHeight : 0; }

double QVEAnimationAdvancedDetailsSection::preferredHeight() const { return containerTop + containerHeight(); }

void QVEAnimationAdvancedDetailsSection::setContentsAreShown(bool shown) {
    // Set before layoutParts, which sizes the container from shown_ through containerHeight: 0
    // folded or 120 open, making preferredHeight 50 or 170.
    shown_ = shown;
    container_->setVisible(shown);
    layoutParts();
    emit heightChanged();
}

void QVEAnimationAdvancedDetailsSection::toggleShown() {
    setContentsAreShown(!shown_);
    header_->setSelected(shown_);
}

void QVEAnimationAdvancedDetailsSection::assignControlObserver(QVEControlObserver* observer) {
    const QVEKeyedReceivers receivers = keyedReceivers();
    for (auto it = receivers.cbegin(); it != receivers.cend(); ++it) {
        // Keys come from keyedReceivers, so a field reports under the same key it is listed by.
        it.value()->setKey(it.key());
        it.value()->setControlDelegate(observer);
    }
}

QVEKeyedReceivers QVEAnimationAdvancedDetailsSection::keyedReceivers() const {
    return {{QStringLiteral("controlPoint1X"), fields_[0]},
            {QStringLiteral("controlPoint1Y"), fields_[1]},
            {QStringLiteral("controlPoint2X"), fields_[2]},
            {QStringLiteral("controlPoint2Y"), fields_[3]}};
}

void QVEAnimationAdvancedDetailsSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void QVEAnimationAdvancedDetailsSection::layoutParts() {
    const int w = width();
    header_->setGeometry(0, 0, w, int(headerHeight));
    container_->setGeometry(0, int(containerTop), w, int(containerHeight()));
    // Both rows' fields start at one edge, past the wider caption.
    const int fieldsLeft = 10 + std::max(labels_[0]->width(), labels_[1]->width()) + 20;
    for (int row = 0; row < 2; ++row) {
        const int top = int(kRowTop[row]);
        labels_[row]->move(10, top + (int(kFieldHeight) - labels_[row]->height()) / 2);
        for (int column = 0; column < 2; ++column) {
            // Fields are stored row by row, the order keyedReceivers relies on: row 1, column 0
            // gives index 2, controlPoint2X. With a wider caption of 90 the columns start at 120
            // and 180.
            const int i = row * 2 + column;
            const int left = fieldsLeft + column * int(kFieldWidth + 10);
            fields_[i]->setGeometry(left, top, int(kFieldWidth), int(kFieldHeight));
            subtitles_[i]->move(left + (int(kFieldWidth) - subtitles_[i]->width()) / 2, top + int(kFieldHeight) + 2);
        }
    }
}
