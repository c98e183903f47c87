#pragma once

// The editor page's left column: the Layers, Actions, Interactions and Dialogue
// sections stacked in that order, each with a 44-point header. At most one is open:
// it fills the column below the other headers, the others shrink to their headers.
// The panel passes the editor's data source to its sections, their selections and
// item edits to the editor, and the editor's selections to the section that lists
// items of that kind, never echoing a selection back where it came from.

#include <editor/hub/QVEPanelViewBase.h>
#include <editor/panel/QVEPanelSection.h>

#include <QList>

class QVESceneLayersSection;
class QVEAnimationsSection;
class QVEEventSection;
class QVEDiscourseSection;

class QVEPanelView : public QVEPanelViewBase, public QVEPanelSectionDelegate {
    Q_OBJECT
public:
    explicit QVEPanelView(QWidget* parent = nullptr);
    ~QVEPanelView() override;

    // A panel for an editor page, its sections' edits going to that editor.
    static QVEPanelView* forEditor(QWidget* editor);

    QList<QVEPanelSection*> sections() const { return sections_; }
    QVESceneLayersSection* layersList() const;
    QVEAnimationsSection* animationsList() const;
    QVEEventSection* eventList() const;
    QVEDiscourseSection* discourseList() const;
    // The open section, or none.
    QVEPanelSection* currentSectionView() const;
    quint64 currentSection() const override { return sectionTypeForSectionView(currentSectionView()); }

    int currentIndex() const override { return int(currentIndex_); }
    // Every assignment runs the switch, also with the index already open; -1 closes all.
    void setCurrentIndex(int index) override;
    // The open index closes; another opens.
    void setToContentAtIndex(int index) override;
    static quint64 sectionTypeForSectionView(const QVEPanelSection* section);
    qsizetype visibleSectionsCount() const;
    // Rebuilds the height rules of the visible sections; they apply from the next switch.
    void reloadConstrains();
    // Reloads the open section when it is an outline.
    void reloadData() override;
    void focusCurrentSection();

    // What the editor asks of the panel.
    void reloadLayersList() override;
    void reloadLayerRows(const QFNModelRef& model, bool reloadParent) override;
    void reloadActionsList() override;
    void reloadEventsList() override;
    void reloadDiscourseList() override {}
    void expandModelInLayers(const QFNModelRef& model) override;
    void revealEventRule(const QFNEventRuleRef& rule, const QString& triggerID) override;
    void setDialogueSectionHidden(bool hidden) override;
    QWidget* addButtonForSection(quint64 section) const override;
    bool isModelVisible(const QFNModelRef& model) const override;
    void setModelVisible(const QFNModelRef& model, bool visible) override;

    bool shouldForwardSelectionNotifications() const { return shouldForward_; }
    void setShouldForwardSelectionNotifications(bool on) { shouldForward_ = on; }

    void selectItems(const QVEItemList& items, bool extending) override;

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

    QList<QVEPanelSection*> sections_;
    QList<HeightRule> rules_;
    qsizetype currentIndex_ = -1;
    bool shouldForward_ = true;
    bool wasInWindow_ = false;
};
