/*
 * Builds the inspector for the selected rules and adapts it to their kind. The constructor creates
 * every control once; selectionUpdated then works out the event type the rules share and from it
 * sets texts, lists and visibility. Heights come last, because the panel measures only what is not
 * hidden. Values are tied to rule keys through keyedReceivers, and the effects table is also
 * filled directly when exactly one rule is selected.
 */
#include <platform/appkit/geometry.h>
#include <library/model/QFNEventRule.h>
#include <editor/inspector/QVEMetaDataComboBox.h>
#include <editor/inspector/QVEResizingContainer.h>
#include <editor/inspector/QVEValueDial.h>
#include <editor/interaction/QVEEventRuleEditing.h>
#include <editor/interaction/views/QVEEventBackgroundView.h>
#include <editor/interaction/views/QVEEventEffectsTableView.h>
#include <editor/interaction/views/QVEEventStackView.h>
#include <editor/widgets/buttons/QVEAddButton.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVEPopUpButton.h>
#include <editor/widgets/customdrawn/QVESegmentedControl.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPointer>

namespace {

// Made without a parent; the caller places it in the stack, the panel or the direction row.
QVELabelTextField* caption(const QString& text = QString()) {
    auto* label = new QVELabelTextField();
    label->setThemeFont(QVEStyle::mediumFont());
    label->setTextColor(QVEStyle::secondaryTextColor());
    label->setText(text);
    return label;
}

QVESegmentedControl* segments(const QStringList& labels) {
    auto* control = new QVESegmentedControl(labels);
    control->setBackgroundColor(QVEStyle::sidePanelColor());
    control->setSelectedColor(QVEStyle::primaryTextBoxColor());
    control->setHighlightColor(QVEStyle::brighterPanelColor());
    // The fills here are dark: titles are light, the chosen one in the highlight colour.
    control->setTextColor(QVEStyle::secondaryTextColor());
    control->setSelectedTextColor(QVEStyle::highlightColor());
    control->setHighlightTextColor(QVEStyle::brightestColor());
    control->setSelectedSegment(control->selectedSegment()); // the titles take the colours
    // Two segments of 60 fill the frame of 120 set below, so this helper suits exactly two labels.
    for (int i = 0; i < labels.size(); ++i) control->setSize(QSizeF(60, 20), i);
    appkit::setFrameSize(control, QSizeF(120, 20));
    return control;
}

} // namespace

