/*
 * Takes the company name and bundle identifier for an app made from a project and starts its
 * export. fillFromProject() loads the fields through the setters; finishing the company name may
 * put a generated identifier in the bundle field; a release on the confirm button leads to
 * confirm(), which checks the identifier, closes the window and calls the export. Two flags steer
 * the identifier: one remembers that the project brought its own, the other that the field holds a
 * generated text. Without an earlier fillFromProject() there is no project, and confirming a valid
 * identifier just closes the window.
 */
#include <platform/foundation/bundle.h>
#include <platform/foundation/dialogs.h>
#include <platform/appkit/popover.h>
#include <editor/app/QVEPublishWindowController.h>
#include <editor/app/QVEShellLook.h>
#include <editor/export/QVEBundleIdentifier.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/widgets/buttons/QVEWelcomeScreenXButton.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVETextField.h>
#include <editor/widgets/sections/QVEMenuButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

const QString QVEPublishWindowController::BundleIDToolTipMessage = QStringLiteral(
    "The Bundle ID is a tool Apple uses to identify individual apps. An app cannot be submitted to iTunes Connect "
    "before it has been assigned a Bundle ID \u2014 and the Bundle ID cannot be changed after it has been submitted "
    "to Apple.");

namespace {

constexpr int kIconSize = 96;

// The question mark beside the bundle field: a press opens its help text above it.
class HelpButton : public QAbstractButton {
public:
    HelpButton(const QString& message, QWidget* parent) : QAbstractButton(parent), message_(message) {
        setFixedSize(16, 16);
        setCursor(Qt::PointingHandCursor);
        setToolTip(message);
        connect(this, &QAbstractButton::clicked, this, [this] { open(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colour = underMouse() ? QVEStyle::brightestColor() : QVEStyle::secondaryTextColor();
        p.setPen(QPen(colour, 1.2));
        // Drawn one pixel inside the edge, so the outer half of the 1.2 wide pen, 0.6, isn't cut
        // off by the widget's bounds.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        QFont font = shelllook::font(QVEStyle::mediumFont(), 10);
        font.setBold(true);
        p.setFont(font);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("?"));
    }
    // The colour depends on underMouse(), so entering and leaving both have to ask for a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    // Each press builds a new popover, which deletes itself when it closes; nothing here keeps a
    // pointer to it.
    void open() {
        auto* popover = new appkit::Popover(window());
        popover->setAttribute(Qt::WA_DeleteOnClose);
        popover->setBehavior(appkit::Popover::Behavior::Transient);
        auto* label = new QLabel(message_);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(shelllook::font(QVEStyle::mediumFont(), 12));
        label->setContentsMargins(14, 14, 14, 14);
        label->setFixedWidth(250);
        shelllook::paintDark(label, QVEStyle::darkestColor());
        label->setStyleSheet(QStringLiteral("color: %1").arg(QVEStyle::secondaryTextColor().name()));
        popover->setContentView(label);
        // The wrapped text's height depends on its width, so it is asked for at the same 250 that
        // the label is fixed to, after font and margins are set.
        popover->setContentSize(QSize(250, label->heightForWidth(250)));
        // The anchor is a one pixel square at the middle of the button, six pixels above its top
        // edge, which leaves a gap between the two.
        popover->showRelativeTo(QRectF(width() / 2.0, -6, 1, 1), this, appkit::Popover::Edge::MinY);
    }

    QString message_;
};

// Centres horizontally only; the confirm title, which fills its button, sets full centring itself.
QLabel* textLabel(QWidget* parent, double size, bool bold = false) {
    auto* label = new QLabel(parent);
    QFont font = shelllook::font(QVEStyle::largeFont(), size);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

QVETextField* largeField(QWidget* parent) {
    auto* field = new QVETextField(parent);
    field->setThemeFont(QVEStyle::largeFont());
    field->setTextColor(QVEStyle::brightestColor());
    field->setBackgroundColor(QVEStyle::primaryTextBoxColor());
    field->setFont(shelllook::font(QVEStyle::largeFont(), 16));
    field->setBorderRadius(4);
    field->setBorderWidth(1);
    field->setBorderColor(QVEStyle::secondaryTextColor().darker(180));
    field->setMinimumSize(300, 36);
    return field;
}

QLabel* caption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setFont(shelllook::font(QVEStyle::mediumFont(), 12));
    label->setStyleSheet(QStringLiteral("color: %1").arg(QVEStyle::secondaryTextColor().name()));
    return label;
}

} // namespace

QVEPublishWindowController::QVEPublishWindowController(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("QVEPublishWindow"));
    // The shell names the editor's resources folder; until then the program's own.
    resources_ =
        QVEAppProjectExport::EditorResources::forResourcesFolder(foundation::Bundle::mainBundle()->resourcePath());
    setWindowTitle(QString());
    shelllook::paintDark(this, QVEStyle::headerColor());

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(32, 28, 32, 28);
    root->setSpacing(10);

