#pragma once

// The kit's tree list: no header, 30-point rows in the theme's two alternating colours,
// the styled row and cell views, disclosure triangles drawn from two theme-tinted
// pictures, and a reload that selects the same items again wherever they now stand.

#include <platform/appkit/weak.h>
#include <editor/widgets/lists/QVEListView.h>

#include <memory>

class QVEOutlineView;
class QVETableRowView;
namespace appkit {
class Image;
}

// The identifier under which an outline makes its disclosure buttons.
extern const QString QVEOutlineViewDisclosureButtonKey;

class QVEOutlineViewDataSource {
public:
    virtual ~QVEOutlineViewDataSource();
    // An invalid item is the root.
    virtual int numberOfChildrenOfItem(QVEOutlineView* outline, const QVariant& item) = 0;
    virtual QVariant child(QVEOutlineView* outline, int index, const QVariant& item) = 0;
    virtual bool isItemExpandable(QVEOutlineView*, const QVariant&) { return false; }
    virtual QVariant objectValueForItem(QVEOutlineView*, const QVariant&) { return {}; }
    virtual bool writeItems(QVEOutlineView*, const QVariantList&, appkit::Pasteboard&) { return false; }
    virtual bool acceptDrop(QVEOutlineView*, const QMimeData*, int /*row*/) { return false; }
    virtual bool validateDrop(QVEOutlineView*, const QMimeData*, int /*row*/) { return true; }
    virtual void draggingSessionEnded(QVEOutlineView*) {}
};

class QVEOutlineViewDelegate {
public:
    virtual ~QVEOutlineViewDelegate();
    virtual QWidget* viewForItem(QVEOutlineView*, const QVariant&) { return nullptr; }
    virtual void didAddRowView(QVEOutlineView*, QVETableRowView*, int) {}
    virtual void outlineViewSelectionDidChange(QVEOutlineView*) {}
};

class QVEOutlineView : public QVEListView {
    Q_OBJECT
public:
    explicit QVEOutlineView(QWidget* parent = nullptr);
    ~QVEOutlineView() override;

    // Shared by every outline: 16 x 9 and 9 x 6 points in the theme's highlight colour.
    static std::shared_ptr<appkit::Image> collapsedDisclosureImage();
    static std::shared_ptr<appkit::Image> expandedDisclosureImage();
    // A new picture of the rectangle's size: the image drawn over it, recoloured.
    static std::shared_ptr<appkit::Image> image(const appkit::Image& image, const QColor& color, const QRectF& rect);

    void setDataSource(appkit::Weak<QVEOutlineViewDataSource> source) { dataSource_ = source; }
    void setDelegate(appkit::Weak<QVEOutlineViewDelegate> delegate) { delegate_ = delegate; }

    // The items of the selected rows, in row order; and selecting exactly the rows of
    // the items given that are shown.
    QVariantList selectedItems() const;
    void selectItems(const QVariantList& items);

    QWidget* makeViewWithIdentifier(const QString& identifier) override;
    void reloadData() override;
    void removeRowsAtIndexes(const QList<int>& rows) override;

protected:
    int numberOfChildren(const QVariant& item) override;
    QVariant child(int index, const QVariant& item) override;
    bool isItemExpandable(const QVariant& item) override;
    QVariant objectValue(const QVariant& item) override;
    QWidget* viewForItem(const QVariant& item, int row) override;
    void selectionDidChange() override;
    bool writeItems(const QVariantList& items, appkit::Pasteboard& pasteboard) override;
    bool acceptDrop(const QMimeData* mime, int row) override;
    bool validateDrop(const QMimeData* mime, int row) override;
    void dragSessionEnded() override;
    void didAddRowView(QVETableRowView* rowView, int row) override;
    void prepareRowView(QVETableRowView* rowView, int row) override;
    QRect cellRect(int row, const QRect& rowRect) const override;
    void drawBackgroundInClipRect(const std::function<void()>& draw) override;

private:
    void withDefaultRowColors(const std::function<void()>& work);
    void disclosureClicked(QObject* sender);

    appkit::Weak<QVEOutlineViewDataSource> dataSource_;
    appkit::Weak<QVEOutlineViewDelegate> delegate_;
};
