#pragma once

// The keyframes of the one selected animation: a foldable block per keyframe, titled
// "Keyframe <n>" in key-time order and marked in that keyframe's colour, then "Add
// Keyframe". Blocks are kept by position and reused for every animation and reload;
// a keyframe focused elsewhere (on the timeline) opens its block and folds the others.

#include <library/model/QFNAnimation.h>
#include <editor/inspector/QVESelectionDependent.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QList>
#include <QWidget>

#include <memory>

class QVEAddButton;
class QVEAnimationKeyframeSection;
class QVEColorSyncedView;

class QVEAnimationKeyframeStackView : public QWidget, public QVEObservableControl, public QVESelectionDependent {
    Q_OBJECT
public:
    static constexpr double addButtonHeight = 34;
    static constexpr double addButtonWidth = 194;

    explicit QVEAnimationKeyframeStackView(QWidget* parent = nullptr);

    QFNAnimationRef selectedAnimation() const { return animation_.lock(); }
    void setSelectedAnimation(const QFNAnimationRef& animation);
    // Shows one block per keyframe of the animation, then the add button.
    void reloadInterface();
    // Reloads, then opens the first n blocks.
    void reloadInterfaceWithDisplay(int count);
    // Reloads, then opens block i and folds every other.
    void expandKeyframeAtIndexWithIndex(qsizetype index);
    // The add button's action.
    void addKeyframe();

    // Every block made so far; the first K show the K keyframes.
    const QList<QVEAnimationKeyframeSection*>& sections() const { return sections_; }
    qsizetype shownSectionCount() const { return shown_; }
    QVEColorSyncedView* markerOfSection(qsizetype index) const;
    QVEAddButton* addKeyframeButton() const { return addButton_; }

    // Places the blocks and the button for the width; answers the height.
    double layoutForWidth(double width);

    QVariant standardizedValue() const override { return {}; }
    void setStandardizedValue(const QVariant&) override {}
    QWidget* controlView() override { return this; }
    void selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) override;
    void focusUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) override;

signals:
    // A block opened, folded or changed its height.
    void needsLayout();

protected:
    void multipleValuesChanged() override {}

private:
    void addButtonPressed(QObject*) { addKeyframe(); }

    std::weak_ptr<QFNAnimation> animation_;
    QList<QVEAnimationKeyframeSection*> sections_;
    QList<QVEColorSyncedView*> markers_;
    qsizetype shown_ = 0;
    QVEAddButton* addButton_;
};
