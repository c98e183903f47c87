#pragma once

// The vertical column of sections the inspector shows for a selection, and the base of
// every concrete stack: a subclass builds its sections and controls in its constructor
// with the building operations. Sections stand edge to edge, 8 points from the left and
// 15 from the right, in alternating row colours, followed by an empty 100-point section.

#include <platform/appkit/view.h>
#include <editor/inspector/QVEControlContainer.h>
#include <editor/inspector/QVESelectionDependent.h>

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QVEButton;
class QVEControlStackSection;
class QVEControlStackView;
class QVETextField;

class QVEControlStackViewDelegate {
public:
    virtual ~QVEControlStackViewDelegate() = default;
    virtual void didLayoutControlStackView(QVEControlStackView* stack) = 0;
};

class QVEControlStackView : public appkit::View<QWidget>, public QVEControlContainer, public QVESelectionDependent {
    Q_OBJECT
public:
    static constexpr double leftInset = 8;
    static constexpr double rightInset = 15;
    static constexpr double emptySpaceHeight = 100;

    explicit QVEControlStackView(QWidget* parent = nullptr);

    // Building, for subclasses.
    QVEControlStackSection* addStackSectionWithTitle(const QString& title, bool collapsible = true);
    void addStackSection(QVEControlStackSection* section);
    void addStackRow() { addStackRowWithDividerAbove(false); }
    void addStackRowWithDividerAbove(bool divider);
    void addStackColumn();
    void addStackLabelWithString(const QString& text);
    void addStackView(QWidget* view, bool locked = false);
    // The control is enabled exactly while the lock is on.
    void setLock(QVEButton* lock, QWidget* control);
    void handleLockButton(QVEButton* lock);
    // A lock toggle's own click.
    void lockButtonPressed(QObject* sender);
    // Adds the trailing empty section once (the panel calls it when it shows the stack).
    void addEmptySpaceSection();

    const QList<QVEControlStackSection*>& sectionArray() const { return sections_; }
    QList<QVEControlStackSection*> controlSections() const;
    QVEControlStackSection* linkedStackSection() const { return linkedSection_; }
    QVEControlStackSection* emptySpaceView() const { return emptySpace_; }
    QVEControlStackViewDelegate* layoutDelegate() const { return layoutDelegate_; }
    void setLayoutDelegate(QVEControlStackViewDelegate* delegate) { layoutDelegate_ = delegate; }

    // Lays the sections out for the width and takes their total height.
    void layoutForWidth(double width);

    QSizeF resizeInSize(const QSizeF& size) override;
    QVEKeyedReceivers keyedReceivers() const override;
    // keyedReceivers and the image showing controls as of the last change to the
    // sections' controls, kept for the selections that follow; the generation moves
    // each time they are dropped.
    const QVEKeyedReceivers& keptKeyedReceivers() const;
    const QVEControlList& keptThumbnailDisplayingControls() const;
    const QVEControlList& keptLinkedImageDisplayingControls() const;
    quint64 keyedReceiversGeneration() const { return receiversGeneration_; }
    void dropKeptKeyedReceivers();
    bool respondsToThumbnailDisplayingControls() const override { return true; }
    QVEControlList thumbnailDisplayingControls() const override;
    bool respondsToLinkedImageDisplayingControls() const override { return true; }
    QVEControlList linkedImageDisplayingControls() const override;
    void selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) override;
    void focusUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) override;
    bool isFlipped() const override { return true; }

protected:
    void setLinkedStackSection(QVEControlStackSection* section) { linkedSection_ = section; }
    // Even rows light grey, odd rows white.
    static QColor rowColorForIndex(int index);

private:
    struct Lock {
        QPointer<QVEButton> lock;
        QList<QPointer<QWidget>> controls;
    };

    QList<QVEControlStackSection*> sections_;
    std::vector<Lock> locks_;
    QVEControlStackViewDelegate* layoutDelegate_ = nullptr;
    mutable std::optional<QVEKeyedReceivers> keptReceivers_;
    mutable std::optional<QVEControlList> keptThumbnailControls_;
    mutable std::optional<QVEControlList> keptLinkedImageControls_;
    quint64 receiversGeneration_ = 0;
    QVEControlStackSection* linkedSection_ = nullptr;
    QVEControlStackSection* emptySpace_ = nullptr;
    QPointer<QVEControlStackSection> latestSection_;
    QPointer<QVETextField> lastTextField_;
    int currentSectionIndex_ = 0;
    bool laying_ = false;
    bool updating_ = false;
};
