/*
 * Lays out three captioned rows and connects them to the scene: two combo boxes choose layers, and
 * an embedded linking control handles the audio file. A selection change asks the data source for
 * two layer lists, one filtered by mayTrigger and one unfiltered, and each callback fills its own
 * box. Values travel separately, through the key-to-control map that keyedReceivers returns.
 * Layout is a chain in which each row is placed from the one above, so the trigger row has to come
 * first.
 */
#include <platform/appkit/geometry.h>
#include <library/model/QFNSceneLayerModel.h>
#include <editor/inspector/InspectorViews.h>
#include <editor/inspector/QVEDiscourseLinkingControl.h>
#include <editor/inspector/QVELayerLinkingControl.h>
#include <editor/inspector/QVEMetaDataComboBox.h>
#include <editor/widgets/aligner/QVEControlAligner.h>
#include <editor/widgets/controls/QVEEditorChildViewDataSource.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/popovers/QVEToolTip.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPainter>
#include <QPointer>

namespace {

using Rule = QVEControlAlignmentRule;
constexpr quint64 kLayerItems = 1;
constexpr double kBoxX = 94;
const QSizeF kBoxSize(145, 26);

// Takes the combined rule flags as an integer and converts them back to Rule here, so that the
// calls below need no cast.
void align(QWidget* view, QWidget* reference, std::int64_t rule, double dx = 0, double dy = 0) {
    QVEControlAligner::alignView(view, reference, Rule(rule), dx, dy);
}

} // namespace

QVEDiscourseLinkingControl::QVEDiscourseLinkingControl(QWidget* parent)
    : QVEResizingContainer(parent),
      triggerLabel_(inspector_views::caption(QStringLiteral("Trigger:"), QVEStyle::mediumFont(), this)),
      trigger_(new QVEMetaDataComboBox(this)),
      speakerLabel_(inspector_views::caption(QStringLiteral("Speaker:"), QVEStyle::mediumFont(), this)),
      speaker_(new QVEMetaDataComboBox(this)),
      audioLabel_(inspector_views::caption(QStringLiteral("Audio File:"), QVEStyle::mediumFont(), this)),
      linked_(new QVELayerLinkingControl(this)),
      toolTip_(new QVEToolTip(QStringLiteral("What causes the dialogue to play."), this)) {
    trigger_->setAcceptsEmptyValues(false);
    linked_->setInset({0, 0});
}

// The labels stack downwards from the trigger label at (15, 20), and each box is centred
// vertically on its label. Setting a box's origin afterwards replaces x with kBoxX and keeps the y
// that the alignment has just computed, so the alignment must run first.
QSizeF QVEDiscourseLinkingControl::resizeInSize(const QSizeF& size) {
    const double w = size.width();
    appkit::setFrameOrigin(triggerLabel_, {15, 20});
    appkit::setFrameSize(trigger_, kBoxSize);
    align(trigger_, triggerLabel_, Rule::ViewMidY | Rule::ReferenceMidY);
    align(toolTip_, triggerLabel_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY);
    appkit::setFrameOrigin(trigger_, {kBoxX, appkit::frame(trigger_).y()});
    align(speakerLabel_, triggerLabel_, Rule::ViewMinX | Rule::ReferenceMinX | Rule::ViewMinY | Rule::ReferenceMaxY, 0,
          24);
    appkit::setFrameSize(speaker_, kBoxSize);
    align(speaker_, speakerLabel_, Rule::ViewMidY | Rule::ReferenceMidY);
    appkit::setFrameOrigin(speaker_, {kBoxX, appkit::frame(speaker_).y()});
    align(audioLabel_, speakerLabel_, Rule::ViewMinX | Rule::ReferenceMinX | Rule::ViewMinY | Rule::ReferenceMaxY, 0,
          24);
    // Takes the width right of kBoxX less a margin of 13: a width of 395 gives 395 - 94 - 13 =
    // 288, and widths below 107 give 0 instead of a negative size.
    linked_->resizeInSize({std::max(0.0, w - kBoxX - 13), 0});
    align(linked_, audioLabel_, Rule::ViewMidY | Rule::ReferenceMidY);
    // Uses the left edge of trigger_, which must already have its final x by now.
    align(linked_, trigger_, Rule::ViewMinX | Rule::ReferenceMinX);
    return fitFrameToSubviews(w);
}

QVEKeyedReceivers QVEDiscourseLinkingControl::keyedReceivers() const {
    QVEKeyedReceivers receivers{{QStringLiteral("triggerID"), trigger_}, {QStringLiteral("speakingID"), speaker_}};
    // Of the keys the embedded control offers, just "linkedName" is passed on, and when it is
    // absent no entry is made for it.
    const QVEKeyedReceivers linked = linked_->keyedReceivers();
    if (linked.contains(QStringLiteral("linkedName")))
        receivers.insert(QStringLiteral("linkedName"), linked.value(QStringLiteral("linkedName")));
    return receivers;
}

bool QVEDiscourseLinkingControl::mayTrigger(const foundation::ObjectRef& item) {
    auto* layer = dynamic_cast<QFNSceneLayerModel*>(item.get());
    if (!layer) return false;
    // The walk starts at the parent, so a layer's own active character does not rule it out. For a
    // layer in a plain group inside an active character, the group passes, the character is
    // reached next and the result is false. The walk ends at the first parent that is not a scene
    // layer.
    for (QFNModelRef parent = layer->parentModel(); parent; parent = parent->parentModel()) {
        auto* above = dynamic_cast<QFNSceneLayerModel*>(parent.get());
        if (!above) break;
        if (above->characterActive()) return false;
    }
    return true;
}

void QVEDiscourseLinkingControl::selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) {
    if (dataSource) {
        // The callbacks hold guarded pointers instead of this: if the control is destroyed before
        // a list arrives, the pointer is null and the list is dropped.
        QPointer<QVEMetaDataComboBox> trigger(trigger_), speaker(speaker_);
        dataSource->requestItemMetadataOfType(kLayerItems, QString(), &QVEDiscourseLinkingControl::mayTrigger,
                                              [trigger](const QList<QFNElementMetaDataRef>& list) {
                                                  if (trigger) trigger->setMetaDataList(list);
                                              });
        dataSource->requestItemMetadataOfType(kLayerItems, QString(), {},
                                              [speaker](const QList<QFNElementMetaDataRef>& list) {
                                                  if (speaker) speaker->setMetaDataList(list);
                                              });
    }
    // Runs without a data source too; in that case the two boxes keep the lists they have.
    linked_->selectionUpdated(items, dataSource);
}

void QVEDiscourseLinkingControl::paintEvent(QPaintEvent* event) {
    QVEResizingContainer::paintEvent(event);
    QPainter p(this);
    p.fillRect(QRectF(0, 0, width(), 1), QVEStyle::mainButtonColor());
}