    // Kept out of the layout: resizeEvent() places it in the corner, over the margins.
    closeButton_ = new QVEWelcomeScreenXButton(this);
    closeButton_->setFixedSize(24, 24);
    closeButton_->targetAction().set(this, &QVEPublishWindowController::closeButtonDidPress);

    iconPreview_ = new QLabel(this);
    iconPreview_->setFixedSize(kIconSize, kIconSize);
    iconPreview_->setAlignment(Qt::AlignCenter);
    // The platform's icon corner: 0.175 of the side.
    iconPreview_->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px")
                                    .arg(QVEStyle::primaryTextBoxColor().name())
                                    .arg(qRound(0.175 * kIconSize)));
    root->addWidget(iconPreview_, 0, Qt::AlignHCenter);
    appNameTextField_ = textLabel(this, 20, true);
    root->addWidget(appNameTextField_);
    appVersionTextField_ = textLabel(this, 12);
    appVersionTextField_->setStyleSheet(QStringLiteral("color: %1").arg(QVEStyle::secondaryTextColor().name()));
    root->addWidget(appVersionTextField_);
    root->addSpacing(10);

    root->addWidget(caption(this, QStringLiteral("Company or individual name")));
    companyNameTextField_ = largeField(this);
    root->addWidget(companyNameTextField_);
    // editingFinished comes on Return as well as when the focus leaves, so a suggested identifier
    // can appear while the cursor is still in the company field.
    connect(companyNameTextField_, &QLineEdit::editingFinished, this,
            [this] { controlTextDidEndEditing(companyNameTextField_); });

    auto* bundleCaption = new QHBoxLayout;
    bundleCaption->setSpacing(6);
    bundleCaption->addWidget(caption(this, QStringLiteral("Bundle ID")));
    bundleIDToolTip_ = new HelpButton(BundleIDToolTipMessage, this);
    bundleCaption->addWidget(bundleIDToolTip_);
    bundleCaption->addStretch(1);
    root->addLayout(bundleCaption);
    bundleIDTextField_ = largeField(this);
    bundleIDTextField_->setPlaceholderText(BundleIDPlaceholder);
    root->addWidget(bundleIDTextField_);
    // The line edit has no signal for gaining focus, so eventFilter() watches for it.
    bundleIDTextField_->installEventFilter(this);
    // textEdited comes from the user's changes and not from setText(), so writing a suggestion
    // into the field doesn't clear the flag, while the first typed character does.
    connect(bundleIDTextField_, &QLineEdit::textEdited, this, [this] { suggestedBundleID_ = false; });
    root->addSpacing(14);

    confirmClickView_ = new QVEMenuButton(this);
    confirmClickView_->setObjectName(QStringLiteral("confirmClickView"));
    confirmClickView_->setAccentColor(QVEStyle::openRecentColor());
    confirmClickView_->setBackgroundColor(QVEStyle::openRecentColor().darker(160));
    confirmClickView_->setHighlightColor(QVEStyle::openRecentColor().darker(130));
    confirmClickView_->setCornerRadius(1.5);
    // The click view reports a release through its delegate, which arrives in didMouseUpInView().
    confirmClickView_->setDelegate(static_cast<QVEClickViewDelegate*>(this));
    confirmClickView_->setFixedHeight(56);
    auto* stack = new QStackedLayout(confirmClickView_);
    stack->setStackingMode(QStackedLayout::StackAll);
    confirmTitle_ = textLabel(confirmClickView_, 14, true);
    confirmTitle_->setText(ConfirmTitle);
    confirmTitle_->setAlignment(Qt::AlignCenter);
    // The label lies over the button; without this it would be the widget under the mouse and
    // could take the press meant for the click view.
    confirmTitle_->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(confirmTitle_);
    confirmProgressIndicator_ = new QProgressBar(confirmClickView_);
    confirmProgressIndicator_->setRange(0, 0); // busy
    confirmProgressIndicator_->setTextVisible(false);
    confirmProgressIndicator_->setFixedWidth(120);
    confirmProgressIndicator_->setAttribute(Qt::WA_TransparentForMouseEvents);
    confirmProgressIndicator_->hide();
    root->addWidget(confirmClickView_);
    root->addWidget(confirmProgressIndicator_, 0, Qt::AlignHCenter);
    setFixedWidth(380);
}

