#pragma once

// The asset a layer links to: a button with the asset's name (a click opens the asset
// library) and a dot that is green when every selected item's asset exists, yellow
// when some do and red when none does. A first unlinked layer gets a one-time hint.

#include <editor/inspector/QVEResizingContainer.h>
#include <editor/inspector/QVESelectionDependent.h>

#include <QPointF>

#include <functional>

class QVEFileButton;

class QVELayerLinkingControl : public QVEResizingContainer, public QVESelectionDependent {
    Q_OBJECT
public:
    // Shows a coach mark once per user: tutorial id, message, focus view, window.
    using CoachMarkPresenter =
        std::function<void(const QString& identifier, const QString& message, QWidget* focus, QWidget* window)>;
    static void setCoachMarkPresenter(CoachMarkPresenter presenter);
    static QString assetLinkingTutorial() { return QStringLiteral("tutorial-link-asset-manager"); }

    explicit QVELayerLinkingControl(QWidget* parent = nullptr);

    QVEFileButton* assetCatalogButton() const { return button_; }
    QWidget* indicatorView() const { return indicator_; }
    QColor indicatorColor() const { return indicatorColor_; }
    QPointF inset() const { return inset_; }
    void setInset(const QPointF& inset) {
        inset_ = inset;
        dropKeptLayout();
    }

    QSizeF resizeInSize(const QSizeF& size) override;
    QVEKeyedReceivers keyedReceivers() const override;
    void selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) override;
    void focusUpdated(const QVEItemList&, QVEEditorChildViewDataSource*) override {}

private:
    void setIndicatorColor(const QColor& color);

    QVEFileButton* button_;
    QWidget* indicator_;
    QColor indicatorColor_ = Qt::red;
    QPointF inset_;
};
