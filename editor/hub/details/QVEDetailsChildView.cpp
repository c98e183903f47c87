/*
 * Hands the parent to QWidget and keeps the title; the header pointer starts null.
 */
#include <editor/hub/details/QVEDetailsChildView.h>
#include <editor/widgets/chrome/QVEDetailHeaderView.h>

QVEDetailsChildView::QVEDetailsChildView(const QString& title, QWidget* parent) : QWidget(parent), title_(title) {}
