#pragma once

// The body of a stack section: rows of equal columns, each column a list of views
// standing one under another. It lays them out itself for a width and reports the
// height it needs; an 8-point margin surrounds every cell.

#include <platform/appkit/view.h>
#include <editor/inspector/QVEControlContainer.h>
#include <editor/inspector/QVESelectionDependent.h>

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVEStackSectionContentView : public appkit::View<QWidget>,
                                   public QVEControlContainer,
                                   public QVESelectionDependent {
    Q_OBJECT
public:
    using ResizeOverride = std::function<QSizeF(double width, double height)>;
    using Column = QList<QPointer<QWidget>>;
    using Row = QList<Column>;

    explicit QVEStackSectionContentView(QWidget* parent = nullptr);

    void addRowWithDividerAbove(bool divider);
    void addColumn();
    // Takes the view as a subview and appends it to the last column of the last row.
    void addSubview(QWidget* view);

    const QList<Row>& viewRowsAndColumns() const { return rows_; }
    const QList<int>& rowDividerIndexes() const { return dividers_; }
    const QList<double>& rowHeights() const { return rowHeights_; }
    bool drawBorders() const { return drawBorders_; }
    void setDrawBorders(bool on);
    const ResizeOverride& resizeOverride() const { return resizeOverride_; }
    void setResizeOverride(ResizeOverride block) { resizeOverride_ = std::move(block); }

    QSizeF resizeInSize(const QSizeF& size) override;
    QVEKeyedReceivers keyedReceivers() const override;
    bool respondsToThumbnailDisplayingControls() const override { return true; }
    QVEControlList thumbnailDisplayingControls() const override;
    bool respondsToLinkedImageDisplayingControls() const override { return true; }
    QVEControlList linkedImageDisplayingControls() const override;
    void selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) override;
    void focusUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) override;
    bool isFlipped() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    // The subviews that follow the selection, found once per change of subviews.
    const QList<QVESelectionDependent*>& dependents();

    // Every view of the cells, in row, column and insertion order.
    QList<QWidget*> cellViews() const;

    QList<Row> rows_;
    QList<int> dividers_;
    QList<double> rowHeights_;
    bool drawBorders_ = false;
    ResizeOverride resizeOverride_;
    std::optional<QList<QVESelectionDependent*>> dependents_;
};
