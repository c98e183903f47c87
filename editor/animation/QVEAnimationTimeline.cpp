/*
 * Turns the selected actions into a scrolled plan of rows, paints it, and turns mouse input on it
 * into selection, scrubbing and new key times. selectItems() fills allAnimations_, reloadData()
 * drops stale keyframes and has replan() rebuild plan_, and both painting and hit testing read
 * that plan together with the scroll bar values. A press chooses the kind of grab, drags act on it
 * and the release ends it, so pressAt(), dragTo() and releaseAt() belong in that order. While
 * playBegin_ is set the scrubber is computed from the media clock, otherwise it comes from
 * scrubberTime_. The delegate may be null, so each call to it is guarded.
 */
#include <platform/foundation/undomanager.h>
#include <platform/animation/animation.h>
#include <editor/animation/QVEAnimationTimeline.h>
#include <editor/widgets/controls/QVEDistinctTitles.h>
#include <editor/widgets/theme/QVEColorSynchronizer.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

using Layout = QVEAnimationTimelineLayout;

const QColor kBackground(0x36, 0x38, 0x3C);
const QColor kStripes[2] = {QColor(0x38, 0x39, 0x3E), QColor(0x33, 0x34, 0x3A)};
const QColor kTitleStripes[2] = {QColor(0x2D, 0x2E, 0x34), QColor(0x29, 0x2A, 0x30)};

// A header button: rounded on top, its picture drawn in the middle.
class TimelineButton : public QPushButton {
public:
    enum class Picture { Play, AddKeyframe, Reload };
    TimelineButton(Picture picture, QWidget* parent) : QPushButton(parent), picture_(picture) {
        setFixedSize(30, 20);
        setFocusPolicy(Qt::NoFocus);
        // Qt toggles a checkable button before it emits clicked(), so handlePlayButton() can read
        // the wanted state from isChecked().
        setCheckable(picture == Picture::Play);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        QPainterPath path;
        path.moveTo(r.left() + 10, r.top());
        path.lineTo(r.right() - 10, r.top());
        path.quadTo(r.right(), r.top(), r.right(), r.top() + 10);
        path.lineTo(r.right(), r.bottom());
        path.lineTo(r.left(), r.bottom());
        path.lineTo(r.left(), r.top() + 10);
        path.quadTo(r.left(), r.top(), r.left() + 10, r.top());
        QColor fill(0x38, 0x39, 0x40);
        fill.setAlphaF(isDown() ? 0.8 : 1.0);
        p.fillPath(path, fill);
        QColor ink = QVEStyle::brightestColor();
        if (!isEnabled()) ink.setAlphaF(0.35);
        p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(ink);
        const QPointF c = r.center();
        switch (picture_) {
        case Picture::Play:
            // A checked button means playing, so it shows the two bars of a pause sign instead of
            // the triangle.
            if (isChecked()) {
                p.drawRect(QRectF(c.x() - 4, c.y() - 4, 2.5, 8));
                p.drawRect(QRectF(c.x() + 1.5, c.y() - 4, 2.5, 8));
            } else {
                p.drawPolygon(QPolygonF(
                    {QPointF(c.x() - 3, c.y() - 5), QPointF(c.x() + 5, c.y()), QPointF(c.x() - 3, c.y() + 5)}));
            }
            break;
        case Picture::AddKeyframe:
            p.drawPolygon(QPolygonF({QPointF(c.x() - 2, c.y() - 5), QPointF(c.x() + 3, c.y()),
                                     QPointF(c.x() - 2, c.y() + 5), QPointF(c.x() - 7, c.y())}));
            p.drawLine(QPointF(c.x() + 6, c.y() - 3), QPointF(c.x() + 6, c.y() + 3));
            p.drawLine(QPointF(c.x() + 3, c.y()), QPointF(c.x() + 9, c.y()));
            break;
        case Picture::Reload:
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three
            // o'clock. The arc starts at 60 degrees and sweeps 300, which leaves a gap at the
            // upper right. The stroke below starts at the arc's 60 degree end: 5 * cos 60 = 2.5
            // across and 5 * sin 60 = 4.3 up.
            p.drawArc(QRectF(c.x() - 5, c.y() - 5, 10, 10), 60 * 16, 300 * 16);
            p.drawLine(QPointF(c.x() + 2.5, c.y() - 4.3), QPointF(c.x() + 5, c.y() - 7));
            break;
        }
    }

private:
    Picture picture_;
};

// A diamond whose top corner is at the top middle of its square.
void drawDiamond(QPainter& p, const QRectF& square, const QColor& color, bool highlighted) {
    const double lw = highlighted ? 3 : 1;
    p.save();
    // With the origin at the top middle, turning by 45 degrees makes a plain rectangle drawn from
    // the origin hang down as a diamond.
    p.translate(square.x() + square.width() / 2, square.y());
    p.rotate(45);
    p.setPen(QPen(highlighted ? QVEStyle::brightestColor() : QVEStyle::animationKeyframeOutlineColor(), lw));
    p.setBrush(color);
    // A diamond as wide as the square has sides of width / sqrt(2), so 20 gives about 14.1. The
    // rectangle is inset by half the pen on each side, so the thicker highlighted outline grows
    // inwards and the marker keeps its size.
    p.drawRect(QRectF(lw / 2, lw / 2, square.width() / std::sqrt(2.0) - lw, square.height() / std::sqrt(2.0) - lw));
    p.restore();
}

} // namespace

