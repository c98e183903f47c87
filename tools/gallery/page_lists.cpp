// Lists on a 600 x 300 page, in the page's own coordinates (y down):
//   QVETableView (20, 20, 260, 200): five 33-point layer rows "Sky", "Hills", "Tree", "Fox", "Moon";
//   row 1 ("Hills") highlighted, row 2 ("Tree") a smart object, row 3 ("Fox") hidden, the others visible;
//   the eye button of row r at (26, 20 + 33r + 8.5, 16, 16), its badge at (260, 20 + 33r + 9.5, 14, 14);
//   grid lines along the bottom pixel row of each row; stripes continue below the fifth row.
//   QVEOutlineView (300, 20, 280, 200): 30-point rows "Background" (open: "Hills", "Tree"), "Characters"
//   (closed), "Moon"; text cells; disclosure triangles at (300 + 16 * level, 20 + 30r, 16, 30) in the
//   highlight colour; row 1 ("Hills") selected and highlighted.

#include "gallery.h"

#include <platform/appkit/geometry.h>
#include <editor/widgets/controls/QVETextField.h>
#include <editor/widgets/lists/QVEOutlineView.h>
#include <editor/widgets/lists/QVETableCellView.h>
#include <editor/widgets/lists/QVETableRowView.h>
#include <editor/widgets/lists/QVETableView.h>

#include <QHash>
#include <QPixmap>

namespace {

class Layers : public QObject, public QVETableViewDataSource, public QVETableViewDelegate {
public:
    using QObject::QObject;
    QStringList names{QStringLiteral("Sky"), QStringLiteral("Hills"), QStringLiteral("Tree"), QStringLiteral("Fox"),
                      QStringLiteral("Moon")};
    int numberOfRowsInTableView(QVETableView*) override { return int(names.size()); }
    QWidget* viewForRow(QVETableView* table, int row) override {
        auto* cell = static_cast<QVETableCellView*>(table->makeViewWithIdentifier(QVETableCellViewIdentifier));
        cell->setRow(row);
        cell->setTitle(names[row]);
        cell->setLayerVisible(row != 3);
        cell->setIsSmartObject(row == 2);
        QPixmap thumb(36, 23);
        thumb.fill(QColor::fromHsv(row * 60, 120, 200));
        cell->imageView()->setPixmap(thumb);
        return cell;
    }
    void didAddRowView(QVETableView*, QVETableRowView* rowView, int row) override { rowView->setHighlighted(row == 1); }
};

class Scene : public QObject, public QVEOutlineViewDataSource, public QVEOutlineViewDelegate {
public:
    using QObject::QObject;
    QHash<QString, QStringList> children{
        {QString(), {"Background", "Characters", "Moon"}}, {"Background", {"Hills", "Tree"}}, {"Characters", {"Fox"}}};
    int numberOfChildrenOfItem(QVEOutlineView*, const QVariant& item) override {
        return int(children.value(item.toString()).size());
    }
    QVariant child(QVEOutlineView*, int index, const QVariant& item) override {
        return children.value(item.toString()).value(index);
    }
    bool isItemExpandable(QVEOutlineView*, const QVariant& item) override { return children.contains(item.toString()); }
    QVariant objectValueForItem(QVEOutlineView*, const QVariant& item) override { return item; }
    void didAddRowView(QVEOutlineView* outline, QVETableRowView* rowView, int row) override {
        rowView->setHighlighted(outline->selectedRowIndexes().contains(row));
    }
};

QWidget* makePage() {
    QWidget* page = gallery::makeBackdrop(QSize(600, 300));
    auto* layers = new Layers(page);
    auto* table = new QVETableView(page);
    appkit::setFrame(table, {20, 20, 260, 200});
    table->setDataSource(layers);
    table->setDelegate(layers);
    table->reloadData();

    auto* scene = new Scene(page);
    auto* outline = new QVEOutlineView(page);
    appkit::setFrame(outline, {300, 20, 280, 200});
    outline->setDataSource(scene);
    outline->setDelegate(scene);
    outline->reloadData();
    outline->expandItem(QStringLiteral("Background"));
    outline->selectRowIndexes({1}, false);
    outline->reloadData();
    return page;
}

const gallery::Registration kPage{"lists", "Lists", makePage, 30};

} // namespace
