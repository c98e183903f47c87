#pragma once

// The base of the views shown in the details area (the animation timeline, the
// interaction manager, the dialogue grid): a title for the shared header while it is
// the active detail, and hooks the details area calls; the base's do nothing.

#include <editor/hub/QVEEditorChildView.h>
#include <editor/widgets/chrome/QVEDetailHeaderView.h>

#include <QPointer>
#include <QString>
#include <QWidget>

class QVEDetailsChildView : public QWidget {
    Q_OBJECT
public:
    explicit QVEDetailsChildView(const QString& title = QString(), QWidget* parent = nullptr);

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    QVEDetailHeaderView* headerView() const { return headerView_; }
    void setHeaderView(QVEDetailHeaderView* header) { headerView_ = header; }

    virtual void willShowDetailsChildView() {}
    virtual void willHideDetailsChildView() {}
    virtual void selectItems(const QVEItemList& items, bool extendingSelection) {
        (void)items;
        (void)extendingSelection;
    }
    virtual void focusItems(const QVEItemList& items, bool extendingSelection) {
        (void)items;
        (void)extendingSelection;
    }

private:
    QString title_;
    QPointer<QVEDetailHeaderView> headerView_;
};