// The order of the calls is the layout: each added view goes to the row or column opened last, so
// moving a line moves its control.
QVEEventStackView::QVEEventStackView(QWidget* parent) : QVEControlStackView(parent) {
    addStackSectionWithTitle(QStringLiteral("Interaction"), false);
    addStackRow();
    sourceLabel_ = caption(QStringLiteral("Trigger :"));
    addStackView(sourceLabel_);
    addStackColumn();
    // The plain name and the box after it share one column; selectionUpdated shows one of the two.
    sourceName_ = caption();
    appkit::setFrameSize(sourceName_, QSizeF(160, 20));
    addStackView(sourceName_);
    sourceSelection_ = new QVEMetaDataComboBox();
    sourceSelection_->setAcceptsEmptyValues(false);
    appkit::setFrameSize(sourceSelection_, QSizeF(160, 20));
    addStackView(sourceSelection_);
    addStackRow();
    triggerBackground_ = new QVEEventBackgroundView();
    preamble_ = caption();
    duration_ = new QVENumberTextField();
    duration_->setUnit(QStringLiteral("s"));
    appkit::setFrameSize(duration_, QVEResizingContainer::mediumFieldSize());
    target_ = new QVEMetaDataComboBox();
    target_->setPlaceholderText(QStringLiteral("Layer Name"));
    appkit::setFrameSize(target_, QSizeF(QVEResizingContainer::largeFieldSize().width(), 20));
    state_ = segments({QStringLiteral("Starts"), QStringLiteral("Ends")});
    motion_ = segments({QStringLiteral("Tilted"), QStringLiteral("Shaken")});
    dial_ = new QVEValueDial();
    dial_->setShowFields(true);
    // The tilt direction: its caption with the pop-up beside it.
    directionRow_ = new QWidget();
    // Caption and pop-up are wrapped in one widget because the panel stacks the views below its
    // first line one under another; separately they would land on two lines.
    optionLabel_ = caption(QStringLiteral("in the direction: "));
    optionLabel_->setParent(directionRow_);
    optionLabel_->setGeometry(0, 0, 110, 20);
    option_ = new QVEPopUpButton(directionRow_);
    option_->setSelectableValues(
        {QStringLiteral("Up"), QStringLiteral("Down"), QStringLiteral("Left"), QStringLiteral("Right")});
    // Starts where the caption's 110 end, and the row's width is the sum of both.
    option_->setGeometry(110, 0, int(QVEResizingContainer::largeFieldSize().width()), 22);
    directionRow_->resize(110 + int(QVEResizingContainer::largeFieldSize().width()), 22);
    // All controls of all kinds are handed over at once. The panel becomes their parent and later
    // skips the hidden ones, so a change of kind needs only visibility and a new layout.
    triggerBackground_->setRows(preamble_, {duration_, target_, state_, motion_}, {dial_, directionRow_});
    addStackView(triggerBackground_);
    addStackRowWithDividerAbove(true);
    effectLabel_ = caption(QStringLiteral("Play:"));
    addStackView(effectLabel_);
    addStackRow();
    effects_ = new QVEEventEffectsTableView();
    // Two boxes of 132 and 11 between and before them make 275. The height is 0 because the table
    // sets its own as soon as it gets rows.
    appkit::setFrameSize(effects_, QSizeF(2 * QVEEventEffectsTableView::BoxWidth + 11, 0));
    addStackView(effects_);
    addStackRow();
    add_ = new QVEAddButton(20);
    add_->setTitle(QStringLiteral("Play More"));
    addStackView(add_);
}

QVEKeyedReceivers QVEEventStackView::keyedReceivers() const {
    // Starts from the base class's receivers so that those stay connected. A control missing from
    // this map has no key by which it could be found.
    QVEKeyedReceivers receivers = QVEControlStackView::keyedReceivers();
    receivers.insert(QStringLiteral("triggerID"), sourceSelection_);
    receivers.insert(QStringLiteral("targetID"), target_);
    receivers.insert(QStringLiteral("angleRange"), dial_);
    receivers.insert(QStringLiteral("pressDuration"), duration_);
    receivers.insert(QStringLiteral("state"), state_);
    receivers.insert(QStringLiteral("deviceMotionState"), motion_);
    receivers.insert(QStringLiteral("tiltOption"), option_);
    receivers.insert(QStringLiteral("actions"), effects_);
    receivers.insert(QStringLiteral("addAction"), add_);
    return receivers;
}

// The bits that all selected rules have in common. An empty selection, or a single item that is no
// rule, gives the empty type.
QVEEventType QVEEventStackView::commonEventType(const QVEItemList& items) {
    if (items.isEmpty()) return {};
    // Starts with every bit set, so the first rule's type passes unchanged; raw values 12 and 8
    // then leave 8. The check for an empty list keeps the all-ones value from getting out.
    QVEEventType common(~qint64(0));
    for (const foundation::ObjectRef& item : items) {
        auto rule = std::dynamic_pointer_cast<QFNEventRule>(item);
        if (!rule) return {};
        common = common & QVEEventRuleEditing::type(*rule);
    }
    return common;
}

QString QVEEventStackView::triggerLabelText(QVEEventType kind) {
    // Stays empty when no group matches, which gives "Trigger :", the text the caption starts
    // with. Each word carries its own trailing space, and the first matching group wins.
    QString word;
    if (kind.intersects(QVEEventType(63)))
        word = QStringLiteral("Layer ");
    else if (kind.intersects(QVEEventType::dialogue()))
        word = QStringLiteral("Dialogue ");
    else if (kind.intersects(QVEEventType::action()))
        word = QStringLiteral("Action ");
    else if (kind.intersects(QVEEventType::video()))
        word = QStringLiteral("Video ");
    return QStringLiteral("Trigger ") + word + QStringLiteral(":");
}

