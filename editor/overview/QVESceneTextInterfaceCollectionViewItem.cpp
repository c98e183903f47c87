/*
 * Adds a strip under the scene tile with one check box for the reading interface and keeps the
 * box's wording in step with its state. A press takes two paths: clicked sends the tile to the
 * target, and toggled refreshes the text, tooltip and colour through showReading().
 */
#include <editor/overview/OverviewLook.h>
#include <editor/overview/QVESceneTextInterfaceCollectionViewItem.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QCheckBox>
#include <QHBoxLayout>

namespace {

// Warm enough to be seen on the dark strip.
const QColor kReadingOffColor(0xF0, 0xA0, 0x50);

} // namespace

QWidget* QVESceneTextInterfaceCollectionViewItem::loadView() {
    QWidget* view = QVESceneCollectionViewItem::loadView();
    auto* strip = new QWidget(view);
    strip->setObjectName(QStringLiteral("textInterfaceButtonBackground"));
    // Ends at 154 + 20 = 174, the same number tileHeight() returns.
    strip->setGeometry(0, 154, 172, 20);
    QColor background = QVEStyle::darkestColor();
    background.setAlphaF(0.8);
    detail::fillWith(strip, background);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 0, 8, 0);
    button_ = new QCheckBox(QStringLiteral("Reading Interface"), strip);
    button_->setObjectName(QStringLiteral("textInterfaceButton"));
    button_->setFont(detail::sized(QVEStyle::mediumFont(), 10));
    detail::fillWith(button_, Qt::transparent);
    row->addWidget(button_);
    // clicked is not emitted by setChecked(), so code can set the switch without sending the
    // action, while toggled below still updates the wording.
    connect(button_, &QCheckBox::clicked, this, &QVESceneTextInterfaceCollectionViewItem::textInterfaceButtonPressed);
    // A scene starts without reading, so its text and narration stay away: the tile says so.
    connect(button_, &QCheckBox::toggled, this, [this](bool on) { showReading(on); });
    // toggled fires on a change alone, so the starting state has to be shown by hand.
    showReading(button_->isChecked());
    return view;
}

QCheckBox* QVESceneTextInterfaceCollectionViewItem::textInterfaceButton() {
    view();
    return button_;
}

void QVESceneTextInterfaceCollectionViewItem::showReading(bool on) {
    button_->setText(on ? QStringLiteral("Reading Interface") : QStringLiteral("Reading Interface: off"));
    button_->setToolTip(on ? QString() : QStringLiteral("This scene shows no text and plays no narration."));
    button_->setStyleSheet(on ? QString() : QStringLiteral("color: %1;").arg(kReadingOffColor.name()));
}
