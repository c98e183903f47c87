/*
 * Builds one frameless alert window at the first shared() call and keeps it for later use, because
 * closing it only hides it. The constructor lays out the title band, the subtitle and two buttons,
 * whose clicks lead to installScript() and closeWindow(). An installation is handed to
 * QVEScriptInstallerManager with a completion that hides the window on success, shows an alert on
 * failure and enables the install button again. The support address lives outside the window, so
 * it can be set before the window is made.
 */
#include <platform/foundation/dialogs.h>
#include <editor/assets/QVEPhotoshopAlertWindow.h>
#include <editor/assets/QVEScriptInstallerManager.h>
#include <editor/widgets/sections/QVEPhotoshopAlertButton.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNColorExtensions.h>

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Returns a reference to one static string, so what setSupportEmailAddress() assigns is what the
// failure alert later reads.
QString& supportAddress() {
    static QString address = QStringLiteral("support@quillon.org");
    return address;
}

const QString kTitle = QStringLiteral("Photoshop Script");
const QString kSubtitle =
    QStringLiteral("Pagemill can add its export script to Photoshop, to cut a Photoshop document into the layer "
                   "pictures of a page.");

// The subtitle: centred lines 8 points apart, in the window's text colour.
class Subtitle : public QWidget {
public:
    // Keeps the address of the text, not a copy: the string must stay alive for as long as the
    // widget can paint.
    Subtitle(QWidget* parent, const QString* text) : QWidget(parent), text_(text) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QTextDocument document;
        document.setDefaultFont(fontWithConditionalName(QStringLiteral("Gotham-Book"), 17));
        document.setDocumentMargin(0);
        QTextCursor cursor(&document);
        QTextBlockFormat block;
        block.setAlignment(Qt::AlignHCenter);
        // LineDistanceHeight adds the 8 points to the font's own line height instead of replacing
        // it.
        block.setLineHeight(QVEPhotoshopAlertWindow::SubtitleLineSpacing, QTextBlockFormat::LineDistanceHeight);
        cursor.setBlockFormat(block);
        QTextCharFormat characters;
        characters.setForeground(QVEStyle::brightestColorText());
        cursor.insertText(*text_, characters);
        // The width has to be set before the size is read below, as it decides where lines wrap
        // and what they are centred in.
        document.setTextWidth(width());
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Centres the text vertically but never starts above the widget. With a height of 120, a
        // text 60 high starts at 30; one 140 high would give -10 and starts at 0, losing its end
        // rather than its beginning.
        p.translate(0, std::max(0.0, (height() - document.size().height()) / 2));
        document.drawContents(&p);
    }

private:
    const QString* text_;
};

// Returns the pointer by reference, so shared() can fill it in while isLoaded() can test it
// without making a window.
QVEPhotoshopAlertWindow*& instance() {
    static QVEPhotoshopAlertWindow* window = nullptr;
    return window;
}

} // namespace

QVEPhotoshopAlertWindow& QVEPhotoshopAlertWindow::shared() {
    if (!instance()) instance() = new QVEPhotoshopAlertWindow;
    return *instance();
}

bool QVEPhotoshopAlertWindow::isLoaded() { return instance() != nullptr; }

void QVEPhotoshopAlertWindow::setSupportEmailAddress(const QString& address) { supportAddress() = address; }

