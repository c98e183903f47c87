/*
 * Turns animations and their keyframes into plain drawing data: rows with selection boxes, bars
 * between key times, and ruler marks. Nothing is kept between calls; results go into returned
 * lists or into lists the caller hands in for reuse. The row plan walks the animations once, with
 * pointer tables telling which actions are selected and which animations already have a row. The
 * ways of asking for bars meet in one template that counts them, sizes the list and then writes
 * through a raw pointer.
 */
#include <editor/animation/QVEAnimationTimelineLayout.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Layout = QVEAnimationTimelineLayout;

// The pointers one plan has met: open addressing over a power-of-two table. A plan looks
// up every row, and hashed sets cost more there than the rows themselves.
class PointerMarks {
public:
    explicit PointerMarks(qsizetype expected) {
        while ((std::size_t(1) << bits_) < std::size_t(expected) * 2) ++bits_;
        slots_.assign(std::size_t(1) << bits_, nullptr);
        mask_ = slots_.size() - 1;
    }
    void insert(const void* p) {
        // Null is dropped, since null marks a free slot, and a pointer met twice counts once. The
        // table grows as soon as half of it is full: with 16 slots the eighth pointer gives 16 >
        // 15. A free slot is thus left at all times, which is what ends the probing loops.
        if (p && place(p) && ++count_ * 2 > mask_) grow();
    }
    bool contains(const void* p) const {
        if (!p) return false;
        for (std::size_t i = slotOf(p); slots_[i]; i = (i + 1) & mask_)
            if (slots_[i] == p) return true;
        return false;
    }

private:
    std::size_t slotOf(const void* p) const {
        // The product's top bits pick the slot, so the result is below the table's size without a
        // mask. bits_ starts at 4 and only rises, which keeps the shift under 64.
        return std::size_t((std::uint64_t(reinterpret_cast<std::uintptr_t>(p)) * 0x9E3779B97F4A7C15ull) >>
                           (64 - bits_));
    }
    // False when already there.
    bool place(const void* p) {
        std::size_t i = slotOf(p);
        for (; slots_[i]; i = (i + 1) & mask_)
            if (slots_[i] == p) return false;
        slots_[i] = p;
        return true;
    }
    [[gnu::noinline]] void grow() {
        // After the swap old holds the previous slots and slots_ the empty larger table. bits_ and
        // mask_ must both be new before the pointers go back in; count_ stays, since place does
        // not count.
        std::vector<const void*> old(std::size_t(1) << ++bits_, nullptr);
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        for (const void* p : old)
            if (p) place(p);
    }

    int bits_ = 4;
    std::size_t mask_ = 0, count_ = 0;
    std::vector<const void*> slots_;
};

// Bars from key times in ascending order, written from start on in place of what the
// list held; each x is worked out once, as the right end of one bar and the left of the next.
template <class TimeAt>
void writeBars(qsizetype n, TimeAt timeAt, bool repeatForever, double repeatCount, bool autoreverses, double length,
               QList<Layout::Bar>& out, qsizetype start) {
    // Key times must ascend, as the last one is taken as the length of a pass. Times 0 and 1 with
    // autoreverse and a count of 2 give four bars, 150 to 250, 250 to 350, 350 to 450 and 450 to
    // 550, of which only the first is not dimmed.
    const double last = n > 0 ? timeAt(n - 1) : 0;
    // Whole cycles, at most 1000 (none for a count below one or not a number), up to the length.
    int cycles = 0;
    if (last >= 0.00001) {
        const int most = repeatForever || repeatCount >= 1000 ? 1000 : repeatCount >= 1 ? int(repeatCount) : 0;
        // Summed as the bars below sum it.
        for (double offset = 0; cycles < most && Layout::xForTime(offset) - 10 < length; ++cycles) {
            // A cycle counts when it starts left of the length plus 10, and is then drawn whole:
            // one-second passes repeated for ever at length 400 start at 150, 250 and 350, so
            // three cycles are written and the last ends at 450.
            offset += last;
            if (autoreverses) offset += last;
        }
    }
    const qsizetype perCycle = (n - 1) * (autoreverses ? 2 : 1);
    // With no key times perCycle is -1, but cycles is then 0 and the size falls back to start. A
    // single key time gives 0 bars a cycle.
    const qsizetype size = start + (cycles > 0 ? cycles * perCycle : 0);
    if (out.size() != size) out.resize(size);
    if (cycles == 0) return;
    Layout::Bar* bar = out.data() + start;
    double offset = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const bool dimmed = cycle > 0;
        double left = Layout::xForTime(timeAt(0) + offset);
        for (qsizetype i = 1; i < n; ++i) {
            const double right = Layout::xForTime(timeAt(i) + offset);
            *bar++ = Layout::Bar{left, right, i - 1, i, dimmed};
            left = right;
        }
        offset += last;
        if (autoreverses) {
            // The way back mirrors the times within the pass: with keys at 0, 0.2 and 1 the first
            // bar back lasts 0.8 and goes from index 2 to index 1.
            left = Layout::xForTime(last - timeAt(n - 1) + offset);
            for (qsizetype i = n - 2; i >= 0; --i) {
                const double right = Layout::xForTime(last - timeAt(i) + offset);
                *bar++ = Layout::Bar{left, right, i + 1, i, true};
                left = right;
            }
            offset += last;
        }
    }
}

} // namespace

