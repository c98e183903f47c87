#pragma once

// The kit's single-column list: no header, horizontal grid lines, rows in two
// alternating colours, a contextual menu of its own, and a drop destination for files
// and dragged rows. A click below the last row keeps the selection; every reload tells
// the delegate of a selection change (once, even when the delegate reloads again from
// that very call).

#include <platform/appkit/weak.h>
#include <editor/widgets/lists/QVEListView.h>

#include <QColor>

#include <optional>

class QVETableContextualMenu;
class QVETableRowView;
class QVETableView;

class QVETableViewDataSource {
public:
    virtual ~QVETableViewDataSource();
    virtual int numberOfRowsInTableView(QVETableView* table) = 0;
    virtual QVariant objectValueForRow(QVETableView*, int) { return {}; }
    // What a drag of these rows carries; false starts no drag.
    virtual bool writeRowsWithIndexes(QVETableView*, const QList<int>&, appkit::Pasteboard&) { return false; }
    virtual bool acceptDrop(QVETableView*, const QMimeData*, int /*row*/) { return false; }
};

class QVETableViewDelegate {
public:
    virtual ~QVETableViewDelegate();
    // The row's cell view (makeViewWithIdentifier gives reused ones), or nothing to show
    // the object value as text.
    virtual QWidget* viewForRow(QVETableView*, int) { return nullptr; }
    // A row view went to a row, new or reused: the place to set its highlight and colour.
    virtual void didAddRowView(QVETableView*, QVETableRowView*, int) {}
    virtual void tableViewSelectionDidChange(QVETableView*) {}
};

class QVETableView : public QVEListView {
    Q_OBJECT
public:
    explicit QVETableView(QWidget* parent = nullptr);
    ~QVETableView() override;

    // Rows 0, 2, 4... (the odd rows, counting from one) and rows 1, 3, 5...; the theme's
    // defaults while none is set.
    QColor oddRowColor() const;
    void setOddRowColor(std::optional<QColor> color);
    QColor evenRowColor() const;
    void setEvenRowColor(std::optional<QColor> color);

    QVETableContextualMenu* menu() const { return menu_; }
    // Points the menu back at this table.
    void setMenu(QVETableContextualMenu* menu);

    // The rows a menu command acts on: the clicked row alone when it is outside the
    // selection, else the selection.
    QList<int> targetRowIndexes() const;

    void setDataSource(appkit::Weak<QVETableViewDataSource> source) { dataSource_ = source; }
    void setDelegate(appkit::Weak<QVETableViewDelegate> delegate) { delegate_ = delegate; }

    void reloadData() override;
    void removeRowsAtIndexes(const QList<int>& rows) override;

protected:
    int numberOfChildren(const QVariant& item) override;
    QVariant child(int index, const QVariant& item) override;
    QVariant objectValue(const QVariant& item) override;
    QWidget* viewForItem(const QVariant& item, int row) override;
    void selectionDidChange() override;
    bool writeItems(const QVariantList& items, appkit::Pasteboard& pasteboard) override;
    bool acceptDrop(const QMimeData* mime, int row) override;
    void didAddRowView(QVETableRowView* rowView, int row) override;
    void drawBackgroundInClipRect(const std::function<void()>& draw) override;

    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;

private:
    // Outside the application: link, whatever was proposed; inside: what was proposed.
    template <class Event> void answerDrag(Event* event);
    void withRowColors(const std::function<void()>& work);
    void notifySelection();

    std::optional<QColor> oddRowColor_;
    std::optional<QColor> evenRowColor_;
    QVETableContextualMenu* menu_ = nullptr;
    appkit::Weak<QVETableViewDataSource> dataSource_;
    appkit::Weak<QVETableViewDelegate> delegate_;
    bool notifying_ = false;
};
