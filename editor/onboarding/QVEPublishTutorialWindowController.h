/*
 * Makes one widget the delegate of both the section bar and the two arrows, so that each kind of
 * input ends in the same object, which owns the current section's content and keeps the arrows'
 * enabled states in step with it.
 */
#pragma once

// The publishing guide: one window per process with six sections picked on a bar, back
// and forward arrows that run on across sections, and the section's own page dots.

#include <editor/onboarding/QVEPublishTutorialContent.h>
#include <editor/widgets/clickview/QVEClickView.h>
#include <editor/widgets/sections/QVEMenuNavigationClickView.h>
#include <editor/widgets/steps/QVEGradientSegmentedControl.h>
#include <editor/widgets/steps/QVEGradientView.h>

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QVEPublishTutorialWindowController : public QWidget,
                                           public QVEGradientSegmentedControlDelegate,
                                           public QVEClickViewDelegate {
    Q_OBJECT
public:
    static QVEPublishTutorialWindowController& shared();
    static QStringList sectionTitles();
    static QStringList sectionNames();

    QVEPublishTutorialWindowController();

    void showWindow();
    void closeButtonDidPress();
    // Reads section and page afresh and stores nothing, so it may be called at any time after
    // construction, and must be after either changes.
    void resetNavigationButtonEnabledStates();
    // Replaces the presented section even when the index is the current one; an index outside the
    // names is ignored.
    void segmentedControl(QVEGradientSegmentedControl* control, int selectedSegmentAt) override;
    void didMouseUpInView(QVEClickView* view, QPointF point, QPointF delta, double interval,
                          std::uint64_t flags) override;

    QVEGradientView* gradientHeader() const { return gradientHeader_; }
    QVEGradientSegmentedControl* sectionSelector() const { return sectionSelector_; }
    QVEMenuNavigationClickView* goBackClickView() const { return goBackClickView_; }
    QVEMenuNavigationClickView* goForwardClickView() const { return goForwardClickView_; }
    // Changes with each section picked; the earlier widget is deleted soon after, so don't keep
    // the pointer.
    QVEPublishTutorialContent* presentedTutorial() const { return presentedTutorial_; }
    // The arrows' actions, as a click inside them runs them.
    void goBack();
    void goForward();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void windowDidLoad();
    void layoutViews();

    QPointer<QVEGradientView> gradientHeader_;
    QPointer<QVEGradientSegmentedControl> sectionSelector_;
    QPointer<QVEMenuNavigationClickView> goBackClickView_;
    QPointer<QVEMenuNavigationClickView> goForwardClickView_;
    // A child of this window, set in the constructor before the first layoutViews, which uses it
    // unchecked.
    QWidget* closeButton_ = nullptr;
    // Indexed by segment.
    QStringList sectionNibNames_;
    QPointer<QVEPublishTutorialContent> presentedTutorial_;
};
