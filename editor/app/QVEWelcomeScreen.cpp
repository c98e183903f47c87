/*
 * Builds a fixed-size window of three panels, for a new project, recent files and templates, above
 * a tutorials button. Becoming active rebuilds the recent list and asks for the template catalogue
 * again. A recent button finds its file through a map from button to URL, which is cleared and
 * filled together with the buttons. Recent files and finished template projects are both opened by
 * the document controller, whose completion closes this window if there was no error. A plain new
 * project is left to the main menu's command.
 */
#include <platform/foundation/dialogs.h>
#include <platform/foundation/userdefaults.h>
#include <platform/graphics/path.h>
#include <platform/appkit/image.h>
#include <platform/appkit/painter.h>
#include <editor/app/QVEDocumentController.h>
#include <editor/app/QVEMainMenu.h>
#include <editor/app/QVEShellLook.h>
#include <editor/app/QVEWelcomeButtonCell.h>
#include <editor/app/QVEWelcomeScreen.h>
#include <editor/onboarding/QVEProjectTemplateButton.h>
#include <editor/onboarding/QVEProjectTemplatesView.h>
#include <editor/widgets/buttons/QVESplashScreenButton.h>
#include <editor/widgets/buttons/QVEWelcomScreenClickView.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNColorExtensions.h>

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QString kDefaultTutorialsURL = QStringLiteral("https://quillon.org/pagemill/tutorials");
constexpr int kPanelWidth = 250;
constexpr int kPanelHeight = 340;

QColor panelColor() { return QVEStyle::transparentButtonColor(); }
// The panels' own colour with its opacity set to 0.66.
QColor dividerColor() {
    QColor c = QVEStyle::transparentButtonColor();
    c.setAlphaF(0.66);
    return c;
}