QVEAnimationTimeline::QVEAnimationTimeline(QWidget* parent)
    : QVEAnimationTimelineView(QStringLiteral("Action Timeline"), parent) {
    setMinimumHeight(60);
    // Move events then arrive only while a button is held.
    setMouseTracking(false);
    playButton_ = new TimelineButton(TimelineButton::Picture::Play, this);
    addKeyframeButton_ = new TimelineButton(TimelineButton::Picture::AddKeyframe, this);
    reloadButton_ = new TimelineButton(TimelineButton::Picture::Reload, this);
    playButton_->setToolTip(QStringLiteral("Play"));
    addKeyframeButton_->setToolTip(QStringLiteral("Add Keyframe"));
    reloadButton_->setToolTip(QStringLiteral("Reload"));
    // The buttons stay hidden children of this widget until willShowDetailsChildView() moves them
    // into the header.
    for (QPushButton* button : {playButton_, addKeyframeButton_, reloadButton_}) button->hide();
    connect(playButton_, &QPushButton::clicked, this, [this] { handlePlayButton(); });
    connect(addKeyframeButton_, &QPushButton::clicked, this, [this] { handleAddKeyframeButton(); });
    connect(reloadButton_, &QPushButton::clicked, this, [this] { handleReloadButton(); });
    // While playing the scrubber is drawn where the media clock puts it.
    frameTimer_ = new QTimer(this);
    frameTimer_->setInterval(16);
    connect(frameTimer_, &QTimer::timeout, this, [this] { playbackFrame(); });
    horizontalBar_ = new QScrollBar(Qt::Horizontal, this);
    verticalBar_ = new QScrollBar(Qt::Vertical, this);
    horizontalBar_->setSingleStep(int(Layout::PointsPerSecond / 4));
    verticalBar_->setSingleStep(int(Layout::RowHeight));
    for (QScrollBar* bar : {horizontalBar_, verticalBar_}) {
        bar->hide();
        // Painting and hit testing read the bars' values directly, so a moved bar needs nothing
        // but a repaint.
        connect(bar, &QScrollBar::valueChanged, this, [this] { update(); });
    }
    // Without scrubAnimation the delegate is not called and scrubbing_ stays false, so the reload
    // that follows does not touch the preview either.
    moveScrubberToTime(0, false);
    reloadData();
}

QVEAnimationTimeline::~QVEAnimationTimeline() = default;

std::shared_ptr<foundation::UndoManager> QVEAnimationTimeline::undoManager() const {
    return undoManager_ ? undoManager_ : foundation::UndoManager::forWindow(window());
}

double QVEAnimationTimeline::now() const { return animation::currentMediaTime(); }

// Depends on visible_, so replan() has to store the new size before it asks for the length.
double QVEAnimationTimeline::timelineLength() const { return Layout::timelineLength(allAnimations_, visible_.width()); }

QSizeF QVEAnimationTimeline::visibleSize() const { return visible_; }

QPointF QVEAnimationTimeline::documentPoint(const QPointF& viewPoint) const {
    return viewPoint + QPointF(horizontalBar_->value(), verticalBar_->value());
}

// ---- Selection ----

void QVEAnimationTimeline::selectItems(const QVEItemList& items, bool extendingSelection) {
    // An empty list clears the selection even when extending. Otherwise the first item decides: if
    // it is not an action, the selection stays as it is and only the reload runs.
    if (items.isEmpty()) {
        allAnimations_.clear();
        selectedActions_.clear();
    } else if (std::dynamic_pointer_cast<QFNAction>(items.first())) {
        if (!extendingSelection) {
            allAnimations_.clear();
            selectedActions_.clear();
        }
        QList<QFNActionRef> actions;
        for (const auto& item : items)
            if (auto action = std::dynamic_pointer_cast<QFNAction>(item)) {
                if (!selectedActions_.contains(action)) selectedActions_ << action;
                actions << action;
            }
        allAnimations_ << Layout::animationsOfActions(actions);
    }
    reloadData();
}

// Changes the keyframe selection without reportSelection(), so the delegate hears nothing of it.
// An empty list clears even when extending, and a list whose first item is not a keyframe changes
// nothing.
void QVEAnimationTimeline::focusItems(const QVEItemList& items, bool extendingSelection) {
    if (items.isEmpty()) {
        selectedKeyframes_.clear();
    } else if (std::dynamic_pointer_cast<QFNAnimationKeyframe>(items.first())) {
        if (!extendingSelection) selectedKeyframes_.clear();
        for (const auto& item : items)
            if (auto keyframe = std::dynamic_pointer_cast<QFNAnimationKeyframe>(item))
                if (!selectedKeyframes_.contains(keyframe)) selectedKeyframes_ << keyframe;
    }
    update();
}

