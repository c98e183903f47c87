/*
 * Gives editor child views a common widget base with two links: a delegate that hears about edits,
 * selection and focus, and a data source to read from. Selection and focus requests come in
 * through virtual methods that do nothing until a subclass overrides them.
 */
#pragma once
// TEMPORARY stand-in until the hub's child-view protocols land.

#include <editor/widgets/QVEEditorChildViewDataSource.h>

#include <QVariant>
#include <QWidget>

class QVEEditorChildView;

class QVEEditorChildViewDelegate {
public:
    virtual ~QVEEditorChildViewDelegate() = default;
    virtual void editorChildViewUpdatedValue(QVEEditorChildView* view, const QVariant& value, const QString& key,
                                             const QVariant& item) = 0;
    virtual void editorChildViewDidSelect(QVEEditorChildView* view, const QVariantList& items, bool extending) = 0;
    virtual void editorChildViewDidFocus(QVEEditorChildView*, const QVariantList&, bool) {}
};

class QVEEditorChildView : public QWidget {
public:
    explicit QVEEditorChildView(QWidget* parent = nullptr) : QWidget(parent) {}
    QVEEditorChildViewDelegate* editorChildViewDelegate() const { return delegate_; }
    void setEditorChildViewDelegate(QVEEditorChildViewDelegate* d) { delegate_ = d; }
    QVEEditorChildViewDataSource* editorChildViewDataSource() const { return dataSource_; }
    // Virtual, unlike the delegate setter, so a subclass can react when its source changes.
    virtual void setEditorChildViewDataSource(QVEEditorChildViewDataSource* d) { dataSource_ = d; }
    virtual void selectItems(const QVariantList&, bool) {}
    virtual void focusItems(const QVariantList&, bool) {}

private:
    // Both pointers are borrowed and never deleted here; whoever sets them must reset them before
    // the target dies.
    QVEEditorChildViewDelegate* delegate_ = nullptr;
    QVEEditorChildViewDataSource* dataSource_ = nullptr;
};