QVEPublishWindowController::~QVEPublishWindowController() = default;

void QVEPublishWindowController::setAppname(const QString& name) {
    appname_ = name;
    appNameTextField_->setText(name);
}

void QVEPublishWindowController::setVersion(const QString& version) {
    version_ = version;
    appVersionTextField_->setText(QStringLiteral("Version ") + version);
}

void QVEPublishWindowController::setCompanyName(const QString& name) {
    companyName_ = name;
    companyNameTextField_->setText(name);
}

// An identifier set from outside is no suggestion, so entering the field doesn't select it. The
// flag is cleared by hand because setText() doesn't emit textEdited.
void QVEPublishWindowController::setBundleID(const QString& identifier) {
    bundleID_ = identifier;
    suggestedBundleID_ = false;
    bundleIDTextField_->setText(identifier);
}

void QVEPublishWindowController::setIcon(const QImage& icon) {
    icon_ = icon;
    resetPreviewIcon();
}

void QVEPublishWindowController::resetPreviewIcon() {
    // A null image leaves the preview as it is.
    if (icon_.isNull()) return;
    QImage rounded(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    // The image's memory starts out undefined; the fill makes the area outside the rounded clip
    // transparent, so the background shows at the corners.
    rounded.fill(Qt::transparent);
    QPainter p(&rounded);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath corner;
    corner.addRoundedRect(QRectF(0, 0, kIconSize, kIconSize), 0.175 * kIconSize, 0.175 * kIconSize);
    p.setClipPath(corner);
    // Scaled to the full 96 by 96 square whatever the source's size, so an icon that isn't square
    // is stretched.
    p.drawImage(QRectF(0, 0, kIconSize, kIconSize), icon_);
    // Painting has to end before the image is converted to a pixmap.
    p.end();
    iconPreview_->setPixmap(QPixmap::fromImage(rounded));
}

void QVEPublishWindowController::updateAppname(const QString& appName, const QString& version, const QImage& icon,
                                               const std::optional<QString>& companyName,
                                               const std::optional<QString>& bundleID) {
    setAppname(appName);
    setVersion(version);
    setIcon(icon);
    setCompanyName(companyName.value_or(QString()));
    setBundleID(bundleID.value_or(QString()));
    // Records whether the project has an identifier at all, which the field can't tell: a missing
    // one and an empty one both show as empty text.
    hadBundleID_ = bundleID.has_value();
}

void QVEPublishWindowController::fillFromProject(const std::shared_ptr<QVEProjectDocument>& project,
                                                 const QImage& icon) {
    // A null project changes nothing, so the window keeps the values and the project of the last
    // fill.
    if (!project) return;
    updateAppname(project->appName(), project->appVersion(), icon, project->companyName(), project->bundleID());
    project_ = project;
}

void QVEPublishWindowController::showWindow() {
    show();
    raise();
    activateWindow();
    confirmProgressIndicator_->hide();
    confirmTitle_->show();
    // Starting in the company field means that moving on to the identifier ends its editing, and
    // the suggestion is there by the time the next field is used.
    companyNameTextField_->setFocus();
}

void QVEPublishWindowController::closeButtonDidPress(QObject*) { close(); }

// Works from the texts shown in the window, not from the project, and runs each time editing of
// the company name ends. An empty company name gives no suggestion and leaves the field alone.
void QVEPublishWindowController::updateBundleID() {
    const QString company = companyNameTextField_->text();
    if (company.isEmpty()) return;
    // An identifier the project already had is never replaced by one made up.
    if (!bundleIDTextField_->text().remove(QLatin1Char(' ')).isEmpty() && hadBundleID_) return;
    // Reached when the project had no identifier, or when the field now holds nothing but spaces.
    // With "com.acme.tale" from the project the field stays; once the user clears it, a new
    // identifier is generated. The spaces are removed from a copy, so the test doesn't alter the
    // field.
    bundleIDTextField_->setText(QVEBundleIdentifier::generated(company, appNameTextField_->text()));
    suggestedBundleID_ = true;
}

bool QVEPublishWindowController::eventFilter(QObject* watched, QEvent* event) {
    // The suggestion is selected when the field is entered, so typing replaces it; after
    // the click that gave the focus has placed the cursor.
    if (watched == bundleIDTextField_ && event->type() == QEvent::FocusIn && suggestedBundleID_) {
        // The timer fires on a later turn of the event loop, when the field may be gone or the
        // focus elsewhere, hence the guarded pointer and the second look at the focus.
        QPointer<QVETextField> field = bundleIDTextField_;
        QTimer::singleShot(0, this, [field] {
            if (field && field->hasFocus()) field->selectAll();
        });
    }
    // The event is only observed; the field still has to get it to show its cursor and take input.
    return QWidget::eventFilter(watched, event);
}

void QVEPublishWindowController::controlTextDidEndEditing(QObject* field) {
    if (field == companyNameTextField_) updateBundleID();
}

// The release must fall inside the button: pressing it, dragging off and letting go there cancels.
// The rectangle starts at (0, 0), so the point is taken in the view's own coordinates.
void QVEPublishWindowController::didMouseUpInView(QVEClickView* view, QPointF point, QPointF, double, std::uint64_t) {
    if (view != confirmClickView_ || !QRectF(QPointF(0, 0), QSizeF(view->size())).contains(point)) return;
    confirm();
}

// The identifier is checked exactly as typed, without trimming. Each refusal shows its alert and
// returns before close(), so the window stays open with its fields intact for a correction.
void QVEPublishWindowController::confirm() {
    const QString identifier = bundleIDTextField_->text();
    foundation::Alert alert;
    switch (QVEBundleIdentifier::check(identifier)) {
    case QVEBundleIdentifier::Check::Missing:
        alert.messageText = QStringLiteral("No Bundle ID");
        alert.informativeText = QStringLiteral("Please set a Bundle ID before creating a new Xcode project. You can "
                                               "also enter a company/individual name and we'll create one for you.");
        foundation::DialogService::shared().runModal(alert);
        return;
    case QVEBundleIdentifier::Check::Invalid:
        alert.messageText = QStringLiteral("Invalid Bundle ID");
        alert.informativeText = QStringLiteral("The bundle ID must contain only alphanumeric (A-Z,a-z,0-9), hyphen "
                                               "(-), and period (.) characters");
        foundation::DialogService::shared().runModal(alert);
        return;
    case QVEBundleIdentifier::Check::Malformed:
        alert.messageText = QStringLiteral("Invalid Bundle ID");
        alert.informativeText = QStringLiteral("The bundle ID must be two or more parts separated by periods, none of "
                                               "them empty, such as com.company-name.app-name");
        foundation::DialogService::shared().runModal(alert);
        return;
    case QVEBundleIdentifier::Check::Valid:
        break;
    }
    confirmProgressIndicator_->show();
    confirmTitle_->hide();
    // The export's own start: the window goes before the save panel comes.
    confirmProgressIndicator_->hide();
    confirmTitle_->show();
    close();
    // Closing the window doesn't clear project_, so the project of the last fill is still there to
    // export.
    if (!project_) return;
    const auto project = project_; // the road may outlive a refill of this window
    // Company and identifier come from the fields: companyName_ and bundleID_ hold what the
    // setters were last given and don't follow typing.
    QVEAppProjectExport::exportProject(*project, companyNameTextField_->text(), identifier, resources_, exported_);
}

void QVEPublishWindowController::mousePressEvent(QMouseEvent* event) {
    // Movable by its background: the window has no title bar.
    dragOffset_ = event->globalPosition() - QPointF(pos());
    QWidget::mousePressEvent(event);
}

void QVEPublishWindowController::mouseMoveEvent(QMouseEvent* event) {
    // The offset taken at the press keeps the grabbed spot under the pointer. With the window at
    // (100, 200) and a press at (150, 230) the offset is (50, 30); a pointer at (170, 240) then
    // moves the window to (120, 210). Global positions are needed, since local ones shift as the
    // window moves.
    if (event->buttons() & Qt::LeftButton) move((event->globalPosition() - dragOffset_).toPoint());
    QWidget::mouseMoveEvent(event);
}

void QVEPublishWindowController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Ten pixels from the top and right edges: at the fixed width of 380 the 24 pixel button lands
    // at x = 346.
    closeButton_->move(width() - closeButton_->width() - 10, 10);
    // The button was created before the other children and so lies beneath them; raising it keeps
    // it visible and clickable where they overlap.
    closeButton_->raise();
}
