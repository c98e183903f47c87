/*
 * Leaves the editor's selection, focus, section and window hooks empty, so a subclass overrides
 * just those it needs, and passes a view's own reports on to the delegate, with the view itself as
 * sender.
 */
#include <editor/hub/QVEEditorChildView.h>

QVEEditorChildView::QVEEditorChildView(QWidget* parent) : QWidget(parent) {}

QVEEditorChildView::~QVEEditorChildView() = default;

void QVEEditorChildView::selectItems(const QVEItemList&, bool) {}
void QVEEditorChildView::focusItems(const QVEItemList&, bool) {}
void QVEEditorChildView::panelWillHideSection(quint64) {}
void QVEEditorChildView::panelDidShowSection(quint64) {}
void QVEEditorChildView::windowDidBecomeKey() {}
void QVEEditorChildView::windowDidBecomeMain() {}

// A report made before the editor has set itself as delegate is dropped, not kept for later.
void QVEEditorChildView::reportUpdatedValue(const QVariant& value, const QString& key,
                                            const foundation::ObjectRef& item) {
    if (delegate_) delegate_->editorChildViewUpdatedValue(this, value, key, item);
}

void QVEEditorChildView::reportSelection(const QVEItemList& items, bool extendingSelection) {
    if (delegate_) delegate_->editorChildViewDidSelect(this, items, extendingSelection);
}

void QVEEditorChildView::reportFocus(const QVEItemList& items, bool extendingSelection) {
    if (delegate_) delegate_->editorChildViewDidFocus(this, items, extendingSelection);
}
