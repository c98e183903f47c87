#include <editor/overview/OverviewLook.h>
#include <editor/overview/QVESceneTextInterfaceCollectionViewItem.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QCheckBox>
#include <QHBoxLayout>

QWidget* QVESceneTextInterfaceCollectionViewItem::loadView() {
    QWidget* view = QVESceneCollectionViewItem::loadView();
    auto* strip = new QWidget(view);
    strip->setObjectName(QStringLiteral("textInterfaceButtonBackground"));
    strip->setGeometry(0, 154, 172, 20);
    QColor background = QVEStyle::darkestColor();
    background.setAlphaF(0.8);
    detail::fillWith(strip, background);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 0, 8, 0);
    button_ = new QCheckBox(QStringLiteral("Reading Interface"), strip);
    button_->setObjectName(QStringLiteral("textInterfaceButton"));
    button_->setFont(detail::sized(QVEStyle::mediumFont(), 10));
    detail::fillWith(button_, Qt::transparent);
    row->addWidget(button_);
    connect(button_, &QCheckBox::clicked, this, &QVESceneTextInterfaceCollectionViewItem::textInterfaceButtonPressed);
    return view;
}

QCheckBox* QVESceneTextInterfaceCollectionViewItem::textInterfaceButton() {
    view();
    return button_;
}