// Like the other ways of selecting, this adds a keyframe only if it is not in the list yet, so
// selectedKeyframes_ holds no duplicates. Null entries are skipped.
void QVEAnimationTimeline::addSelectedKeyframes(const QList<QFNAnimationKeyframe::Ref>& keyframes) {
    for (const auto& keyframe : keyframes)
        if (keyframe && !selectedKeyframes_.contains(keyframe)) selectedKeyframes_ << keyframe;
    update();
}

void QVEAnimationTimeline::removeSelectedKeyframe(const QFNAnimationKeyframe::Ref& keyframe) {
    selectedKeyframes_.removeAll(keyframe);
    update();
}

void QVEAnimationTimeline::removeAllSelectedKeyframes() {
    selectedKeyframes_.clear();
    update();
}

void QVEAnimationTimeline::reportSelection() {
    if (auto* d = delegate()) d->animationTimelineDidSelectKeyframes(this, selectedKeyframes_);
}

// ---- Reload and layout ----

void QVEAnimationTimeline::reloadData() {
    // Keyframes deleted elsewhere are no longer selectable here.
    selectedKeyframes_.removeIf([](const QFNAnimationKeyframe::Ref& k) {
        const auto animation = k->animation();
        return !animation || animation->indexOfKeyframe(k) < 0;
    });
    replan();
    playButton_->setEnabled(!allAnimations_.isEmpty());
    addKeyframeButton_->setEnabled(!allAnimations_.isEmpty());
    reloadButton_->setEnabled(true);
    layoutHeader();
    update();
    // Comes last, so that the delegate is asked to show the current scrubber time again only when
    // the plan fits the new data.
    updateScrubbedAnimations();
}

void QVEAnimationTimeline::resizeEvent(QResizeEvent* event) {
    QVEAnimationTimelineView::resizeEvent(event);
    replan();
    layoutHeader();
}

// The groups the Actions section lists come from the page's data source, which the
// details area above this view holds.
void QVEAnimationTimeline::replan() {
    // Only an animation in a group asks which groups are listed.
    const bool grouped = std::any_of(allAnimations_.cbegin(), allAnimations_.cend(),
                                     [](const QFNAnimationRef& a) { return a && !a->actionGroup().expired(); });
    QVEEditorChildViewDataSource* source = nullptr;
    // The walk does not start when no animation is in a group. Otherwise it goes up until an
    // ancestor returns a source; a child view without one is passed over.
    for (QWidget* up = grouped ? parentWidget() : nullptr; up && !source; up = up->parentWidget())
        if (auto* view = dynamic_cast<QVEEditorChildView*>(up)) source = view->editorChildViewDataSource();
    QSet<const QFNAction*> listed;
    if (source) {
        const auto lists = source->actions();
        for (const QFNActionSet& list : lists) listed.unite(Layout::groupsIn(list.toList()));
    }
    // Null means that no source was asked or found, which is kept apart from an empty set, where
    // the source lists no groups.
    const QSet<const QFNAction*>* groups = source ? &listed : nullptr;
    Layout::plan(allAnimations_, selectedActions_, height(), width(), groups, plan_);

    // Which bars the document needs: each one narrows the view for the other.
    double rowsEnd = Layout::RulerHeight;
    // Rows without an action do not count as content, so they cannot call for a scroll bar. With
    // no action at all the content is just the two ruler heights.
    for (auto row = plan_.rows.crbegin(); row != plan_.rows.crend(); ++row)
        if (row->action) {
            rowsEnd = row->y + Layout::RowHeight;
            break;
        }
    const double contentHeight = rowsEnd + Layout::RulerHeight;
    // Measured with 0 in place of the view's width, so that the size of the view has no part in
    // deciding whether a bar is needed.
    const double contentWidth = Layout::timelineLength(allAnimations_, 0);
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool across = false, down = false;
    // One bar can make the other necessary, hence the second pass. Say the view is 100 high, a bar
    // takes 15, the content is 90 high and too wide: the first pass finds down false (90 > 100)
    // and across true, the second finds down true (90 > 85). A third pass could change nothing
    // more.
    for (int pass = 0; pass < 2; ++pass) {
        down = contentHeight > height() - (across ? extent : 0);
        across = contentWidth > width() - (down ? extent : 0);
    }
    const double w = std::max(0, width() - (down ? extent : 0)), h = std::max(0, height() - (across ? extent : 0));
    // The first plan was made for the whole widget, so it is made again when a bar takes some of
    // the room.
    if (w != width() || h != height()) Layout::plan(allAnimations_, selectedActions_, h, w, groups, plan_);
    visible_ = QSizeF(w, h);
    horizontalBar_->setVisible(across);
    verticalBar_->setVisible(down);
    horizontalBar_->setGeometry(0, int(h), int(w), extent);
    verticalBar_->setGeometry(int(w), 0, extent, int(h));
    horizontalBar_->setPageStep(std::max(1, int(w)));
    verticalBar_->setPageStep(std::max(1, int(h)));
    // timelineLength() reads visible_, which must be set by now. Rounding up keeps the last
    // fraction of a point reachable: a length of 1000.4 in a view of 800 gives a maximum of 201.
    // setRange() also clamps the present value, so a shrinking document cannot stay scrolled past
    // its end.
    horizontalBar_->setRange(0, across ? int(std::ceil(timelineLength() - w)) : 0);
    verticalBar_->setRange(0, down ? int(std::ceil(plan_.documentHeight - h)) : 0);
}