QWidget* colorView(QWidget* parent, const QColor& color, int height) {
    auto* view = new QWidget(parent);
    view->setFixedHeight(height);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    // Presses on the strip or line go to the panel beneath it; the labels and pictures below do
    // the same, so a click view reacts over its whole area.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

QLabel* text(QWidget* parent, const QString& title, double size) {
    auto* label = new QLabel(title, parent);
    // A QLabel is one of Qt's text widgets, so its font goes through shelllook::font, unlike the
    // fonts of the kit's buttons.
    label->setFont(shelllook::font(fontWithConditionalName(QStringLiteral("Gotham-Book"), size), size));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void setTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// The panels' pictures: a plus for "create new", a folder for "open recent".
QImage panelPicture(bool plus) {
    // Drawn in white, but only the coverage counts: recolorImage puts the final colour over it.
    QImage image(QSize(48, 48), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    if (plus) {
        p.drawLine(QPointF(24, 8), QPointF(24, 40));
        p.drawLine(QPointF(8, 24), QPointF(40, 24));
    } else {
        p.setPen(QPen(Qt::white, 3));
        p.drawRoundedRect(QRectF(6, 14, 36, 26), 3, 3);
        p.drawLine(QPointF(6, 14), QPointF(18, 14));
        p.drawLine(QPointF(18, 14), QPointF(22, 9));
        p.drawLine(QPointF(22, 9), QPointF(30, 9));
    }
    return image;
}

QLabel* pictureView(QWidget* parent, const QImage& image) {
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap::fromImage(image));
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The tutorials link: the welcome window's capsule with its own words over it, lighter
// under the pointer.
class TutorialsButton : public QVESplashScreenButton {
public:
    using QVESplashScreenButton::QVESplashScreenButton;

protected:
    void paintEvent(QPaintEvent*) override {
        appkit::Painter p(this);
        // The inset of half a pixel keeps the smoothed edge inside the widget: a button of 234 by
        // 45 gets a body of 233 by 44.
        const QRectF body = p.bounds().adjusted(0.5, 0.5, -0.5, -0.5);
        // A radius of half the height turns both ends into half circles, here 22 for a body 44
        // high.
        p.fillPath(graphics::Path::roundedRect(body, body.height() / 2, body.height() / 2),
                   underMouse() || isDown() ? logoBlue().lighter(115) : logoBlue());
        p.drawText(title(), fontWithConditionalName(QStringLiteral("GillSans"), 17), QColor(Qt::white), body,
                   int(Qt::AlignCenter));
        graphics::Path chevron;
        // Placed from the right edge, so it stays put when the title changes. With the body ending
        // at 233.5 and centred on 22.5, it runs from x 207.5 to 213.5 and from y 16.5 to 28.5.
        const double x = body.right() - 26, y = body.center().y();
        chevron.moveTo({x, y - 6}).lineTo({x + 6, y}).lineTo({x, y + 6});
        chevron.setLineWidth(2);
        chevron.setLineCap(graphics::LineCap::Round);
        p.strokePath(chevron, QColor(Qt::white));
    }
};

} // namespace

QVEWelcomeScreen::QVEWelcomeScreen(QVEDocumentController* documentController, QWidget* parent)
    : QWidget(parent, Qt::Window), documentController_(documentController) {
    setObjectName(QStringLiteral("QVEWelcomeScreen"));
    setWindowTitle(QString());
    shelllook::paintDark(this, QVEStyle::headerColor());
    // Kept as a replaceable function, so what opens the link can be changed without touching the
    // button's handler.
    opener_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(QVEMainMenu::shared().makeMenuBar(this));
    root->setContentsMargins(24, 24, 24, 18);
    root->setSpacing(16);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    root->addLayout(row);

    createNewView_ = new QVEWelcomScreenClickView(this);
    createNewView_->setObjectName(QStringLiteral("createNewView"));
    // Both click views report to this window, and didMouseDownInView tells them apart by the view
    // it is handed.
    createNewView_->setDelegate(static_cast<QVEClickViewDelegate*>(this));
    // The cast relies on makePanel giving the panel a QVBoxLayout; another layout there would
    // break all three panels.
    auto* createLayout = static_cast<QVBoxLayout*>(makePanel(createNewView_, QVEStyle::createNewColor(),
                                                             QStringLiteral("Create New Project"), &createNewTextfield_)
                                                       ->layout());
    // The strip is item 0 and the title item 1, so inserting at 1 puts the picture between them.
    createLayout->insertWidget(
        1, pictureView(createNewView_, recolorImage(panelPicture(true), QVEStyle::welcomeScreenBrightestColor())));
    createNewHotkeyTextfield_ = text(createNewView_, QStringLiteral("Ctrl+N"), 12);
    createNewHotkeyTextfield_->setAlignment(Qt::AlignHCenter);
    createLayout->addWidget(createNewHotkeyTextfield_);
    createLayout->addStretch(1);
    row->addWidget(createNewView_);

    // A plain widget, not a click view: only the buttons in its list react.
    openRecentView_ = new QWidget(this);
    openRecentView_->setObjectName(QStringLiteral("openRecentView"));
    auto* recentLayout = static_cast<QVBoxLayout*>(
        makePanel(openRecentView_, QVEStyle::openRecentColor(), QStringLiteral("Open Recent"), &openRecentTextfield_)
            ->layout());
    recentLayout->insertWidget(
        1, pictureView(openRecentView_, recolorImage(panelPicture(false), QVEStyle::welcomeScreenBrightestColor())));
    recentLayout->addWidget(colorView(openRecentView_, dividerColor(), 1));
    // The buttons get a widget of their own, so the list can be emptied and refilled without
    // disturbing the title, picture and divider.
    recentList_ = new QWidget(openRecentView_);
    auto* list = new QVBoxLayout(recentList_);
    // The side margins of 14 and 8 are subtracted again for the button width in
    // updateRecentScenes; change them together.
    list->setContentsMargins(14, 6, 8, 0);
    list->setSpacing(13);
    recentLayout->addWidget(recentList_);
    recentLayout->addStretch(1);
    row->addWidget(openRecentView_);

    templateView_ = new QVEClickView(this);
    templateView_->setObjectName(QStringLiteral("templateView"));
    templateView_->setDelegate(static_cast<QVEClickViewDelegate*>(this));
    auto* templateLayout = static_cast<QVBoxLayout*>(
        makePanel(templateView_, QVEStyle::refPrexistingColor(), QStringLiteral("Templates"), &templateTextfield_)
            ->layout());
    templateLayout->addWidget(colorView(templateView_, dividerColor(), 1));
    templatesPreview_ = new QVEProjectTemplatesView(templateView_);
    templatesPreview_->setObjectName(QStringLiteral("templatesPreview"));
    templatesPreview_->setDelegate(static_cast<QVECreateFromTemplateDelegate*>(this));
    auto* galleryRow = new QHBoxLayout;
    galleryRow->setContentsMargins(10, 0, 10, 0);
    galleryRow->addWidget(templatesPreview_);
    // The stretch factor gives the gallery all the height left under the divider, so this panel
    // needs no stretch at its end.
    templateLayout->addLayout(galleryRow, 1);
    row->addWidget(templateView_);

    tutorialButton_ = new TutorialsButton(this);
    tutorialButton_->setObjectName(QStringLiteral("tutorialButton"));
    tutorialButton_->setIsInSplashScreen(false);
    tutorialButton_->setTitle(QStringLiteral("Tutorials"));
    tutorialButton_->setTextColor(Qt::white);
    tutorialButton_->setFixedSize(234, 45);
    tutorialButton_->targetAction().set(this, &QVEWelcomeScreen::pressedTutorialButton);
    root->addWidget(tutorialButton_, 0, Qt::AlignHCenter);

    // The least width is 3 * 250 for the panels, 2 * 12 between them and 48 for the side margins,
    // 822 in all; the least height is 340 + 130 = 470. A larger size hint wins, for instance with
    // a tall menu bar.
    setFixedSize(sizeHint().expandedTo(QSize(3 * kPanelWidth + 2 * 12 + 48, kPanelHeight + 130)));
    // Has to come after the panels are built, since it fills recentList_ and colours their labels.
    updateRecentScenes();
}

QVEWelcomeScreen::~QVEWelcomeScreen() = default;

// Expects a panel without a layout, as Qt does not replace an existing one, and a titleLabel that
// is not null. The label written there is a child of the panel. Returns the panel itself so that
// callers can go on with its layout.
QWidget* QVEWelcomeScreen::makePanel(QWidget* panel, const QColor& strip, const QString& title, QLabel** titleLabel) {
    panel->setFixedSize(kPanelWidth, kPanelHeight);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, panelColor());
    palette.setColor(QPalette::WindowText, QVEStyle::welcomeScreenBrightestColor());
    panel->setPalette(palette);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(10);
    layout->addWidget(colorView(panel, strip, 6));
    *titleLabel = text(panel, title, 17);
    (*titleLabel)->setAlignment(Qt::AlignHCenter);
    setTextColor(*titleLabel, QVEStyle::welcomeScreenBrightestColor());
    layout->addWidget(*titleLabel);
    return panel;
}

void QVEWelcomeScreen::showWindow() {
    show();
    raise();
    activateWindow();
    // Called directly because a window that is already active gets no activation change. When one
    // does come, changeEvent runs the same refresh again, so it has to bear repetition.
    windowDidBecomeMain();
}

void QVEWelcomeScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The event also reports the loss of activation, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) windowDidBecomeMain();
}

