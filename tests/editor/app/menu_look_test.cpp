// Open menus and alerts are windows of their own and must not fall back to the desktop's light look.

#include <platform/appkit/widgetdialogservice.h>
#include <editor/app/QVEMainMenu.h>
#include <editor/app/QVEShellLook.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>

#include <cmath>

namespace {

double luminance(QColor c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The fill (the colour at the middle of the left margin) and the strongest contrast any pixel makes with it.
std::pair<QColor, double> fillAndTextContrast(QWidget* widget) {
    widget->adjustSize();
    const QImage image = widget->grab().toImage();
    const QColor fill = image.pixelColor(3, image.height() / 2);
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) best = std::max(best, contrast(fill, image.pixelColor(x, y)));
    return {fill, best};
}

} // namespace

TEST(MenuLook, EveryMainMenuIsDarkWithReadableText) {
    for (QMenu* menu : QVEMainMenu::shared().menus()) {
        if (menu->actions().isEmpty()) continue; // the history, until there is something to undo
        const auto [fill, textContrast] = fillAndTextContrast(menu);
        EXPECT_LT(luminance(fill), 0.05) << menu->title().toStdString() << " " << fill.name().toStdString();
        EXPECT_GE(textContrast, 4.5) << menu->title().toStdString();
    }
}

TEST(MenuLook, AlertsTakeTheLookTheApplicationHandsTheService) {
    QPointer<QMessageBox> shown;
    appkit::WidgetDialogService service([&](QWidget* box) {
        shelllook::dressPanel(box);
        shown = qobject_cast<QMessageBox*>(box);
    });
    foundation::Alert alert;
    alert.messageText = QStringLiteral("The project could not be saved.");
    service.beginSheet(alert, nullptr, {});
    ASSERT_TRUE(shown);
    const auto [fill, textContrast] = fillAndTextContrast(shown);
    EXPECT_LT(luminance(fill), 0.05) << fill.name().toStdString();
    EXPECT_GE(textContrast, 4.5);
    shown->close();
    QApplication::processEvents();
}