bool QVEEventStackView::hasTriggerSource(QVEEventType kind) {
    // Tested first, so a type with a motion bit has no source to choose even if it also has bits
    // of another group.
    if (kind.intersects(QVEEventType::motion())) return false;
    return kind.intersects(QVEEventType(63) | QVEEventType::dialogue() | QVEEventType::action() |
                           QVEEventType::video());
}

QString QVEEventStackView::preambleText(QVEEventType kind, const QString& triggerName) {
    // Compares the whole value, so a selection whose common type is empty or a mix of bits ends in
    // the default. selectionUpdated hides the label when the text is empty.
    switch (kind.rawValue()) {
    case QVEEventType::Tap:
        return QStringLiteral("When tapped");
    case QVEEventType::Press:
        return QStringLiteral("When pressed for");
    case QVEEventType::DragEnded:
        return QStringLiteral("When dragged to");
    case QVEEventType::Swipe:
        return QStringLiteral("When swiped towards");
    case QVEEventType::DialogueBegan:
    case QVEEventType::DialogueEnded:
        // The sentence goes on in the segments beside it, "Starts" or "Ends".
        return QStringLiteral("When");
    case QVEEventType::ActionBegan:
    case QVEEventType::ActionEnded:
        // A trigger named "Wave" gives "When Wave"; without a name the general word stands in.
        return QStringLiteral("When ") + (triggerName.isEmpty() ? QStringLiteral("action") : triggerName);
    case QVEEventType::VideoBegan:
    case QVEEventType::VideoEnded:
        return QStringLiteral("When ") + (triggerName.isEmpty() ? QStringLiteral("video") : triggerName);
    case QVEEventType::Tilt:
    case QVEEventType::Shake:
        return QStringLiteral("When device is");
    case QVEEventType::SceneStart:
        return QStringLiteral("When the scene starts");
    default:
        return {};
    }
}

