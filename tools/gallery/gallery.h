#pragma once

// The kit gallery: one page per kit area, each a widget that shows that area's views
// at fixed places. A page joins by adding a file beside this one that registers it:
//
//     static const gallery::Registration page{"buttons", "Buttons", [] { return new ButtonsPage; }};
//
// Pages are listed by their order, then their name. Coordinates a test probes are the
// page's own (Qt's, y down from the page's top left), at scale 1.

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace gallery {

struct Page {
    QString name;  // for --page: lower case, no spaces
    QString title; // shown in the list
    std::function<QWidget*()> make;
    int order = 100;
};

const std::vector<Page>& pages();
const Page* page(const QString& name);

struct Registration {
    Registration(QString name, QString title, std::function<QWidget*()> make, int order = 100);
};

// The theme's dark backdrop every page sits on.
QWidget* makeBackdrop(const QSize& size);

} // namespace gallery
