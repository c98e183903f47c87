#pragma once

// What the editor asks of the side panel, and the panel's delegate protocol. The panel
// view derives from this class; the defaults do nothing (every model shows, no section
// moves). Section numbers are QVEPanelSectionType; indexes count the shown sections.

#include <library/model/QFNEventRule.h>
#include <library/model/QFNModel.h>
#include <editor/hub/QVEEditorChildView.h>

class QVEPanelViewDelegate {
public:
    virtual ~QVEPanelViewDelegate() = default;
    virtual void panelWillHideSection(quint64 section) = 0;
    virtual void panelDidShowSection(quint64 section) = 0;
};

class QVEPanelViewBase : public QVEEditorChildView {
    Q_OBJECT
public:
    using QVEEditorChildView::QVEEditorChildView;

    QVEPanelViewDelegate* panelDelegate() const { return panelDelegate_; }
    void setPanelDelegate(QVEPanelViewDelegate* delegate) { panelDelegate_ = delegate; }

    virtual void reloadData() {}
    // The lists of the four sections.
    virtual void reloadLayersList() {}
    // One layer's row (and its ancestors' rows with reloadParent).
    virtual void reloadLayerRows(const QFNModelRef& model, bool reloadParent) { (void)model, (void)reloadParent; }
    virtual void reloadActionsList() {}
    virtual void reloadEventsList() {}
    virtual void reloadDiscourseList() {}
    // Show a model's children in the Layers outline (null: the root item).
    virtual void expandModelInLayers(const QFNModelRef& model) { (void)model; }
    // Expand the trigger's group in the Interactions outline and select the rule's row.
    virtual void revealEventRule(const QFNEventRuleRef& rule, const QString& triggerID) { (void)rule, (void)triggerID; }
    virtual void setDialogueSectionHidden(bool hidden) { (void)hidden; }

    virtual int currentIndex() const { return 0; }
    virtual void setCurrentIndex(int index) { (void)index; }
    virtual quint64 currentSection() const { return QVEPanelSectionTypeLayers; }
    virtual void setToContentAtIndex(int index) { (void)index; }
    // The section's add button, where a coach mark points (none: no mark).
    virtual QWidget* addButtonForSection(quint64 section) const {
        (void)section;
        return nullptr;
    }

    // The Layers section keeps the hidden layers; the canvas draws only visible ones.
    virtual bool isModelVisible(const QFNModelRef& model) const {
        (void)model;
        return true;
    }
    virtual void setModelVisible(const QFNModelRef& model, bool visible) { (void)model, (void)visible; }

private:
    QVEPanelViewDelegate* panelDelegate_ = nullptr;
};