// The title column hides the left part of the view, so a marker there counts as out of sight. Say
// the margin is 20, the column 150 wide, the view 600 wide and the scroll value 0: x = 700 scrolls
// to 700 + 20 - 600 = 120. From there x = 250 lies under the column (230 < 270) and scrolls back
// to 250 - 20 - 150 = 80. The bar clamps the value to its range.
void QVEAnimationTimeline::scrollToShow(double x) {
    const double margin = Layout::MarkerSize;
    const double sx = horizontalBar_->value(), left = Layout::TitleWidth - 10;
    if (x + margin > sx + visible_.width())
        horizontalBar_->setValue(int(std::ceil(x + margin - visible_.width())));
    else if (x - margin < sx + left)
        horizontalBar_->setValue(int(std::floor(x - margin - left)));
}

void QVEAnimationTimeline::barsOfRow(const QVEAnimationTimelineLayout::Row& row, double length,
                                     QList<QVEAnimationTimelineLayout::Bar>& bars) const {
    // A row without an animation empties the caller's list, rather than leave an earlier row's
    // bars in it.
    if (!row.animation) {
        bars.clear();
    } else if (grab_ != Grab::Marker) {
        Layout::setBars(*row.animation, length, bars);
    } else {
        // A drag writes key times before the release puts the keyframes back in order.
        QList<double> times;
        for (const auto& k : row.animation->sortedKeyframes()) times << k->keyTime();
        bars = Layout::bars(times, row.animation->repeatForever(), row.animation->repeatCount(),
                            row.animation->autoreverses(), length);
    }
}

void QVEAnimationTimeline::willShowDetailsChildView() {
    if (QVEDetailHeaderView* header = headerView())
        for (QPushButton* button : {playButton_, addKeyframeButton_, reloadButton_}) {
            // setParent() hides a widget, so show() has to come after it. The reload at the end
            // places the buttons in their new parent.
            button->setParent(header);
            button->show();
            button->raise();
        }
    reloadData();
}

// The buttons go back under this widget, since as children of the header they would be deleted
// along with it and leave the pointers here dangling.
void QVEAnimationTimeline::willHideDetailsChildView() {
    for (QPushButton* button : {playButton_, addKeyframeButton_, reloadButton_}) {
        button->hide();
        button->setParent(this);
    }
}

void QVEAnimationTimeline::layoutHeader() {
    QWidget* header = playButton_->parentWidget();
    const int h = header ? header->height() : 20;
    const int y = (h - playButton_->height()) / 2;
    playButton_->move(6, y);
    // QRect::right() is the last point inside, hence the + 1 before each gap. With buttons 30
    // wide, play sits at 6, add keyframe at 35 + 1 + 3 = 39 and reload at 68 + 1 + 19 = 88.
    addKeyframeButton_->move(playButton_->geometry().right() + 1 + 3, y);
    reloadButton_->move(addKeyframeButton_->geometry().right() + 1 + 19, y);
}

// ---- Scrubber and playback ----

double QVEAnimationTimeline::scrubberX() const {
    if (playBegin_) {
        // The clamp holds the scrubber at 0 while the begin time still lies ahead, and at the end
        // once the longest animation is over: 5 s after the start of a 3 s animation it stands at
        // 3 s. An unbounded duration counts as 1000 s.
        const double longest = Layout::longestDuration(allAnimations_, true);
        const double end = longest >= Layout::Unbounded ? 1000 : longest;
        return Layout::xForTime(std::clamp(now() - *playBegin_, 0.0, end));
    }
    return Layout::xForTime(scrubberTime_);
}

void QVEAnimationTimeline::playbackFrame() {
    update();
    if (!playBegin_) return;
    scrollToShow(scrubberX());
    // Uses the same 1000 s limit as scrubberX(). Only the timer stops; playBegin_ stays set, so
    // isPlaying() remains true and the scrubber rests at the end until setPlaying() or
    // moveScrubberToTime() changes it.
    if (now() - *playBegin_ > std::min(Layout::longestDuration(allAnimations_, true), 1000.0)) frameTimer_->stop();
}

void QVEAnimationTimeline::setPlaying(bool playing, double beginTime) {
    // setChecked() does not emit clicked(), so this cannot run handlePlayButton() again.
    playButton_->setChecked(playing);
    if (playing) {
        playBegin_ = beginTime;
        frameTimer_->start();
    } else if (playBegin_) {
        // Frozen where it shows.
        scrubberTime_ = Layout::timeForX(scrubberX());
        // Must follow the line above, because scrubberX() needs playBegin_ to give the running
        // position and would otherwise return the old scrubberTime_.
        playBegin_.reset();
        frameTimer_->stop();
    }
    update();
}

