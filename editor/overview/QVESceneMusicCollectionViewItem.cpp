/*
 * Lays a dark strip over the scene tile's picture that names the scene's music and holds a delete
 * button. setMusicInfo fills and shows the strip, while the button just sends the tile to the
 * target and leaves the strip alone until the music is set again. The methods call view() before
 * they use the widgets, whose pointers are null until loadView() has run.
 */
#include <editor/overview/OverviewLook.h>
#include <editor/overview/QVESceneMusicCollectionViewItem.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

QWidget* QVESceneMusicCollectionViewItem::loadView() {
    QWidget* view = QVESceneCollectionViewItem::loadView();
    label_ = new QWidget(view);
    label_->setObjectName(QStringLiteral("musicTitleLabel"));
    // Spans y 106 to 130, inside the scene's own 152 points, so tileHeight() needs no override.
    label_->setGeometry(0, 106, 172, 24);
    detail::fillWith(label_, QColor(0, 0, 0, 170));
    auto* row = new QHBoxLayout(label_);
    row->setContentsMargins(6, 0, 2, 0);
    name_ = new QLabel(label_);
    name_->setFont(detail::sized(QVEStyle::mediumFont(), 10));
    detail::fillWith(name_, Qt::transparent, QVEStyle::brightestColorText());
    row->addWidget(name_, 1);
    auto* remove = new QToolButton(label_);
    remove->setObjectName(QStringLiteral("deleteMusicButton"));
    remove->setText(QStringLiteral("\u2715"));
    remove->setAutoRaise(true);
    connect(remove, &QToolButton::clicked, this, &QVESceneMusicCollectionViewItem::deleteButtonPressed);
    row->addWidget(remove);
    // Stays hidden until setMusicInfo() is given some music.
    label_->hide();
    return view;
}

void QVESceneMusicCollectionViewItem::setMusicInfo(const QFNElementMetaDataRef& info) {
    musicInfo_ = info;
    view();
    name_->setText(info ? QStringLiteral("\u266B ") + info->displayName() : QString());
    label_->setVisible(info != nullptr);
}

QWidget* QVESceneMusicCollectionViewItem::musicTitleLabel() {
    view();
    return label_;
}

QString QVESceneMusicCollectionViewItem::musicTitle() {
    view();
    return name_->text();
}
