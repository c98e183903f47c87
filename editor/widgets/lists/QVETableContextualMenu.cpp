/*
 * Keeps a guarded back pointer to the table, so tableView() turns null once that table is
 * destroyed.
 */
#include <editor/widgets/lists/QVETableContextualMenu.h>
#include <editor/widgets/lists/QVETableView.h>

QVETableContextualMenu::QVETableContextualMenu(QWidget* parent) : QMenu(parent) {}

QVETableView* QVETableContextualMenu::tableView() const { return static_cast<QVETableView*>(tableView_.data()); }

void QVETableContextualMenu::setTableView(QVETableView* table) { tableView_ = table; }
