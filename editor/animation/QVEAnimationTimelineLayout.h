#pragma once

// The timeline's geometry as data: where a key time lies, how long animations run,
// which rows show for the selected actions, the bars between keyframes with their
// repeats and reverse passes, and the ruler's ticks. Points, y down; 100 points a
// second, time 0 at x 150.

#include <library/model/QFNAction.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>

#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>

class QVEAnimationTimelineLayout {
public:
    static constexpr double PointsPerSecond = 100;
    static constexpr double TimeZeroX = 150;
    static constexpr double RulerHeight = 14;
    static constexpr double RowHeight = 30;
    static constexpr double MarkerSize = 20;
    static constexpr double TitleWidth = 150;
    static constexpr double Unbounded = 1.7976931348623157e308;

    static double xForTime(double t) { return t * PointsPerSecond + TimeZeroX; }
    static double timeForX(double x) { return (x - TimeZeroX) / PointsPerSecond; }

    // The last keyframe's time; with repeats doubled when it autoreverses and times the
    // repeat count, unbounded when it repeats for ever.
    static double duration(const QFNAnimation& animation, bool includingRepeats);
    static double longestDuration(const QList<QFNAnimationRef>& animations, bool includingRepeats);
    // The larger of the view's width and the longest single pass plus the margins.
    static double timelineLength(const QList<QFNAnimationRef>& animations, double viewWidth);
    // The animations a group holds at any depth, in order; none for anything else.
    static QList<QFNAnimationRef> allAnimationsInAction(const QFNActionRef& action);
    // The animations of the selected actions, in order of collection.
    static QList<QFNAnimationRef> animationsOfActions(const QList<QFNActionRef>& actions);

    struct Row {
        QFNActionRef action;       // the title's action; none for a filler row
        QFNAnimationRef animation; // the row's keyframes; none for a group title or a filler
        double y = 0;
        double titleIndent = 20;
        bool selected = false;
        QString title() const { return action ? action->name() : QString(); }
    };
    struct Plan {
        QList<Row> rows;
        QList<QRectF> selectionBoxes; // in the document's coordinates, x 0 and the view's width
        double documentHeight = 0;
    };
    // Rows for the animations, a group's title above its animations, fillers down to the
    // visible height; consecutive selected rows share one box.
    // Only the groups listed count as an animation's group: a rule's own group of the
    // same animations has no title; no list counts every group.
    static Plan plan(const QList<QFNAnimationRef>& animations, const QList<QFNActionRef>& selected,
                     double visibleHeight, double viewWidth, const QSet<const QFNAction*>* listedGroups = nullptr);
    // The same, written over a plan kept from the last time: rows that stay keep their
    // references without touching their counts.
    static void plan(const QList<QFNAnimationRef>& animations, const QList<QFNActionRef>& selected,
                     double visibleHeight, double viewWidth, const QSet<const QFNAction*>* listedGroups, Plan& into);
    // Every group in the lists and their groups at any depth.
    static QSet<const QFNAction*> groupsIn(const QList<QFNActionRef>& actions);

    // Plain data (no member initialisers), so a list grown for bars about to be written
    // is not filled first.
    struct Bar {
        double x1, x2;
        qsizetype fromIndex, toIndex; // keyframe colours at the left and the right
        bool dimmed;
    };
    // The bars of one row from its markers' key times (in any order), up to the length.
    static QList<Bar> bars(QList<double> keyTimes, bool repeatForever, double repeatCount, bool autoreverses,
                           double length);
    // The same for key times in ascending order, appended to a list the caller reuses.
    static void appendBars(const QList<double>& sortedKeyTimes, bool repeatForever, double repeatCount,
                           bool autoreverses, double length, QList<Bar>& out);
    // The bars of an animation's row, read from its keyframes and repeats, in place of the
    // list's: a list reused from row to row is not refilled before it is written.
    static void setBars(const QFNAnimation& animation, double length, QList<Bar>& bars);

    struct Tick {
        double x, height;
    };
    struct Label {
        double x = 0;
        QString text;
    };
    static QList<Tick> rulerTicks(double length);
    static void appendRulerTicks(double length, QList<Tick>& out);
    static QList<Label> rulerLabels(double length);
};
