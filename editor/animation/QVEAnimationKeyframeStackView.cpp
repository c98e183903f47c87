/*
 * Keeps a pool of keyframe blocks in step with the selected animation and stacks them above an add
 * button. A selection change sets the animation and reloads; the reload binds block i to the i-th
 * keyframe in sorted order, makes blocks that are lacking and hides the surplus. The count of
 * shown blocks limits the layout, the focus search and the folding, so anything that depends on
 * new keyframes has to reload first. Additions go to the observer if there is one, otherwise
 * straight to the model.
 */
#include <platform/appkit/geometry.h>
#include <editor/animation/QVEAnimationKeyframeSection.h>
#include <editor/animation/QVEAnimationKeyframeStackView.h>
#include <editor/inspector/QVEColorSyncedView.h>
#include <editor/widgets/buttons/QVEAddButton.h>
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/sections/QVESectionButton.h>
#include <editor/widgets/theme/QVEStyle.h>

namespace {

constexpr double kMarkerSide = 15;
constexpr double kMarkerGap = 44;

// Colours repeat after five: index 4 takes the fifth slot, index 5 the first again and index 7 the
// third. The slots must therefore be consecutive in the enum.
QVEColorsSpace keyframeSlot(qsizetype index) {
    return QVEColorsSpace(int(QVEColorsSpace::keyframeOne) + int(index % 5));
}

} // namespace

QVEAnimationKeyframeStackView::QVEAnimationKeyframeStackView(QWidget* parent) : QWidget(parent) {
    addButton_ = new QVEAddButton(addButtonHeight, this);
    addButton_->setTitle(QStringLiteral("Add Keyframe"));
    addButton_->setFont(QVEStyle::largeFont());
    addButton_->setTextColor(QVEStyle::brightestColorText());
    addButton_->targetAction().set(this, &QVEAnimationKeyframeStackView::addButtonPressed);
    addButton_->hide();
}

void QVEAnimationKeyframeStackView::setSelectedAnimation(const QFNAnimationRef& animation) {
    animation_ = animation;
    reloadInterface();
}

QVEColorSyncedView* QVEAnimationKeyframeStackView::markerOfSection(qsizetype index) const {
    return index >= 0 && index < markers_.size() ? markers_.at(index) : nullptr;
}

void QVEAnimationKeyframeStackView::reloadInterface() {
    const QFNAnimationRef animation = animation_.lock();
    const QList<QFNAnimation::KeyframeRef> keyframes =
        animation ? animation->sortedKeyframes().toList() : QList<QFNAnimation::KeyframeRef>();
    const qsizetype count = keyframes.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Blocks are made only when the pool runs out, one block and one marker at a time, so both
        // lists keep equal length and order. With two blocks and four keyframes, new ones appear
        // at 2 and 3. A marker can keep the colour it is made with, as its position never changes.
        if (i == sections_.size()) {
            auto* section = new QVEAnimationKeyframeSection(this);
            connect(section, &QVEControlStackSection::needsLayout, this, &QVEAnimationKeyframeStackView::needsLayout);
            auto* marker = new QVEColorSyncedView(keyframeSlot(i), QSizeF(kMarkerSide, kMarkerSide), section);
            marker->setIsDimondShaped(true);
            // The marker lies over the header, so clicks must pass through it to reach what is
            // underneath.
            marker->setAttribute(Qt::WA_TransparentForMouseEvents);
            sections_ << section;
            markers_ << marker;
        }
        QVEAnimationKeyframeSection* section = sections_.at(i);
        section->setKeyframe(keyframes.at(i));
        section->setTitle(QStringLiteral("Keyframe %1").arg(i + 1));
        section->setKey(QStringLiteral("keyframeUpdated"));
        // Set again on every reload, so that blocks made before the delegate was assigned or
        // replaced also report to the current one.
        section->setControlDelegate(controlDelegate());
        // The last two keyframes of an animation stay: it needs a start and an end.
        section->deleteKeyframeButton()->setVisible(count >= 3);
        section->show();
    }
    // Surplus blocks are emptied as well as hidden, so they no longer refer to keyframes of an
    // earlier animation, and folded so that they come back closed when reused.
    for (qsizetype i = count; i < sections_.size(); ++i) {
        sections_.at(i)->setIsCollapsed(true);
        sections_.at(i)->setKeyframe(nullptr);
        sections_.at(i)->hide();
    }
    // Updated before the signal, so that a layout run in answer to it covers the new set of
    // blocks.
    shown_ = count;
    addButton_->setVisible(bool(animation));
    emit needsLayout();
}

