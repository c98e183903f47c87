#pragma once

// What the editor asks of the inspector, and the inspector's delegate protocol. The
// controls view derives from this class; the defaults do nothing.

#include <editor/hub/QVEEditorChildView.h>

#include <QStringList>

class QVEControlsViewDelegate {
public:
    virtual ~QVEControlsViewDelegate() = default;
    virtual void controlActivatedForKey(const QString& key, const foundation::ObjectRef& item) = 0;
};

class QVEControlsViewBase : public QVEEditorChildView {
    Q_OBJECT
public:
    using QVEEditorChildView::QVEEditorChildView;

    QVEControlsViewDelegate* controlsDelegate() const { return controlsDelegate_; }
    void setControlsDelegate(QVEControlsViewDelegate* delegate) { controlsDelegate_ = delegate; }

    // Rebuild the controls from the selected items.
    virtual void reloadData() {}
    // One key of an item changed (from any view): a shown item's field of that key follows.
    virtual void reloadValueForKey(const foundation::ObjectRef& item, const QString& key) { (void)item, (void)key; }
    // Open the stack's sections of these titles.
    virtual void expandSectionsTitled(const QStringList& titles) { (void)titles; }

private:
    QVEControlsViewDelegate* controlsDelegate_ = nullptr;
};
