#pragma once

// The editor page's left column: the Layers, Actions, Interactions and Dialogue
// sections stacked in that order, each with a 44-point header. At most one is open:
// it fills the column below the other headers, the others shrink to their headers.
// The panel passes the editor's data source to its sections, their selections and
// item edits to the editor, and the editor's selections to the section that lists
// items of that kind, never echoing a selection back where it came from.

#include <platform/appkit/weak.h>
#include <editor/panel/QVEEditorChildViewShim.h>
#include <editor/panel/QVEPanelSection.h>

#include <QList>

class QVESceneLayersSection;
class QVEAnimationsSection;
class QVEEventSection;
class QVEDiscourseSection;

// How the panel names a section to the editor.
enum QVEPanelSectionType : unsigned {
    QVEPanelSectionTypeNone = 0,
    QVEPanelSectionTypeLayers = 1,
    QVEPanelSectionTypeActions = 2,
    QVEPanelSectionTypeInteractions = 3,
    QVEPanelSectionTypeDialogue = 4,
};

class QVEPanelViewDelegate {
public:
    virtual ~QVEPanelViewDelegate() = default;
    virtual void panelWillHideSection(unsigned type) = 0;
    virtual void panelDidShowSection(unsigned type) = 0;
};

class QVEPanelView : public QVEEditorChildView, public QVEPanelSectionDelegate {
    Q_OBJECT
public:
    explicit QVEPanelView(QWidget* parent = nullptr);
    ~QVEPanelView() override;

    QVEPanelViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(appkit::Weak<QVEPanelViewDelegate> delegate) { delegate_ = delegate; }

    QList<QVEPanelSection*> sections() const { return sections_; }
    QVESceneLayersSection* layersList() const;
    QVEAnimationsSection* animationsList() const;
    QVEEventSection* eventList() const;
    QVEDiscourseSection* discourseList() const;
    QVEPanelSection* currentSection() const;

    qsizetype currentIndex() const { return currentIndex_; }
    // Every assignment runs the switch, also with the index already open; -1 closes all.
    void setCurrentIndex(qsizetype index);
    // The open index closes; another opens.
    void setToContentAtIndex(qsizetype index);
    static unsigned sectionTypeForSectionView(const QVEPanelSection* section);
    qsizetype visibleSectionsCount() const;
    // Rebuilds the height rules of the visible sections; they apply from the next switch.
    void reloadConstrains();
    // Reloads the open section when it is an outline.
    void reloadData();
    void focusCurrentSection();

    bool shouldForwardSelectionNotifications() const { return shouldForward_; }
    void setShouldForwardSelectionNotifications(bool on) { shouldForward_ = on; }

    void setEditorChildViewDataSource(QVEEditorChildViewDataSource* source) override;
    void selectItems(const QVariantList& items, bool extending) override;

    void panelHeaderDidClick(QVEPanelSection* section) override;
    void panelSectionDidUpdateSelection(QVEPanelSection* section,
                                        const std::optional<QVariantList>& selection) override;
    void panelSectionDidUpdateItem(QVEPanelSection* section, const QVariant& item, const QVariant& value,
                                   const QString& key) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One per visible section: the heights it takes shut (hide) and open (show).
    struct HeightRule {
        QVEPanelSection* section = nullptr;
        double showConstant = 0;
        bool hideActive = false;
        bool showActive = false;
    };
    void switchSections(qsizetype old);
    void addShowConstraintsForContent(QVEPanelSection* section);
    void layoutSections();

    appkit::Weak<QVEPanelViewDelegate> delegate_;
    QList<QVEPanelSection*> sections_;
    QList<HeightRule> rules_;
    qsizetype currentIndex_ = -1;
    bool shouldForward_ = true;
    bool wasInWindow_ = false;
};
