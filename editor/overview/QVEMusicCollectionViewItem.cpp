/*
 * Builds a music tile's view by hand and keeps it in step with the item's state. The child widgets
 * exist only once loadView() has run, so the title and button accessors call view() first, while
 * setIsPlaying() also works before that. Button clicks go through playPressed() and
 * deletePressed() to the tile's actions.
 */
#include <editor/overview/OverviewLook.h>
#include <editor/overview/QVEMusicCollectionViewItem.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLabel>
#include <QToolButton>

QWidget* QVEMusicCollectionViewItem::loadView() {
    auto* view = new QWidget;
    view->resize(100, 100);
    detail::fillWith(view, QVEStyle::brighterButtonColor());
    play_ = new QToolButton(view);
    play_->setObjectName(QStringLiteral("playButton"));
    play_->setGeometry(30, 14, 40, 40);
    play_->setAutoRaise(true);
    play_->setFont(detail::sized(QVEStyle::largeFont(), 22));
    connect(play_, &QToolButton::clicked, this, &QVEMusicCollectionViewItem::playPressed);
    delete_ = new QToolButton(view);
    delete_->setObjectName(QStringLiteral("deleteButton"));
    delete_->setText(QStringLiteral("\u2715"));
    delete_->setGeometry(80, 2, 18, 18);
    delete_->setAutoRaise(true);
    connect(delete_, &QToolButton::clicked, this, &QVEMusicCollectionViewItem::deletePressed);
    title_ = new QLabel(view);
    title_->setObjectName(QStringLiteral("textField"));
    title_->setGeometry(4, 62, 92, 34);
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    title_->setFont(detail::sized(QVEStyle::mediumFont(), 10));
    // A transparent background switches auto-fill off, so the tile's own colour shows behind the
    // title.
    detail::fillWith(title_, Qt::transparent, QVEStyle::brightestColorText());
    // Gives the new button its symbol from a state that may have been set before the view existed.
    setIsPlaying(playing_);
    return view;
}

void QVEMusicCollectionViewItem::viewDidLoad() {
    QVECollectionViewItem::viewDidLoad();
    selectionBorder()->setGeometry(view()->rect());
}

void QVEMusicCollectionViewItem::setMusicInfo(const QFNElementMetaDataRef& info) {
    musicInfo_ = info;
    // Loads the view if needed, as title_ is null until then.
    view();
    title_->setText(info ? info->displayName() : QString());
}

// Before the view is loaded only the state is kept; loadView() applies it later.
void QVEMusicCollectionViewItem::setIsPlaying(bool on) {
    playing_ = on;
    if (play_) play_->setText(on ? QStringLiteral("\u275A\u275A") : QStringLiteral("\u25B6"));
}

QToolButton* QVEMusicCollectionViewItem::playButton() {
    view();
    return play_;
}

QToolButton* QVEMusicCollectionViewItem::deleteButton() {
    view();
    return delete_;
}

QString QVEMusicCollectionViewItem::title() {
    view();
    return title_->text();
}