void QVEWelcomeScreen::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Sent for closes from the open completions too, since they go through close().
    emit windowClosed();
}

void QVEWelcomeScreen::windowDidBecomeMain() {
    updateRecentScenes();
    templatesPreview_->fetchTemplateCatalog();
}

void QVEWelcomeScreen::updateRecentScenes() {
    // Deleting a button also takes it out of the layout at once, so old and new rows never stand
    // together. The map is cleared with them, as its keys would otherwise point to deleted
    // buttons.
    for (QVEWelcomeButtonCell* button : std::as_const(recentButtons_)) delete button;
    recentButtons_.clear();
    recentScenesButtonToURL_.clear();
    setTextColor(openRecentTextfield_, QVEStyle::welcomeScreenBrightestColor());
    // Without a document controller the list simply stays empty.
    if (!documentController_) return;

    // Kit buttons draw in points (a point is a pixel), so the font goes as it is.
    const QFont font = fontWithConditionalName(QStringLiteral("Gotham-Book"), 13);
    const QColor normal = QFNColorExtensions::colorWithHex(0x8C8C99, 0.8);
    const QColor highlighted = QFNColorExtensions::colorWithHex(0xD8D8D8, 1);
    // 250 - 14 - 8 leaves 228 for the button; the name is shortened to 220 so that it does not
    // touch the edges.
    const double width = kPanelWidth - 14 - 8;
    for (const QUrl& url : documentController_->recentDocumentURLs()) {
        // Checked before a button is made, so the list keeps the first MaximumRecentButtons files
        // in the controller's order.
        if (recentButtons_.size() == MaximumRecentButtons) break;
        // Long names lose their middle, keeping the end.
        const QString name =
            QFontMetricsF(font).elidedText(QFileInfo(url.toLocalFile()).fileName(), Qt::ElideMiddle, width - 8);
        auto* button = new QVEWelcomeButtonCell(recentList_);
        button->setButtonType(QVEButton::Toggle);
        button->setBordered(false);
        button->setNeedsAttributedString(true);
        button->setCustomAttribtuedText({name, font, normal, Qt::AlignLeft});
        button->setCustomAttribtuedHighlightedText({name, font, highlighted, Qt::AlignLeft});
        // drawnTitle chooses between these two titles; the pair set above goes to the base class.
        // All four share name, font and alignment, so only the colour changes and the text does
        // not jump.
        button->setAttributedTitle({name, font, normal, Qt::AlignLeft});
        button->setHighlightedAttributedString({name, font, highlighted, Qt::AlignLeft});
        // The title has only the file name, perhaps shortened, so the full path goes here and
        // tells files of the same name apart.
        button->setToolTip(url.toLocalFile());
        button->setFixedSize(int(width), 20);
        button->targetAction().set(this, &QVEWelcomeScreen::openRecentButtonPressed);
        recentList_->layout()->addWidget(button);
        recentButtons_ << button;
        recentScenesButtonToURL_.insert(button, url);
    }
    setTextColor(createNewTextfield_, QVEStyle::welcomeScreenBrightestColor());
    setTextColor(createNewHotkeyTextfield_, QVEStyle::welcomeScreenBrightestColor());
}