double QVEAnimationTimelineLayout::duration(const QFNAnimation& animation, bool includingRepeats) {
    const auto& keyframes = animation.sortedKeyframes();
    const double pass = keyframes.isEmpty() ? 0 : keyframes.last()->keyTime();
    if (!includingRepeats) return pass;
    if (animation.repeatForever()) return Unbounded;
    return pass * (animation.autoreverses() ? 2 : 1) * animation.repeatCount();
}

double QVEAnimationTimelineLayout::longestDuration(const QList<QFNAnimationRef>& animations, bool includingRepeats) {
    double longest = 0;
    for (const QFNAnimationRef& animation : animations)
        if (animation) longest = std::max(longest, duration(*animation, includingRepeats));
    return longest;
}

double QVEAnimationTimelineLayout::timelineLength(const QList<QFNAnimationRef>& animations, double viewWidth) {
    // Single passes only, as an unbounded duration times 100 would overflow to infinity. A longest
    // pass of 12 seconds in a view 800 wide gives 1200 + 150 + 20 = 1370.
    return std::max(viewWidth, longestDuration(animations, false) * PointsPerSecond + TimeZeroX + 20);
}

QList<QFNAnimationRef> QVEAnimationTimelineLayout::allAnimationsInAction(const QFNActionRef& action) {
    QList<QFNAnimationRef> found;
    // A null or a lone animation fails this cast and yields an empty list, which is why
    // animationsOfActions tests for an animation first. The recursion ends only if no group
    // contains itself.
    if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(action)) {
        for (const QFNActionRef& member : group->actions()) {
            if (auto animation = std::dynamic_pointer_cast<QFNAnimation>(member))
                found << animation;
            else
                found << allAnimationsInAction(member);
        }
    }
    return found;
}

QList<QFNAnimationRef> QVEAnimationTimelineLayout::animationsOfActions(const QList<QFNActionRef>& actions) {
    QList<QFNAnimationRef> found;
    // An animation selected both by itself and through its group appears twice.
    for (const QFNActionRef& action : actions) {
        if (auto animation = std::dynamic_pointer_cast<QFNAnimation>(action))
            found << animation;
        else
            found << allAnimationsInAction(action);
    }
    return found;
}

QVEAnimationTimelineLayout::Plan QVEAnimationTimelineLayout::plan(const QList<QFNAnimationRef>& animations,
                                                                  const QList<QFNActionRef>& selected,
                                                                  double visibleHeight, double viewWidth,
                                                                  const QSet<const QFNAction*>* listedGroups) {
    Plan made;
    plan(animations, selected, visibleHeight, viewWidth, listedGroups, made);
    return made;
}

void QVEAnimationTimelineLayout::plan(const QList<QFNAnimationRef>& animations, const QList<QFNActionRef>& selected,
                                      double visibleHeight, double viewWidth,
                                      const QSet<const QFNAction*>* listedGroups, Plan& into) {
    QList<Row>& rows = into.rows;
    QList<QRectF>& boxes = into.selectionBoxes;
    boxes.clear();
    qsizetype count = 0;
    double y = RulerHeight;
    bool boxOpen = false;
    PointerMarks chosen(selected.size());
    for (const QFNActionRef& action : selected) chosen.insert(action.get());
    PointerMarks listed(animations.size());
    // The action comes as the caller's own reference type: converting it would make a
    // counted copy per row.
    const auto addRow = [&](const auto& action, const QFNAnimationRef& animation, double indent) {
        const bool isSelected = action && chosen.contains(action.get());
        if (count < rows.size()) {
            // Assigning the reference a row already holds leaves its count alone.
            Row& row = rows[count];
            row.action = action;
            row.animation = animation;
            row.y = y;
            row.titleIndent = indent;
            row.selected = isSelected;
        } else {
            rows.append(Row{action, animation, y, indent, isSelected});
        }
        ++count;
        // boxOpen tells whether the row just above was selected. Selected rows at 14 and 44 share
        // one box from 14 to 74; an unselected row between two selected ones makes the second
        // start a new box.
        if (isSelected && boxOpen)
            boxes.last().setBottom(y + RowHeight);
        else if (isSelected)
            boxes.append(QRectF(0, y, viewWidth, RowHeight));
        boxOpen = isSelected;
        y += RowHeight;
    };
    for (const QFNAnimationRef& animation : animations) {
        if (!animation || listed.contains(animation.get())) continue;
        QFNActionGroupRef group = animation->actionGroup().lock();
        if (group && listedGroups && !listedGroups->contains(group.get())) group.reset();
        if (!group) {
            addRow(animation, animation, 20);
            listed.insert(animation.get());
            continue;
        }
        addRow(group, nullptr, 20);
        // The first animation met of a group brings in all of the group's animations, even those
        // not in the list passed in; marking them keeps the later ones from a second row.
        for (const QFNAnimationRef& member : allAnimationsInAction(group)) {
            addRow(member, member, 40);
            listed.insert(member.get());
        }
    }
    // Typed as an action reference because addRow calls get() on what it is given, which a bare
    // nullptr lacks. With no animations and a visible height of 100, fillers go at 14, 44 and 74.
    const QFNActionRef filler;
    while (y < visibleHeight) addRow(filler, nullptr, 20);
    if (count < rows.size()) rows.resize(count);
    into.documentHeight = std::max(visibleHeight, y + RulerHeight);
}