void QVEAnimationTimeline::moveScrubberToTime(double time, bool scrubAnimation) {
    playBegin_.reset();
    if (frameTimer_) frameTimer_->stop();
    scrubberTime_ = std::max(0.0, time);
    update();
    if (!scrubAnimation) return;
    // From now on updateScrubbedAnimations() sends the time again whenever nothing plays, until
    // handleReloadButton() clears the flag.
    scrubbing_ = true;
    if (auto* d = delegate()) d->animationTimelineScrubbedToTime(this, scrubberTime_, allAnimations_);
}

void QVEAnimationTimeline::updateScrubbedAnimations() {
    // Left out during playback, since moveScrubberToTime() resets playBegin_ and would end it.
    if (scrubbing_ && !playBegin_) moveScrubberToTime(scrubberTime_, true);
}

void QVEAnimationTimeline::handlePlayButton() {
    const bool play = playButton_->isChecked();
    // The 3 points of slack make a scrubber just short of the end count as being there, so that
    // play starts over. If a second were 100 points wide and the longest animation 2 s, a scrubber
    // at 1.98 s would give t = 2.01 and begin at 0, while one at 1.5 s would begin at 1.53.
    // playBegin_ is not set here but in setPlaying().
    const double t = Layout::timeForX(scrubberX() + 3);
    const double begin = Layout::longestDuration(allAnimations_, true) > t ? t : 0;
    if (auto* d = delegate()) d->animationTimelineDidUpdateAnimationPlaying(this, play, allAnimations_, begin);
    scrubbing_ = true;
}

void QVEAnimationTimeline::handleReloadButton() {
    moveScrubberToTime(0, false);
    if (auto* d = delegate()) d->animationTimelineDidPressReload(this);
    // Cleared after the delegate call, so a scrub made during that call does not leave the flag
    // on.
    scrubbing_ = false;
}

void QVEAnimationTimeline::handleAddKeyframeButton() {
    QList<QFNAnimationRef> animations;
    // Only actions that are animations themselves are passed on. The animations inside a selected
    // group are in allAnimations_ but not in this list, which may therefore be empty.
    for (const QFNActionRef& action : selectedActions_)
        if (auto animation = std::dynamic_pointer_cast<QFNAnimation>(action)) animations << animation;
    if (auto* d = delegate()) d->animationTimelineDidPressAddKeyframeForAnimations(this, animations);
    reloadData();
}

// ---- Pointer ----

const QVEAnimationTimelineLayout::Row* QVEAnimationTimeline::rowAt(double y) const {
    // The lower edge is excluded, so a point on the border of two rows belongs to the lower one.
    // The result points into plan_.rows and must not be kept across a replan().
    for (const auto& row : plan_.rows)
        if (y >= row.y && y < row.y + Layout::RowHeight) return &row;
    return nullptr;
}

// The scroll offset is taken off, so the result is in view coordinates. A null keyframe, or one
// that no planned row holds, gives (-1, -1).
QPointF QVEAnimationTimeline::markerCenter(const QFNAnimationKeyframe::Ref& keyframe) const {
    for (const auto& row : plan_.rows)
        if (row.animation && keyframe && row.animation->indexOfKeyframe(keyframe) >= 0)
            return QPointF(Layout::xForTime(keyframe->keyTime()), row.y + Layout::RowHeight / 2) -
                   QPointF(horizontalBar_->value(), verticalBar_->value());
    return {-1, -1};
}

QFNAnimationKeyframe::Ref QVEAnimationTimeline::keyframeAt(const QPointF& point) const {
    // The ruler and the title column lie over the rows.
    if (point.y() < Layout::RulerHeight || point.x() < Layout::TitleWidth - 10) return nullptr;
    // The check above needs the view's point because the ruler and titles do not scroll with the
    // rows; from here on the scrolled point counts.
    const QPointF at = documentPoint(point);
    const auto* row = rowAt(at.y());
    if (!row || !row->animation) return nullptr;
    QFNAnimationKeyframe::Ref found;
    // The later marker lies on top.
    for (const auto& keyframe : row->animation->sortedKeyframes())
        if (std::abs(Layout::xForTime(keyframe->keyTime()) - at.x()) <= Layout::MarkerSize / 2) found = keyframe;
    return found;
}