QImage QVEWelcomeScreen::recolorImage(const QImage& image, const QColor& color) {
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    // The ratio has to match the source: at ratio 2, an image of 48 pixels covers 24 units, and
    // painting it on a result of ratio 1 would fill only a quarter of the area.
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter p(&result);
    p.drawImage(QPointF(0, 0), image);
    // SourceAtop keeps the alpha already drawn and paints only where there is some. With an opaque
    // colour, a half-covered edge pixel becomes that colour at half coverage, so smooth edges
    // survive.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), color);
    return result;
}

void QVEWelcomeScreen::openRecentButtonPressed(QObject* sender) {
    auto* button = qobject_cast<QVEWelcomeButtonCell*>(sender);
    // A button the map does not know has no file to open, so it is ignored.
    if (!button || !recentScenesButtonToURL_.contains(button) || !documentController_) return;
    // A click flips a Toggle button, so it is put back for the next press, which matters when
    // opening fails and the window stays.
    button->setState(QVEButton::Off);
    // The completion may run after this window is gone, so it holds a guarded pointer instead of
    // this.
    QPointer<QVEWelcomeScreen> self(this);
    documentController_->openDocumentWithContentsOfURL(
        recentScenesButtonToURL_.value(button), true,
        [self](const QVEProjectDocumentRef&, const foundation::Error& error) {
            if (self && !error) self->close();
        });
}