// Expects to run again for each new selection: texts, visibility, the effects' rows and the
// heights are all set anew, so nothing depends on what was selected before.
void QVEEventStackView::selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) {
    QVEControlStackView::selectionUpdated(items, dataSource);
    const QVEEventType kind = commonEventType(items);
    sourceLabel_->setText(triggerLabelText(kind));
    // The trigger by name: the layer or action the rule listens to.
    QString triggerName;
    // Only the first rule gives the name, even when several are selected.
    if (auto rule = items.isEmpty() ? nullptr : std::dynamic_pointer_cast<QFNEventRule>(items.first())) {
        const std::optional<QString> trigger = QVEEventRuleEditing::triggerID(*rule);
        // The ID stands in as the name until an item with a name is found, and remains if there is
        // none.
        triggerName = trigger.value_or(QString());
        // The device is not an item of the scene, so there is nothing to look up for it.
        if (trigger && dataSource && *trigger != QVEEventRuleEditing::deviceTrigger()) {
            for (const quint64 type : {1ull, 2ull}) {
                foundation::ObjectRef found;
                // The result is read right after the call, so this lookup counts on the callback
                // running before requestItemWithID returns.
                dataSource->requestItemWithID(*trigger, type, [&found](const foundation::ObjectRef& f) { found = f; });
                if (auto named = dynamic_cast<QFNNamed*>(found.get())) {
                    triggerName = named->name();
                    break;
                }
            }
        }
    }
    sourceName_->setText(triggerName);
    // A rule with a choosable source gets the box, others the plain name; never both.
    const bool choosesTrigger = hasTriggerSource(kind);
    sourceName_->setVisible(!choosesTrigger);
    sourceSelection_->setVisible(choosesTrigger);
    if (choosesTrigger && dataSource && !items.isEmpty()) {
        // What the trigger can be: actions for action rules, video layers for video
        // rules, any layer otherwise; the rule's own trigger stays shown by name.
        quint64 type = 1;
        QVEEditorChildViewDataSource::ItemFilter filter;
        if (kind.intersects(QVEEventType::action())) {
            type = 2;
            sourceSelection_->setPlaceholderText(QStringLiteral("Action"));
        } else if (kind.intersects(QVEEventType::video())) {
            sourceSelection_->setPlaceholderText(QStringLiteral("Video Layer"));
            // Null elements and those that are no model are refused before the link type is read.
            filter = [](const foundation::ObjectRef& element) {
                auto model = std::dynamic_pointer_cast<QFNModel>(element);
                return model && model->linkedType() == 4;
            };
        }
        // Taken before the list is replaced and set again afterwards, so the rule's trigger stays
        // shown. The callback holds its own copy and a weak pointer to the box, and may thus run
        // later.
        const QVariant shown = sourceSelection_->standardizedValue();
        QPointer<QVEMetaDataComboBox> box(sourceSelection_);
        dataSource->requestItemMetadataOfType(type, QString(), filter,
                                              [box, shown](const QList<QFNElementMetaDataRef>& list) {
                                                  if (!box) return;
                                                  box->setMetaDataList(list);
                                                  if (shown.isValid()) box->setStandardizedValue(shown);
                                              });
    }
    // The target box belongs to the drag sentence alone, so its list is fetched only for that
    // kind, with the shown value kept in the same way.
    if (kind.rawValue() == QVEEventType::DragEnded && dataSource) {
        const QVariant shown = target_->standardizedValue();
        QPointer<QVEMetaDataComboBox> box(target_);
        dataSource->requestItemMetadataOfType(1, QString(), {}, [box, shown](const QList<QFNElementMetaDataRef>& list) {
            if (!box) return;
            box->setMetaDataList(list);
            if (shown.isValid()) box->setStandardizedValue(shown);
        });
    }
    const QString preamble = preambleText(kind, triggerName);
    preamble_->setText(preamble);
    preamble_->setVisible(!preamble.isEmpty());
    // Controls for one kind are matched against the exact value; a mixed selection shows none of
    // them.
    const qint64 raw = kind.rawValue();
    duration_->setVisible(raw == QVEEventType::Press);
    target_->setVisible(raw == QVEEventType::DragEnded);
    dial_->setVisible(raw == QVEEventType::Swipe);
    state_->setVisible(kind.intersects(QVEEventType::dialogue() | QVEEventType::action() | QVEEventType::video()) &&
                       QVEEventType(raw).name().contains(' '));
    // The empty type is contained in every set, so it has to be excluded, or rules with nothing in
    // common would show these segments.
    motion_->setVisible(QVEEventType::motion().contains(kind) && !kind.isEmpty());
    directionRow_->setVisible(raw == QVEEventType::Tilt);
    // Effects belong to one rule; with none or several selected, the caption, table and button are
    // hidden.
    const bool one = items.size() == 1;
    effectLabel_->setVisible(one);
    effects_->setVisible(one);
    add_->setVisible(one);
    if (one) {
        // Has to precede the value, since the rows receive their data source while they are being
        // created.
        effects_->setModelDataSource(dataSource);
        effects_->setStandardizedValue(QVEEventRuleEditing::valueForKey(
            *std::static_pointer_cast<QFNEventRule>(items.first()), QStringLiteral("actions")));
    } else {
        // An invalid value turns into an empty list, which removes the old rows and brings the
        // table's height to 0.
        effects_->setStandardizedValue(QVariant());
    }
    // The panel is as high as the rows the kind shows.
    const double panelWidth = std::max(200.0, double(width()) - 16);
    // Follows all the setVisible calls above, because hidden views add nothing to the height.
    appkit::setFrameSize(triggerBackground_, QSizeF(panelWidth, triggerBackground_->layoutForWidth(panelWidth)));
    // Runs last, when the panel and the effects table have their final heights for the stack to
    // place.
    layoutForWidth(width());
}
