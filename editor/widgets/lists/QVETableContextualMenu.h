#pragma once

// The styled table's contextual menu; it knows the table that shows it.

#include <QMenu>
#include <QPointer>

class QVETableView;

class QVETableContextualMenu : public QMenu {
    Q_OBJECT
public:
    explicit QVETableContextualMenu(QWidget* parent = nullptr);

    QVETableView* tableView() const;
    void setTableView(QVETableView* table);
    // Kept for the owner: the items' enabled state is theirs to set.
    bool autoenablesItems() const { return autoenables_; }
    void setAutoenablesItems(bool on) { autoenables_ = on; }

private:
    QPointer<QWidget> tableView_;
    bool autoenables_ = true;
};