void QVEAnimationTimeline::pressAt(const QPointF& point, Qt::KeyboardModifiers modifiers) {
    lastPoint_ = point;
    lastMouseDown_ = now();
    pressModifiers_ = modifiers;
    pressed_.reset();
    // Markers lie over the scrubber line; the ruler is the head's; the titles cover both.
    const QFNAnimationKeyframe::Ref keyframe = keyframeAt(point);
    // ScrubberWidth counts to each side: with the line at 300, presses from 296 to 304 take hold
    // of it. The scrubber does not jump to the press, as dragTo() only adds the distance moved.
    const bool onScrubber =
        point.x() >= Layout::TitleWidth - 10 && std::abs(documentPoint(point).x() - scrubberX()) <= ScrubberWidth;
    if (!keyframe && (point.y() < Layout::RulerHeight || onScrubber)) {
        grab_ = Grab::Scrubber;
        return;
    }
    if (!keyframe) {
        grab_ = Grab::Background;
        return;
    }
    grab_ = Grab::Marker;
    pressed_ = keyframe;
    // A plain press on an unselected marker drops the rest of the selection. On a selected marker
    // it keeps all of them, so that they can be dragged together; releaseAt() narrows the
    // selection if it was just a click.
    if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) && !selectedKeyframes_.contains(keyframe))
        selectedKeyframes_.clear();
    // recentlySelected_ records that this very press selected the keyframe. Without it, a quick
    // Control click would add the keyframe here and releaseAt() would remove it again.
    if (selectedKeyframes_.contains(keyframe)) {
        recentlySelected_.reset();
    } else {
        selectedKeyframes_ << keyframe;
        recentlySelected_ = keyframe;
    }
    reportSelection();
    pressTimes_.clear();
    // Read after reportSelection(), so a selection changed during that call is already taken into
    // account.
    for (const auto& k : selectedKeyframes_) pressTimes_.insert(k.get(), k->keyTime());
    dragShift_ = 0;
    // All reports of this press make one step.
    if (const auto undo = undoManager()) undo->beginUndoGrouping();
    update();
}

void QVEAnimationTimeline::dragTo(const QPointF& point) {
    const double dx = point.x() - lastPoint_.x();
    lastPoint_ = point;
    if (grab_ == Grab::Scrubber) {
        // The clamp at TimeZeroX keeps the time from falling below 0 s.
        moveScrubberToTime(Layout::timeForX(std::max(Layout::TimeZeroX, scrubberX() + dx)), true);
        return;
    }
    if (grab_ != Grab::Marker || selectedKeyframes_.isEmpty()) return;
    // One shift for all, never taking the earliest selected keyframe before 0 s.
    double earliest = Layout::Unbounded;
    for (const auto& k : selectedKeyframes_)
        if (markerCenter(k).x() >= 0) earliest = std::min(earliest, pressTimes_.value(k.get(), k->keyTime()));
    if (earliest >= Layout::Unbounded) return;
    // With keyframes at 0.5 s and 2 s, a drag by -0.8 s is held at -0.5 s, giving 0 s and 1.5 s,
    // so their distance is kept. Movement beyond the limit is not remembered: when the pointer
    // turns back, the markers follow at once.
    const double shift = std::max(dragShift_ + dx / Layout::PointsPerSecond, -earliest);
    if (shift != dragShift_) {
        dragShift_ = shift;
        // Each time is computed from its value at the press, so the spacing stays as it was. A
        // keyframe selected since the press has no entry and is left alone.
        for (const auto& k : selectedKeyframes_)
            if (pressTimes_.contains(k.get())) k->setKeyTime(pressTimes_.value(k.get()) + dragShift_);
        update();
    }
    updateScrubbedAnimations();
}

void QVEAnimationTimeline::releaseAt(const QPointF& point) {
    const Grab grab = grab_;
    // Cleared before the delegate calls below, so that code they run, such as barsOfRow(), takes
    // the drag as over.
    grab_ = Grab::None;
    if (grab == Grab::Marker) {
        // The drag wrote the times directly: each is put back and reported, so the
        // editor applies it under undo and the project knows it changed.
        const auto moved = selectedKeyframes_;
        // Goes through the copy, because the delegate call may change selectedKeyframes_, for
        // instance when it leads to reloadData().
        for (const auto& k : moved) {
            if (!pressTimes_.contains(k.get()) || dragShift_ == 0) continue;
            // Read before the next line overwrites it. For a drag from 1.0 s to 1.4 s the keyframe
            // goes back to 1.0 and the delegate is given 1.4.
            const double to = k->keyTime();
            k->setKeyTime(pressTimes_.value(k.get()));
            if (auto* d = delegate())
                d->animationTimelineUpdatedKeyframe(this, k, to);
            else
                k->setKeyTime(to);
        }
        // A loop of its own, so that every moved keyframe has been reported or written before the
        // first animation is told.
        for (const auto& k : moved)
            if (auto animation = k->animation()) animation->keyframeUpdated(k, QStringLiteral("keyTime"));
        // Closes the group that pressAt() opened, even if nothing was moved; a group left open
        // would take in later edits too. Only a real shift names the step.
        if (const auto undo = undoManager()) {
            if (dragShift_ != 0) undo->setActionName(QStringLiteral("Update Keyframe Time"));
            undo->endUndoGrouping();
        }
        pressTimes_.clear();
        dragShift_ = 0;
        // The timeline grows with a keyframe taken past its end, and shows it there.
        reloadData();
        if (pressed_) scrollToShow(Layout::xForTime(pressed_->keyTime()));
    }
    if (grab == Grab::Marker || grab == Grab::Scrubber) {
        // Distance does not matter here, only the time held. A press that selected the keyframe
        // itself, or one with Shift, has done its work already and is not handled as a click.
        const bool shortClick =
            !recentlySelected_ && now() - lastMouseDown_ <= ShortClick && !(pressModifiers_ & Qt::ShiftModifier);
        if (shortClick) {
            // On the scrubber there is no keyframe, so a plain click there empties the selection
            // and a Control click leaves it alone. On one of three selected markers, a plain click
            // keeps just that one and a Control click removes it from the three.
            const QFNAnimationKeyframe::Ref keyframe = grab == Grab::Marker ? pressed_ : nullptr;
            if (pressModifiers_ & Qt::ControlModifier) {
                selectedKeyframes_.removeAll(keyframe);
            } else {
                selectedKeyframes_.clear();
                if (keyframe) selectedKeyframes_ << keyframe;
            }
            reportSelection();
        }
    } else if (grab == Grab::Background && now() - lastMouseDown_ <= ShortClick && !selectedKeyframes_.isEmpty()) {
        const QPointF at = documentPoint(point);
        const auto* row = rowAt(at.y());
        const double t = Layout::timeForX(at.x());
        const auto& keyframes = row && row->animation ? row->animation->sortedKeyframes() : QFNAnimation::KeyframeSet();
        // A click between a row's first and last keyframe leaves the selection alone. With
        // keyframes at 1 s and 3 s, a click at 2 s changes nothing, while one at 1 s, at 4 s or in
        // a row without keyframes clears it.
        if (keyframes.isEmpty() || t <= keyframes.first()->keyTime() || t >= keyframes.last()->keyTime()) {
            selectedKeyframes_.clear();
            if (auto* d = delegate()) d->animationTimelineDidSelectKeyframes(this, {});
        }
    }
    recentlySelected_.reset();
    pressed_.reset();
    update();
}

