#pragma once

// The base of the four views of the editor page (canvas, details area, side panel,
// inspector) and the protocol by which they report to the editor. A view never
// changes a model itself: it reports a value, a selection or a focus, and the editor
// applies it and passes selections and focus on to the other views.

#include <platform/foundation/object.h>
#include <editor/widgets/controls/QVEEditorChildViewDataSource.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class QVEEditorChildView;

// The items of a selection or focus: models, actions, keyframes, rules, lines.
using QVEItemList = QList<foundation::ObjectRef>;

// A side-panel section, as every panel hook names it.
enum QVEPanelSectionType : quint64 {
    QVEPanelSectionTypeNone = 0,
    QVEPanelSectionTypeLayers = 1,
    QVEPanelSectionTypeActions = 2,
    QVEPanelSectionTypeInteractions = 3,
    QVEPanelSectionTypeDialogue = 4,
};

// How much of its node tree the canvas renews for an edited model: neither 2 nor 4
// updates the model's node in place.
enum QVENodeInfluence : quint64 {
    QVENodeInfluenceNone = 0,
    QVENodeInfluenceAnimationReset = 1,
    QVENodeInfluenceCacheInvalid = 2,
    QVENodeInfluenceFullRedraw = 4,
};

class QVEEditorChildViewDelegate {
public:
    virtual ~QVEEditorChildViewDelegate() = default;
    // A property of an item was edited: one call per edited item.
    virtual void editorChildViewUpdatedValue(QVEEditorChildView* view, const QVariant& value, const QString& key,
                                             const foundation::ObjectRef& item) = 0;
    virtual void editorChildViewDidSelect(QVEEditorChildView* view, const QVEItemList& items,
                                          bool extendingSelection) = 0;
    virtual void editorChildViewDidFocus(QVEEditorChildView* view, const QVEItemList& items,
                                         bool extendingSelection) = 0;
};

class QVEEditorChildView : public QWidget {
    Q_OBJECT
public:
    explicit QVEEditorChildView(QWidget* parent = nullptr);
    ~QVEEditorChildView() override;

    // Both are the editor, which outlives its views; unset until the editor adopts the view.
    QVEEditorChildViewDelegate* editorChildViewDelegate() const { return delegate_; }
    void setEditorChildViewDelegate(QVEEditorChildViewDelegate* delegate) { delegate_ = delegate; }
    QVEEditorChildViewDataSource* editorChildViewDataSource() const { return dataSource_; }
    void setEditorChildViewDataSource(QVEEditorChildViewDataSource* dataSource) { dataSource_ = dataSource; }

    // Hooks the editor calls; the base does nothing.
    // Another view selected (or focused) these items; null items clear the selection.
    virtual void selectItems(const QVEItemList& items, bool extendingSelection);
    virtual void focusItems(const QVEItemList& items, bool extendingSelection);
    virtual void panelWillHideSection(quint64 section);
    virtual void panelDidShowSection(quint64 section);
    virtual void windowDidBecomeKey();
    virtual void windowDidBecomeMain();

protected:
    // Conveniences for subclasses: report to the delegate when there is one.
    void reportUpdatedValue(const QVariant& value, const QString& key, const foundation::ObjectRef& item);
    void reportSelection(const QVEItemList& items, bool extendingSelection);
    void reportFocus(const QVEItemList& items, bool extendingSelection);

private:
    QVEEditorChildViewDelegate* delegate_ = nullptr;
    QVEEditorChildViewDataSource* dataSource_ = nullptr;
};