QVEPhotoshopAlertWindow::QVEPhotoshopAlertWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("QVEPhotoshopAlertWindow"));
    setWindowTitle(kTitle);
    setFixedSize(480, 280);
    // The static pointer is never reset, so a close from the window system must not delete the
    // window either.
    setAttribute(Qt::WA_DeleteOnClose, false);

    titleBackground_ = new QWidget(this);
    titleBackground_->setGeometry(0, 0, width(), 64);
    // Without the fill a child widget does not paint its palette's Window colour, and the side
    // panel colour would show through the band.
    titleBackground_->setAutoFillBackground(true);
    QPalette band = titleBackground_->palette();
    band.setColor(QPalette::Window, QFNColorExtensions::colorWithHex(0x1D1D50, 1.0));
    titleBackground_->setPalette(band);

    titleField_ = new QLabel(kTitle, titleBackground_);
    titleField_->setGeometry(titleBackground_->rect());
    titleField_->setAlignment(Qt::AlignCenter);
    titleField_->setFont(fontWithConditionalName(QStringLiteral("Gotham-Medium"), 20));
    QPalette titleColours = titleField_->palette();
    titleColours.setColor(QPalette::WindowText, QVEStyle::secondaryBrightColor());
    titleField_->setPalette(titleColours);

    // The text is chosen once, when the window is made: a helper installed later in the
    // run leaves it as it is.
    subtitle_ = QVEScriptInstallerManager::scriptHelperExists() ? UpdateSubtitle : kSubtitle;
    // Receives the address of the member, which must therefore be filled in first.
    subtitleField_ = new Subtitle(this, &subtitle_);
    subtitleField_->setGeometry(32, 80, width() - 64, 120);

    // The two buttons share one row: y is 280 - 64 = 216, and each is 480 / 2 - 16 = 224 wide.
    // Cancel spans 16 to 240 and install 240 to 464, which leaves 16 points free at either side.
    givePermissionButton_ =
        new QVEPhotoshopAlertButton(QRectF(width() / 2.0, height() - 64, width() / 2.0 - 16, 40), this);
    givePermissionButton_->setTitle(QStringLiteral("Install"));
    cancelButton_ = new QVEPhotoshopAlertButton(QRectF(16, height() - 64, width() / 2.0 - 16, 40), this);
    cancelButton_->setTitle(QStringLiteral("Not Now"));
    connect(givePermissionButton_, &QAbstractButton::clicked, this, [this] { installScript(); });
    connect(cancelButton_, &QAbstractButton::clicked, this, [this] { closeWindow(); });
}

void QVEPhotoshopAlertWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QVEStyle::sidePanelColor());
}

void QVEPhotoshopAlertWindow::showWindow() {
    // Centred the first time, and whenever it is not wholly on its screen.
    QScreen* screen = this->screen();
    // A window the user has dragged keeps its place while it still fits. On a free area of 1920 by
    // 1080 at the origin, the centre (959, 539) less the window's own (239, 139) puts it at (720,
    // 400).
    if (screen && (!shownBefore_ || !screen->availableGeometry().contains(frameGeometry())))
        move(screen->availableGeometry().center() - rect().center());
    shownBefore_ = true;
    show();
    raise();
    activateWindow();
}

void QVEPhotoshopAlertWindow::installScript() {
    // Stays disabled until an answer comes, so a second click cannot start another installation
    // meanwhile.
    givePermissionButton_->setEnabled(false);
    // The answer arrives later, possibly after the window is gone; the guarded pointer is null
    // then, where a captured this would dangle.
    QPointer<QVEPhotoshopAlertWindow> self(this);
    QVEScriptInstallerManager::installHelperScriptsWithCompletion([self](bool success, bool cancelled,
                                                                         const QString& reason) {
        if (!self) return;
        if (success) {
            // A cancelled result matches neither branch: no alert appears, the window stays open
            // and the button is enabled again.
            self->closeWindow();
        } else if (!cancelled) {
            foundation::Alert alert;
            alert.messageText = FailureTitle;
            alert.informativeText =
                QStringLiteral("Please try again. If problem persists, please contact us at %1.").arg(supportAddress());
            if (!reason.isEmpty()) alert.informativeText = reason + QStringLiteral("\n\n") + alert.informativeText;
            foundation::DialogService::shared().runModal(alert);
        }
        // Tested again, since the window may have been destroyed while the modal alert was up.
        if (self) self->givePermissionButton_->setEnabled(true);
    });
}

void QVEPhotoshopAlertWindow::closeWindow() { hide(); }

void QVEPhotoshopAlertWindow::setFloating(bool floating) {
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == floating) return;
    // Changing a window flag makes Qt hide the widget, so its visibility is noted first and
    // restored afterwards. The early return above spares an unchanged window that flicker.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, floating);
    if (wasVisible) show();
}

void QVEPhotoshopAlertWindow::mousePressEvent(QMouseEvent* event) {
    // Moved by its background, as it has no title bar.
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

// Keeps the grabbed point under the pointer. Pressed at (500, 300) with the frame at (420, 260),
// the offset is (80, 40); a pointer at (510, 320) then moves the frame to (430, 280).
void QVEPhotoshopAlertWindow::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - dragOffset_);
}
