/*
 * Puts a strip with two check boxes under the scene tile and turns a press on either into an
 * action that carries the tile. The boxes are made in loadView(), so both accessors call view()
 * before they return a pointer.
 */
#include <editor/overview/OverviewLook.h>
#include <editor/overview/QVESceneNavigationCollectionViewItem.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QCheckBox>
#include <QHBoxLayout>

QWidget* QVESceneNavigationCollectionViewItem::loadView() {
    QWidget* view = QVESceneCollectionViewItem::loadView();
    auto* strip = new QWidget(view);
    strip->setObjectName(QStringLiteral("buttonBackground"));
    // Ends at 156 + 40 = 196, inside the 198 points tileHeight() reports; a taller strip needs a
    // larger height there too.
    strip->setGeometry(0, 156, 172, 40);
    detail::fillWith(strip, QVEStyle::overviewDarkBackgroundColor());
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 4, 8, 4);
    back_ = new QCheckBox(QStringLiteral("Back"), strip);
    back_->setObjectName(QStringLiteral("backButton"));
    next_ = new QCheckBox(QStringLiteral("Next"), strip);
    next_->setObjectName(QStringLiteral("nextButton"));
    for (QCheckBox* box : {back_, next_}) {
        box->setFont(detail::sized(QVEStyle::mediumFont(), 11));
        detail::fillWith(box, Qt::transparent);
        row->addWidget(box);
    }
    // clicked follows a press but not setChecked(), so setting the boxes from code sends no
    // action.
    connect(back_, &QCheckBox::clicked, this, [this] { backButtonAction_.send(this); });
    connect(next_, &QCheckBox::clicked, this, [this] { nextButtonAction_.send(this); });
    return view;
}

QCheckBox* QVESceneNavigationCollectionViewItem::nextButton() {
    view();
    return next_;
}

QCheckBox* QVESceneNavigationCollectionViewItem::backButton() {
    view();
    return back_;
}
