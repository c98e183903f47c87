#pragma once

// A sprite sheet over the checkered backdrop, fitted to the preview, with the tile grid
// drawn over the fitted picture. Its value is [tile count, row count]; it owns the two
// count fields it is given, shows the counts in them and reports both counts when
// either field is edited. An image value shows that sheet.

#include <platform/appkit/view.h>
#include <platform/appkit/weak.h>
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QImage>
#include <QWidget>

class QVESpriteTilePreviewOverlay;

extern const QString QVESpriteTilePreviewTileKey;   // "tile count"
extern const QString QVESpriteTilePreviewColumnKey; // "column count": the row field's key

class QVESpriteTilePreview : public appkit::View<QWidget>, public QVEObservableControl, public QVEControlObserver {
    Q_OBJECT
public:
    static constexpr QSizeF defaultSize() { return {180, 130}; }

    explicit QVESpriteTilePreview(QWidget* parent = nullptr);

    QVESpriteTilePreviewOverlay* overlayView() const { return overlay_; }
    // Counts of 0 store 1, so the grid never divides by zero. Nothing is reported.
    quint64 tiles() const;
    void setTiles(quint64 tiles);
    quint64 rows() const;
    void setRows(quint64 rows);
    // The count fields: each gets the preview as its observer, its key and the count.
    QVEObservableControl* tileControl() const { return tileControl_.get(); }
    void setTileControl(QVEObservableControl* control);
    QVEObservableControl* rowControl() const { return rowControl_.get(); }
    void setRowControl(QVEObservableControl* control);

    const QImage& image() const { return image_; }
    // Where the sheet is drawn: its aspect fit centred in the bounds, or the bounds.
    QRectF contentRect() const;
    bool isFlipped() const override { return true; }
    void layout();

    QVariant standardizedValue() const override;
    void setStandardizedValue(const QVariant& value) override;
    QWidget* controlView() override { return this; }

    void updatedControl(QVEObservableControl* control, const QVariant& value, const QString& key) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void multipleValuesChanged() override {}

private:
    QVESpriteTilePreviewOverlay* overlay_;
    appkit::Weak<QVEObservableControl> tileControl_;
    appkit::Weak<QVEObservableControl> rowControl_;
    QImage image_;
};