QSet<const QFNAction*> QVEAnimationTimelineLayout::groupsIn(const QList<QFNActionRef>& actions) {
    QSet<const QFNAction*> groups;
    for (const QFNActionRef& action : actions)
        if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(action)) {
            // The set holds bare pointers and keeps no group alive, so it may be used only while
            // the groups exist.
            groups.insert(group.get());
            groups.unite(groupsIn(group->actions()));
        }
    return groups;
}

QList<QVEAnimationTimelineLayout::Bar> QVEAnimationTimelineLayout::bars(QList<double> keyTimes, bool repeatForever,
                                                                        double repeatCount, bool autoreverses,
                                                                        double length) {
    QList<Bar> out;
    // keyTimes is this call's own copy, so sorting leaves the caller's list alone; the bars'
    // indices then refer to the sorted order.
    if (!std::is_sorted(keyTimes.cbegin(), keyTimes.cend())) std::sort(keyTimes.begin(), keyTimes.end());
    appendBars(keyTimes, repeatForever, repeatCount, autoreverses, length, out);
    return out;
}

void QVEAnimationTimelineLayout::appendBars(const QList<double>& keyTimes, bool repeatForever, double repeatCount,
                                            bool autoreverses, double length, QList<Bar>& out) {
    const double* times = keyTimes.constData();
    writeBars(
        keyTimes.size(), [times](qsizetype i) { return times[i]; }, repeatForever, repeatCount, autoreverses, length,
        out, out.size());
}

void QVEAnimationTimelineLayout::setBars(const QFNAnimation& animation, double length, QList<Bar>& bars) {
    const auto& keyframes = animation.sortedKeyframes().members();
    const QFNAnimation::KeyframeRef* k = keyframes.data();
    writeBars(
        qsizetype(keyframes.size()), [k](qsizetype i) { return k[i]->keyTime(); }, animation.repeatForever(),
        animation.repeatCount(), animation.autoreverses(), length, bars, 0);
}

QList<QVEAnimationTimelineLayout::Tick> QVEAnimationTimelineLayout::rulerTicks(double length) {
    QList<Tick> ticks;
    appendRulerTicks(length, ticks);
    return ticks;
}

void QVEAnimationTimelineLayout::appendRulerTicks(double length, QList<Tick>& out) {
    qsizetype seconds = 0;
    // Counted with the same additions as the writing loop below, so the room made and the ticks
    // written agree. Length 400 gives three seconds and 12 ticks, the last at 425, past the
    // length.
    for (double b = TimeZeroX; length > TimeZeroX && b < length; b += PointsPerSecond) ++seconds;
    const qsizetype start = out.size();
    out.resize(start + 4 * seconds);
    Tick* tick = out.data() + start;
    double b = TimeZeroX;
    for (qsizetype s = 0; s < seconds; ++s, b += PointsPerSecond)
        for (int quarter = 0; quarter < 4; ++quarter) *tick++ = Tick{b + 25 * quarter, quarter == 0 ? 14.0 : 12.0};
}

QList<QVEAnimationTimelineLayout::Label> QVEAnimationTimelineLayout::rulerLabels(double length) {
    QList<Label> labels;
    int n = 0;
    for (double b = TimeZeroX; length > TimeZeroX && b < length; b += PointsPerSecond, ++n)
        labels << Label{b + 4, QStringLiteral("%1s").arg(n)};
    return labels;
}
