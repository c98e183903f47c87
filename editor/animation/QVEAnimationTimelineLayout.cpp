#include <editor/animation/QVEAnimationTimelineLayout.h>

#include <algorithm>
#include <cmath>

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
    return std::max(viewWidth, longestDuration(animations, false) * PointsPerSecond + TimeZeroX + 20);
}

QList<QFNAnimationRef> QVEAnimationTimelineLayout::allAnimationsInAction(const QFNActionRef& action) {
    QList<QFNAnimationRef> found;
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
    Plan plan;
    plan.rows.reserve(animations.size() + qsizetype(visibleHeight / RowHeight) + 1);
    double y = RulerHeight;
    bool boxOpen = false;
    QSet<const QFNAction*> chosen;
    chosen.reserve(selected.size());
    for (const QFNActionRef& action : selected) chosen.insert(action.get());
    QSet<const QFNAnimation*> listed;
    listed.reserve(animations.size());
    const auto addRow = [&](const QFNActionRef& action, const QFNAnimationRef& animation, double indent) {
        Row row{action, animation, y, indent, action && chosen.contains(action.get())};
        if (row.selected) {
            if (boxOpen)
                plan.selectionBoxes.last() = plan.selectionBoxes.last().united(QRectF(0, y, viewWidth, RowHeight));
            else
                plan.selectionBoxes << QRectF(0, y, viewWidth, RowHeight);
            boxOpen = true;
        } else {
            boxOpen = false;
        }
        plan.rows.append(std::move(row));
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
        for (const QFNAnimationRef& member : allAnimationsInAction(group)) {
            addRow(member, member, 40);
            listed.insert(member.get());
        }
    }
    while (y < visibleHeight) addRow(nullptr, nullptr, 20);
    plan.documentHeight = std::max(visibleHeight, y + RulerHeight);
    return plan;
}

QSet<const QFNAction*> QVEAnimationTimelineLayout::groupsIn(const QList<QFNActionRef>& actions) {
    QSet<const QFNAction*> groups;
    for (const QFNActionRef& action : actions)
        if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(action)) {
            groups.insert(group.get());
            groups.unite(groupsIn(group->actions()));
        }
    return groups;
}

QList<QVEAnimationTimelineLayout::Bar> QVEAnimationTimelineLayout::bars(QList<double> keyTimes, bool repeatForever,
                                                                        double repeatCount, bool autoreverses,
                                                                        double length) {
    QList<Bar> out;
    if (!std::is_sorted(keyTimes.cbegin(), keyTimes.cend())) std::sort(keyTimes.begin(), keyTimes.end());
    appendBars(keyTimes, repeatForever, repeatCount, autoreverses, length, out);
    return out;
}

void QVEAnimationTimelineLayout::appendBars(const QList<double>& keyTimes, bool repeatForever, double repeatCount,
                                            bool autoreverses, double length, QList<Bar>& out) {
    if (keyTimes.isEmpty()) return;
    const double last = keyTimes.last();
    if (last < 0.00001) return;
    const qsizetype n = keyTimes.size();
    const int cycles = repeatForever ? 1000 : int(std::floor(std::min(repeatCount, 1000.0)));
    // Each cycle's bars are written in place: appending one at a time costs more than the bars.
    const qsizetype perCycle = (n - 1) * (autoreverses ? 2 : 1);
    double offset = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (xForTime(offset) - 10 >= length) break;
        const qsizetype start = out.size();
        out.resize(start + perCycle);
        Bar* bar = out.data() + start;
        for (qsizetype i = 1; i < n; ++i)
            *bar++ = Bar{xForTime(keyTimes[i - 1] + offset), xForTime(keyTimes[i] + offset), i - 1, i, cycle > 0};
        offset += last;
        if (autoreverses) {
            for (qsizetype i = n - 2; i >= 0; --i)
                *bar++ = Bar{xForTime(last - keyTimes[i + 1] + offset), xForTime(last - keyTimes[i] + offset), i + 1, i,
                             true};
            offset += last;
        }
    }
}

QList<QVEAnimationTimelineLayout::Tick> QVEAnimationTimelineLayout::rulerTicks(double length) {
    QList<Tick> ticks;
    for (double b = TimeZeroX; length > TimeZeroX && b < length; b += PointsPerSecond)
        for (int quarter = 0; quarter < 4; ++quarter) ticks << Tick{b + 25 * quarter, quarter == 0 ? 14.0 : 12.0};
    return ticks;
}

QList<QVEAnimationTimelineLayout::Label> QVEAnimationTimelineLayout::rulerLabels(double length) {
    QList<Label> labels;
    int n = 0;
    for (double b = TimeZeroX; length > TimeZeroX && b < length; b += PointsPerSecond, ++n)
        labels << Label{b + 4, QStringLiteral("%1s").arg(n)};
    return labels;
}
