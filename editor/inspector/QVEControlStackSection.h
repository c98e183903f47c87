#pragma once

// One titled block of an inspector stack: a 40-point header above a content grid. A
// collapsible section folds its content away under the header on a header click; a
// stack may give it a rule that hides it for a selection.

#include <platform/appkit/view.h>
#include <editor/inspector/QVEControlContainer.h>
#include <editor/inspector/QVESelectionDependent.h>
#include <editor/inspector/QVEStackSectionContentView.h>

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVESectionButton;

class QVEControlStackSection : public appkit::View<QWidget>, public QVEControlContainer, public QVESelectionDependent {
    Q_OBJECT
public:
    static constexpr double headerHeight = 40;
    using HideRule = std::function<bool(const QVEItemList& items)>;

    // Collapsible and closed: only the header shows.
    explicit QVEControlStackSection(QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    bool collapsible() const { return collapsible_; }
    void setCollapsible(bool on);
    bool isCollapsed() const { return closed_; }
    // Folds or unfolds a collapsible section; otherwise nothing.
    void setIsCollapsed(bool collapsed);
    void handleHeaderClick(QObject* sender = nullptr);
    void toggleDisclosureAnimated(bool animated);
    bool showsHeader() const;

    bool showIndicator() const { return showIndicator_; }
    void setShowIndicator(bool on);
    QColor indicatorColor() const { return indicatorColor_; }
    void setIndicatorColor(const QColor& color);
    // The dot in the header band; made on first use, kept when hidden.
    QWidget* indicator() const { return indicator_; }

    QColor rowColor() const { return rowColor_; }
    void setRowColor(const QColor& color);

    QVESectionButton* header() const { return header_; }
    QVEStackSectionContentView* contentView() const { return content_; }
    // The old grid's views move into the first cell of the new one.
    void setContentView(QVEStackSectionContentView* content);
    void setShouldHideModifier(HideRule rule) { hideRule_ = std::move(rule); }

    void addView(QWidget* view);
    void addRowWithDividerAbove(bool divider);
    void addColumn();
    void setResizeOverride(QVEStackSectionContentView::ResizeOverride block);

    // The height the section takes at a width: 40, 40 + content or content alone.
    double heightForWidth(double width);
    // Places the header and the content for the section's current width.
    void layoutContents();

    QSizeF resizeInSize(const QSizeF& size) override;
    QVEKeyedReceivers keyedReceivers() const override;
    bool respondsToThumbnailDisplayingControls() const override { return true; }
    QVEControlList thumbnailDisplayingControls() const override;
    bool respondsToLinkedImageDisplayingControls() const override { return true; }
    QVEControlList linkedImageDisplayingControls() const override;
    void selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) override;
    void focusUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) override;
    bool isFlipped() const override { return true; }

signals:
    // The section's height may have changed; the stack lays out again.
    void needsLayout();
    // The section's controls or their keys changed; a stack's kept key map is stale.
    void keyedReceiversChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateHeader();

    QVESectionButton* header_ = nullptr;
    QPointer<QVEStackSectionContentView> content_;
    QWidget* indicator_ = nullptr;
    QColor indicatorColor_;
    QColor rowColor_;
    HideRule hideRule_;
    bool collapsible_ = true;
    bool closed_ = true;
    bool showIndicator_ = false;
    // Width and content height of the last heightForWidth, for the layout that follows it.
    std::optional<QSizeF> laidOut_;
};