void QVEAnimationKeyframeStackView::reloadInterfaceWithDisplay(int count) {
    reloadInterface();
    // Limited to the blocks in use: asking for 3 with two keyframes opens two. Blocks past the
    // limit keep their fold state.
    for (qsizetype i = 0; i < std::min<qsizetype>(count, shown_); ++i) sections_.at(i)->setIsCollapsed(false);
}

void QVEAnimationKeyframeStackView::expandKeyframeAtIndexWithIndex(qsizetype index) {
    reloadInterface();
    // An index outside the shown range matches no block and so folds them all.
    for (qsizetype i = 0; i < shown_; ++i) sections_.at(i)->setIsCollapsed(i != index);
}

void QVEAnimationKeyframeStackView::addKeyframe() {
    const QFNAnimationRef animation = animation_.lock();
    if (!animation) return;
    if (QVEControlObserver* observer = controlDelegate()) {
        // The editor adds it, as a step of its own.
        observer->updatedControl(this, true, QStringLiteral("addKeyframe"));
    } else if (!animation->createKeyframe()) {
        return;
    }
    // The size is read after the addition, so a keyframe the observer added during the call is
    // counted. The block opened is the last in sorted order.
    expandKeyframeAtIndexWithIndex(animation->sortedKeyframes().size() - 1);
}

// Frames each block before laying out its contents, then reads the header's frame to place the
// marker. The marker's right edge ends 44 left of the header's centre: for a centre at 150 it
// spans 91 to 106.
double QVEAnimationKeyframeStackView::layoutForWidth(double width) {
    double y = 0;
    for (qsizetype i = 0; i < shown_; ++i) {
        QVEAnimationKeyframeSection* section = sections_.at(i);
        const double h = section->heightForWidth(width);
        appkit::setFrame(section, QRectF(0, y, width, h));
        section->layoutContents();
        const QRectF header = appkit::frame(section->header());
        appkit::setFrame(markers_.at(i), QRectF(header.center().x() - kMarkerGap - kMarkerSide,
                                                header.center().y() - kMarkerSide / 2, kMarkerSide, kMarkerSide));
        markers_.at(i)->raise();
        y += h;
    }
    if (addButton_->isVisible()) {
        y += 10;
        // Centred under the blocks: at a width of 300 the left edge is at (300 - 194) / 2 = 53.
        // Together with the gap the button adds 44 to the height.
        appkit::setFrame(addButton_, QRectF((width - addButtonWidth) / 2, y, addButtonWidth, addButtonHeight));
        y += addButtonHeight;
    }
    return y;
}

void QVEAnimationKeyframeStackView::selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource*) {
    // Anything but exactly one selected animation clears the list, including a single item of
    // another type.
    setSelectedAnimation(items.size() == 1 ? std::dynamic_pointer_cast<QFNAnimation>(items.first()) : nullptr);
}

void QVEAnimationKeyframeStackView::focusUpdated(const QVEItemList& items, QVEEditorChildViewDataSource*) {
    for (const foundation::ObjectRef& item : items) {
        auto keyframe = std::dynamic_pointer_cast<QFNAnimationKeyframe>(item);
        if (!keyframe) continue;
        for (qsizetype i = 0; i < shown_; ++i)
            if (sections_.at(i)->keyframe() == keyframe) {
                // Opening one block folds the others, so if several keyframes are focused, the
                // last match stays open. The call also reloads the blocks, and the search for this
                // item ends right after it.
                expandKeyframeAtIndexWithIndex(i);
                break;
            }
    }
}
