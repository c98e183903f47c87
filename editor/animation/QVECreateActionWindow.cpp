/*
 * Builds a small top-level window and turns what is set in it into a new animation for the
 * caller's callback. A change of kind, a new set of models and a new showing all run the same
 * refresh, which rebuilds the candidate layers and drops chosen ones that no longer fit. The four
 * kinds live in parallel arrays, so a button's index gives its type and title. Closing only hides
 * the window, so its state lasts until the next showing resets part of it.
 */
#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNSceneLayerModel.h>
#include <editor/animation/QVEAnimationAffectedLayersControl.h>
#include <editor/animation/QVECreateActionWindow.h>
#include <editor/widgets/controls/QVERadioButton.h>
#include <editor/widgets/desktop/ViewAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Shares its order with kTitles, buttons_ and the header's named accessors: index 1 is opacity in
// all four, so a change of order has to be made in each of them.
constexpr quint64 kTypes[4] = {QFNAnimationTypePosition, QFNAnimationTypeAlpha, QFNAnimationTypeRotation,
                               QFNAnimationTypeScale};
const char* const kTitles[4] = {"Position", "Opacity", "Rotation", "Scale"};

} // namespace

QVECreateActionWindow::QVECreateActionWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("New Action"));
    setObjectName(QStringLiteral("QVECreateActionWindow"));
    setMinimumWidth(340);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QVEStyle::sidePanelColor());
    palette.setColor(QPalette::WindowText, QVEStyle::brightestColor());
    setPalette(palette);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    // The top margin leaves room for the 24 high title strip that paintEvent draws, with 12 to
    // spare.
    layout->setContentsMargins(20, 36, 20, 16);
    layout->setSpacing(10);
    auto* form = new QFormLayout;
    nameField_ = new QLineEdit(this);
    nameField_->setObjectName(QStringLiteral("actionNameTextField"));
    form->addRow(QStringLiteral("Name"), nameField_);
    auto* kinds = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        buttons_[i] = new QVERadioButton(this);
        buttons_[i]->setObjectName(QString::fromLatin1(kTitles[i]).toLower() + QStringLiteral("Checkbox"));
        buttons_[i]->setFixedSize(16, 16);
        buttons_[i]->targetAction().set(this, &QVECreateActionWindow::typeButtonPressed);
        kinds->addWidget(buttons_[i]);
        kinds->addWidget(new QLabel(QString::fromLatin1(kTitles[i]), this));
        kinds->addSpacing(8);
    }
    form->addRow(QStringLiteral("Type"), kinds);
    affectedLayers_ = new QVEAnimationAffectedLayersControl(this);
    affectedLayers_->setToolTip(QStringLiteral("These are the layers that the animation will be applied to."));
    form->addRow(QStringLiteral("Layers"), affectedLayers_);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    createButton_ = new QPushButton(QStringLiteral("Create"), this);
    createButton_->setObjectName(QStringLiteral("createButton"));
    createButton_->setFont(QVEStyle::mediumBoldFont());
    createButton_->setDefault(true);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(createButton_);
    layout->addLayout(buttons);
    connect(createButton_, &QPushButton::clicked, this, [this] { createAction(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { closeWindow(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { closeWindow(); });
    // Position is chosen at the start. loaded_ is still false, so only the buttons change here and
    // the layer lists wait for a later refresh.
    animationTypeCheckboxSelected(buttons_[0]);
    loaded_ = true;
}

void QVECreateActionWindow::setActionName(const QString& name) {
    // actionName_ keeps the name given here; what the user types afterwards is only in nameField_,
    // which is where createAction reads it.
    actionName_ = name;
    nameField_->setText(name);
}

void QVECreateActionWindow::setPossibleAffectedLayersModels(const QList<QFNModelRef>& models) {
    possible_ = models;
    refreshCandidates();
}

void QVECreateActionWindow::showWindowWithCompletion(std::function<void(const QFNAnimationRef&)> completion) {
    completion_ = std::move(completion);
    // Emptied before the refresh, so no layer chosen last time is carried over. The size is
    // adjusted after it, once the candidates are in place.
    affectedLayers_->setAffectedLayers({});
    refreshCandidates();
    adjustSize();
    centerOverParentWindow(this);
    show();
    raise();
    activateWindow();
    nameField_->setFocus();
    nameField_->selectAll();
}

quint64 QVECreateActionWindow::selectedAnimationType() const {
    for (int i = 0; i < 4; ++i)
        if (buttons_[i]->state() == 1) return kTypes[i];
    return QFNAnimationTypePosition;
}

void QVECreateActionWindow::typeButtonPressed(QObject* sender) {
    if (auto* button = qobject_cast<QVERadioButton*>(sender)) animationTypeCheckboxSelected(button);
}

void QVECreateActionWindow::animationTypeCheckboxSelected(QVERadioButton* sender) {
    // Comparing with the sender leaves just that button on, which makes four separate widgets work
    // as one choice.
    for (QVERadioButton* button : buttons_) button->setState(button == sender ? 1 : 0);
    refreshCandidates();
}

// Opacity is never given to groups or smart objects: their pictures are made of others.
void QVECreateActionWindow::refreshCandidates() {
    if (!loaded_) return;
    const bool opacity = opacityCheckbox()->state() == 1;
    QList<QFNElementMetaDataRef> layers;
    for (const QFNModelRef& model : possible_) {
        if (!model) continue;
        if (opacity) {
            const bool smartObject = model->linkedType() == 1 && !model->linkedName().isEmpty();
            // Anything with submodels counts as a group here. The other three kinds take every
            // model that is not null.
            if (smartObject || !model->submodels().isEmpty()) continue;
        }
        layers << QFNElementMetaData::metaDataWithID(model->documentID(), model->name());
    }
    affectedLayers_->rebuildLayerLists(layers);
    // A layer chosen for another kind that this kind may not animate goes with its entry.
    QList<QFNElementMetaDataRef> kept = affectedLayers_->affectedLayers();
    // kept is a separate copy and is handed back only when something was removed, so the control
    // is not set again for nothing.
    kept.removeIf([&](const QFNElementMetaDataRef& layer) { return !affectedLayers_->isListed(layer); });
    if (kept.size() != affectedLayers_->affectedLayers().size()) affectedLayers_->setAffectedLayers(kept);
}

void QVECreateActionWindow::createAction() {
    if (!completion_) {
        closeWindow();
        return;
    }
    auto animation = std::make_shared<QFNAnimation>();
    animation->setName(nameField_->text());
    animation->setAnimationType(selectedAnimationType());
    animation->setAffectedLayers(affectedLayers_->affectedLayers());
    // Copied out of the member, so the callback may show the window again with another completion
    // without replacing the function that is running. Hiding comes first, so the callback runs
    // with the window already gone.
    const auto completion = completion_;
    closeWindow();
    completion(animation);
}

// The completion stays stored; the next showing replaces it.
void QVECreateActionWindow::closeWindow() { hide(); }

// A top-level window grows to its layout's minimum but never shrinks back: rows of
// chips taken away would leave their room behind.
bool QVECreateActionWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The width stays as it is and only the height follows the layout.
    if (event->type() == QEvent::LayoutRequest && layout()) resize(width(), layout()->sizeHint().height());
    return handled;
}

// The title bar strip over the top, with its highlight line.
void QVECreateActionWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter p(this);
    // Painted first; the highlight, 1 high, then goes over its top edge.
    p.fillRect(QRectF(0, 0, width(), 24), QVEStyle::popupTitlebarColor());
    p.fillRect(QRectF(0, 0, width(), 1), QVEStyle::embossHighlightColor());
    p.setPen(QVEStyle::brightestColor());
    p.setFont(QVEStyle::mediumBoldFont());
    p.drawText(QRectF(0, 0, width(), 24), Qt::AlignCenter, windowTitle());
}
