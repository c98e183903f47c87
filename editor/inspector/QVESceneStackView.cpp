/*
 * Lays out the scene's alignment pop-ups and offset fields and files each control in one map under
 * its model key. The constructor fills the map once, the pop-ups directly and the rest through two
 * helpers that create, add and register a control. keyedReceivers then hands the map on together
 * with the base class's receivers. A key must match the scene's name for the value, because the
 * map is the link between the two.
 */
#include <platform/appkit/geometry.h>
#include <library/model/QFNSceneModel.h>
#include <editor/inspector/QVEControlStackSection.h>
#include <editor/inspector/QVEResizingContainer.h>
#include <editor/inspector/QVESceneStackView.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVEPopUpButton.h>
#include <editor/widgets/controls/QVESwitchButton.h>

QVESceneStackView::QVESceneStackView(QWidget* parent) : QVEControlStackView(parent) {
    addStackSectionWithTitle(QStringLiteral("Scene Alignment"));
    addStackRow();
    addStackLabelWithString(QStringLiteral("Horizontal Alignment"));
    horizontal_ = new QVEPopUpButton();
    horizontal_->addItemsWithTitles(QFNSceneModel::horizontalAlignmentNames());
    addStackView(horizontal_);
    // The new column puts the vertical pop-up beside the horizontal one instead of below it.
    addStackColumn();
    addStackLabelWithString(QStringLiteral("Vertical Alignment"));
    vertical_ = new QVEPopUpButton();
    vertical_->addItemsWithTitles(QFNSceneModel::verticalAlignmentNames());
    addStackView(vertical_);
    controls_.insert(QStringLiteral("horizontalAlignmentName"), horizontal_);
    controls_.insert(QStringLiteral("verticalAlignmentName"), vertical_);

    struct Device {
        const char* title;
        const char* suffix;
        bool switched;
    };
    for (const Device& device : {Device{"Custom Offset", "", false}, Device{"Custom Offset Phone", "Phone", true},
                                 Device{"Custom Offset TV", "TV", true}}) {
        // The suffix sits in the middle of the keys: "Phone" gives "customOffsetPhoneX" and
        // "customOffsetPhoneY" for the fields, then "customOffsetPhoneXActive" and
        // "customOffsetPhoneYActive" for the switches.
        const QString base = QStringLiteral("customOffset") + QString::fromUtf8(device.suffix);
        addStackRowWithDividerAbove(true);
        addStackLabelWithString(QString::fromUtf8(device.title));
        addStackRow();
        addStackLabelWithString(QStringLiteral("x"));
        QVENumberTextField* x = offsetField(base + QLatin1Char('X'));
        addStackColumn();
        addStackLabelWithString(QStringLiteral("y"));
        QVENumberTextField* y = offsetField(base + QLatin1Char('Y'));
        // The default offset ends here, so its fields get no switch and no lock.
        if (!device.switched) continue;
        addStackRowWithDividerAbove(true);
        addStackLabelWithString(QStringLiteral("Active"));
        // The fields are created before the switches because each switch needs the field it locks.
        // Both rows run x then y, which puts a switch under its own field.
        activeSwitch(base + QStringLiteral("XActive"), x);
        addStackColumn();
        addStackLabelWithString(QStringLiteral("Active"));
        activeSwitch(base + QStringLiteral("YActive"), y);
    }
}

QVENumberTextField* QVESceneStackView::offsetField(const QString& key) {
    auto* field = new QVENumberTextField();
    appkit::setFrameSize(field, QVEResizingContainer::mediumFieldSize());
    addStackView(field);
    controls_.insert(key, field);
    return field;
}

QVESwitchButton* QVESceneStackView::activeSwitch(const QString& key, QVENumberTextField* field) {
    auto* button = new QVESwitchButton();
    addStackView(button);
    setLock(button, field);
    controls_.insert(key, button);
    return button;
}

QVEKeyedReceivers QVESceneStackView::keyedReceivers() const {
    // Starts from the base class's receivers so that this stack adds to them and does not replace
    // them.
    QVEKeyedReceivers receivers = QVEControlStackView::keyedReceivers();
    receivers.insert(controls_);
    return receivers;
}