QUrl QVEWelcomeScreen::tutorialsURL() const {
    // Only a stored string replaces the default address; an unset value or one of another type is
    // passed over.
    const QVariant stored = foundation::UserDefaults::standard().objectForKey(TutorialsURLKey);
    return QUrl(stored.typeId() == QMetaType::QString ? stored.toString() : kDefaultTutorialsURL);
}

void QVEWelcomeScreen::pressedTutorialButton(QObject*) {
    if (opener_) opener_(tutorialsURL());
}

void QVEWelcomeScreen::didMouseDownInView(QVEClickView* view, QPointF, QPointF, double, std::uint64_t) {
    // Presses on the template panel arrive here as well and are ignored; its gallery reports
    // through its own delegate.
    if (view != createNewView_) return;
    // The menu's own command, so both ways make a project alike.
    const QList<QMenu*> menus = QVEMainMenu::shared().menus();
    // Relies on the order of the main menu: the command must be the first action of the second
    // menu. With fewer menus, or an empty second one, the press does nothing.
    if (menus.size() > 1 && !menus[1]->actions().isEmpty()) menus[1]->actions().first()->trigger();
}

void QVEWelcomeScreen::templateButtonSaveLocationForNewProject(const QString& templateName,
                                                               const std::function<void(const QUrl&)>& completion) {
    foundation::FilePanel panel;
    panel.title = QStringLiteral("Create New Project");
    panel.prompt = QStringLiteral("Create Project");
    panel.nameFieldStringValue = templateName.isEmpty() ? QStringLiteral("Untitled") : templateName;
    const foundation::PanelResponse response = foundation::DialogService::shared().runSavePanel(panel);
    // On cancel the completion is not called at all, so a caller must not wait for it. Only the
    // first chosen location counts, and projectPathForLocation turns it into the project's path.
    if (response.code == foundation::ModalResponseOK && !response.urls.isEmpty() && completion)
        completion(QUrl::fromLocalFile(QVEDocumentController::projectPathForLocation(response.urls.first())));
}

void QVEWelcomeScreen::templateButtonSaveLocationForNewProject(QVEProjectTemplateButton* button,
                                                               std::function<void(const QUrl&)> completion) {
    // A null button or one without a name gives an empty string, which the other overload turns
    // into "Untitled".
    templateButtonSaveLocationForNewProject(button ? button->templateName().value_or(QString()) : QString(),
                                            completion);
}

// Goes straight from the download to making the project, with no further click.
void QVEWelcomeScreen::templateButtonFinishedDownload(QVEProjectTemplateButton* button) {
    if (button) button->makeProject();
}

void QVEWelcomeScreen::templateButtonOpenProject(QVEProjectTemplateButton* button, const QUrl& project) {
    if (!documentController_) return;
    QPointer<QVEWelcomeScreen> self(this);
    // Copied now, because the button may no longer exist when the completion runs.
    const QString name = button ? button->templateName().value_or(QString()) : QString();
    documentController_->openDocumentWithContentsOfURL(
        project, true, [self, name](const QVEProjectDocumentRef&, const foundation::Error& error) {
            // After an error nothing is reported and the window stays open, so another template
            // can be tried.
            if (!self || error) return;
            // The handler is optional. It is called before close(), while the window is certain to
            // exist.
            if (self->usageEvents_)
                self->usageEvents_(QStringLiteral("Project"), {{QStringLiteral("Activity"), QStringLiteral("Create")},
                                                               {QStringLiteral("Source"), QStringLiteral("Template")},
                                                               {QStringLiteral("Window"), QStringLiteral("Welcome")},
                                                               {QStringLiteral("Template Name"), name}});
            self->close();
        });
}