void QVEAnimationTimeline::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    Qt::KeyboardModifiers modifiers = event->modifiers();
    // Command on the original keyboard is Control here; Meta counts the same.
    if (modifiers & Qt::MetaModifier) modifiers |= Qt::ControlModifier;
    pressAt(event->position(), modifiers);
}

void QVEAnimationTimeline::mouseMoveEvent(QMouseEvent* event) {
    if (grab_ != Grab::None) dragTo(event->position());
}

void QVEAnimationTimeline::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) releaseAt(event->position());
}

void QVEAnimationTimeline::wheelEvent(QWheelEvent* event) {
    // A notch is a second sideways or a row down; with shift, or with nothing to scroll
    // down, the wheel goes sideways.
    int across = event->angleDelta().x(), down = event->angleDelta().y();
    if (!across && ((event->modifiers() & Qt::ShiftModifier) || verticalBar_->maximum() == 0)) std::swap(across, down);
    // Qt reports 120 for a notch, so a finer step of 60 moves half a second. A negative delta
    // scrolls forward, hence the subtraction, and the bars clamp the result.
    horizontalBar_->setValue(horizontalBar_->value() - int(across * Layout::PointsPerSecond / 120));
    verticalBar_->setValue(verticalBar_->value() - int(down * Layout::RowHeight / 120));
    // Accepted even if neither bar moved, so the event does not go on to scroll a parent widget.
    event->accept();
}

// ---- Drawing ----

