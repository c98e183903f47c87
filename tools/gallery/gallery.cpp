/*
 * Keeps the one list of gallery pages, which Registration objects fill and sort as they are
 * constructed and which the program then reads by position or by name.
 */
#include "gallery.h"

#include <editor/widgets/theme/QVEStyle.h>

#include <algorithm>

namespace gallery {

namespace {

// The list is created on first use, so a static Registration in another file can add to it
// whichever file is initialised first.
std::vector<Page>& registry() {
    static std::vector<Page> all;
    return all;
}

} // namespace

Registration::Registration(QString name, QString title, std::function<QWidget*()> make, int order) {
    auto& all = registry();
    all.push_back({std::move(name), std::move(title), std::move(make), order});
    std::stable_sort(all.begin(), all.end(), [](const Page& a, const Page& b) {
        return std::tie(a.order, a.name) < std::tie(b.order, b.name);
    });
}

const std::vector<Page>& pages() { return registry(); }

const Page* page(const QString& name) {
    for (const Page& p : registry())
        if (p.name == name) return &p;
    return nullptr;
}

QWidget* makeBackdrop(const QSize& size) {
    auto* w = new QWidget;
    w->setFixedSize(size);
    w->setAutoFillBackground(true);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, QVEStyle::sidePanelColor());
    w->setPalette(palette);
    return w;
}

} // namespace gallery
