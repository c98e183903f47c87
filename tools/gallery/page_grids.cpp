// A grid on a 600 x 400 page, in the page's own coordinates (y down):
//   QVECollectionView (20, 20, 560, 360) with a strict-grid flow layout: tiles 172 x 152, spacings 10 and 20,
//   insets top 5, left 10, bottom 5, right 10: three columns at x 30, 212, 394, rows at y 25 and 197.
//   Each tile: a picture (tile x + 0, tile y + 0, 172, 130) above a 22-point title band.
//   Tile 1 is highlighted: a 2-point border in the selection colour over its picture (212..384, 25..155).

#include "gallery.h"

#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/grids/QVECollectionView.h>
#include <editor/widgets/grids/QVECollectionViewFlowLayout.h>
#include <editor/widgets/grids/QVECollectionViewItem.h>
#include <editor/widgets/theme/QVEStyle.h>

namespace {

class TileView : public appkit::View<QWidget> {
public:
    TileView(int index) : index_(index) {}

protected:
    void paintEvent(QPaintEvent*) override {
        appkit::Painter p(this);
        p.fillRect({0, 22, 172, 130}, QColor::fromHsv(index_ * 50 % 360, 90, 170));
        p.drawText(QStringLiteral("Scene %1").arg(index_ + 1), QVEStyle::mediumFont(), QVEStyle::secondaryTextColor(),
                   QRectF(0, 0, 172, 22), int(Qt::AlignCenter));
    }

private:
    int index_;
};

class Tile : public QVECollectionViewItem {
public:
    explicit Tile(int index) : index_(index) {}

protected:
    QWidget* loadView() override { return new TileView(index_); }

private:
    int index_;
};

class Scenes : public QObject, public appkit::CollectionViewDataSource {
public:
    using QObject::QObject;
    int numberOfItems(appkit::CollectionView*, int) override { return 5; }
    appkit::CollectionViewItem* itemForIndexPath(appkit::CollectionView*, const appkit::IndexPath& path) override {
        auto* tile = new Tile(path.item);
        tile->view()->resize(172, 152);
        tile->setHighlight(path.item == 1);
        return tile;
    }
};

QWidget* makePage() {
    QWidget* page = gallery::makeBackdrop(QSize(600, 400));
    auto layout = std::make_shared<QVECollectionViewFlowLayout>();
    layout->setItemSize({172, 152});
    layout->setMinimumInteritemSpacing(10);
    layout->setMinimumLineSpacing(20);
    layout->setSectionInset({5, 10, 5, 10});
    layout->setUseInteritemSpacing(true);
    auto* scenes = new Scenes(page);
    auto* grid = new QVECollectionView(page);
    appkit::setFrame(grid, {20, 20, 560, 360});
    grid->setDataSource(scenes);
    grid->setCollectionViewLayout(layout);
    grid->reloadData();
    return page;
}

const gallery::Registration kPage{"grids", "Grids", makePage, 31};

} // namespace