void QVEAnimationTimeline::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kBackground);
    const double length = timelineLength();
    const double sx = horizontalBar_->value(), sy = verticalBar_->value();
    const double vw = visible_.width(), vh = visible_.height();
    // Keeps the drawing out of the strips that belong to the scroll bars.
    p.setClipRect(QRectF(0, 0, vw, vh));
    // Stripe i of a column lies at the ruler's foot plus i rows.
    const auto stripes = [&](double x, double w, const QColor* colours) {
        // Starts at the first stripe in sight. With a ruler of 20, rows of 30 and a scroll of 95,
        // (95 - 20) / 30 gives stripe 2, which spans 80 to 110. Since i counts from the top of the
        // document, a stripe keeps its colour while scrolling.
        for (int i = std::max(0, int((sy - Layout::RulerHeight) / Layout::RowHeight));
             Layout::RulerHeight + i * Layout::RowHeight < sy + vh; ++i)
            p.fillRect(QRectF(x, Layout::RulerHeight + i * Layout::RowHeight, w, Layout::RowHeight), colours[i % 2]);
    };

    // The document: stripes, bars, markers, second lines and the scrubber, scrolled both ways.
    p.save();
    p.translate(-sx, -sy);
    stripes(sx, vw, kStripes);
    QList<Layout::Bar> bars;
    for (const auto& row : plan_.rows) {
        if (!row.animation || row.y + Layout::RowHeight < sy || row.y > sy + vh) continue;
        barsOfRow(row, length, bars);
        for (const auto& bar : bars) {
            if (bar.x2 < sx || bar.x1 > sx + vw) continue;
            // The bar blends between the colours of its two indices, which repeat after five:
            // index 7 takes colour 2.
            QColor a = QVEColorSynchronizer::syncedColor(
                QVEColorSynchronizer::keyframeBarColorSpaces()[std::size_t(bar.fromIndex % 5)]);
            QColor b = QVEColorSynchronizer::syncedColor(
                QVEColorSynchronizer::keyframeBarColorSpaces()[std::size_t(bar.toIndex % 5)]);
            if (bar.dimmed) {
                a.setAlphaF(0.4);
                b.setAlphaF(0.4);
            }
            const QRectF rect(bar.x1, row.y + 2, bar.x2 - bar.x1, Layout::RowHeight - 4);
            QLinearGradient gradient(rect.topLeft(), rect.topRight());
            gradient.setColorAt(0, a);
            gradient.setColorAt(1, b);
            QPainterPath path;
            if (rect.width() > 3)
                path.addRoundedRect(rect, 3, 3);
            else
                path.addRect(rect);
            p.fillPath(path, gradient);
        }
        // Counts each keyframe of the row, including those scrolled out of sight, because the
        // count picks the colour and skipping one would recolour the rest.
        qsizetype i = 0;
        for (const auto& k : row.animation->sortedKeyframes()) {
            const double x = Layout::xForTime(k->keyTime());
            drawDiamond(
                p, QRectF(x - 10, row.y + 5, 20, 20),
                QVEColorSynchronizer::syncedColor(QVEColorSynchronizer::keyframeColorSpaces()[std::size_t(i++ % 5)]),
                selectedKeyframes_.contains(k));
        }
    }
    for (double x = Layout::TimeZeroX; length > Layout::TimeZeroX && x < length; x += Layout::PointsPerSecond)
        if (x >= sx && x <= sx + vw) p.fillRect(QRectF(x, sy, 1, vh), QVEStyle::dialogueHeaderColor());
    // Read once for both the line and the head further down. During playback a second reading of
    // the clock could draw them apart.
    const double x = scrubberX();
    p.fillRect(QRectF(x - 1, sy, 2, vh), QVEStyle::animationScrubberColor());
    p.restore();

    // Titles and selection boxes stay at the left and scroll down with the rows.
    p.save();
    p.translate(0, -sy);
    stripes(0, Layout::TitleWidth - 10, kTitleStripes);
    p.setPen(QVEStyle::brightestColor());
    p.setFont(QVEStyle::mediumFont());
    // Made for all rows, not just the visible ones, so that a title stays the same while scrolling
    // and titles.at(r) matches plan_.rows.at(r).
    const QStringList titles = rowTitles();
    for (qsizetype r = 0; r < plan_.rows.size(); ++r) {
        const auto& row = plan_.rows.at(r);
        if (row.y + Layout::RowHeight < sy || row.y > sy + vh) continue;
        const QRectF text =
            QRectF(0, row.y, Layout::TitleWidth - 10, Layout::RowHeight).adjusted(row.titleIndent - 10, 0, -4, 0);
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(titles.at(r), Qt::ElideMiddle, int(text.width())));
    }
    p.setPen(QPen(QVEStyle::timelineSelectionColor(), 2));
    p.setBrush(Qt::NoBrush);
    // Moved in by 1, half the pen's width, so the outline stays within the box.
    for (const QRectF& box : plan_.selectionBoxes) p.drawRect(box.adjusted(1, 1, -1, -1));
    p.restore();

    // The ruler stays at the top and scrolls sideways with the rows, the head with it.
    p.fillRect(QRectF(0, 0, vw, Layout::RulerHeight), QVEStyle::sidePanelColor());
    p.save();
    // Like the rows, the ruler passes under the title column.
    p.setClipRect(QRectF(Layout::TitleWidth - 10, 0, vw, Layout::RulerHeight), Qt::IntersectClip);
    p.translate(-sx, 0);
    for (const auto& tick : Layout::rulerTicks(length))
        if (tick.x >= sx && tick.x <= sx + vw)
            p.fillRect(QRectF(tick.x, 0, 1, tick.height), QVEStyle::dialogueHeaderColor());
    QFont small = QVEStyle::mediumFont();
    small.setPointSizeF(7);
    p.setFont(small);
    p.setPen(QVEStyle::animationTimelineLineColor());
    for (const auto& label : Layout::rulerLabels(length))
        if (label.x + 20 >= sx && label.x <= sx + vw) p.drawText(QRectF(label.x, 2, 20, 10), Qt::AlignLeft, label.text);
    // Drawn after the rows and titles so that it lies on top. With HeadSize 14 it is a triangle 14
    // wide and 7 high that points down at the line.
    QPainterPath head;
    head.moveTo(x - HeadSize / 2, 0);
    head.lineTo(x + HeadSize / 2, 0);
    head.lineTo(x, HeadSize / 2);
    head.closeSubpath();
    p.fillPath(head, QVEStyle::animationScrubberColor());
    p.restore();
}

// The key is the action's address, so two actions with the same name still have different keys;
// rows without an action share the key 0. Names and keys must stay in the order of plan_.rows.
QStringList QVEAnimationTimeline::rowTitles() const {
    QStringList names, keys;
    for (const auto& row : plan_.rows) {
        names << row.title();
        keys << QString::number(quintptr(row.action.get()));
    }
    return QVEDistinctTitles::titles(names, keys);
}
