/*
 * Edits how the reading text looks: a panel of fields, colour wells and picture buttons writes to
 * the project, and a sample sprite shows the result. viewDidLoad builds the controls and the
 * preview; after that an edit handler compares its field with the project, stores a changed value
 * and calls reloadData. reloadData runs the other way and fills the controls from the project
 * under the filling_ flag, then renews the pictures, the sample and the enabled states. The
 * project therefore holds the values and the widgets are copies. updateSample publishes font and
 * colours through a shared theme and finishes on a later main-queue turn, so the sample follows
 * slightly after the fields.
 */
#include <platform/foundation/dialogs.h>
#include <platform/foundation/mainqueue.h>
#include <platform/graphics/fonts.h>
#include <platform/scene/offscreen.h>
#include <platform/scene/overlay.h>
#include <platform/scene/renderer.h>
#include <platform/appkit/scenesnapshotwidget.h>
#include <platform/appkit/scenewidget.h>
#include <editor/overview/OverviewLook.h>
#include <editor/overview/QVEOverviewChoiceButton.h>
#include <editor/overview/QVEOverviewTextViewController.h>
#include <editor/overview/QVESceneTextInterfaceCollectionViewItem.h>
#include <editor/project/QVEDesktopAssetManagerUIElementType.h>
#include <editor/widgets/desktop/ImageAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

// The page's settings as the reading text reads its theme (process-wide, as in the player).
class SampleTheme : public QFNSubtitleTheme {
public:
    // updateSample fills all three before it publishes the theme; a field left unset would be
    // answered as nullopt by the getters below.
    std::optional<QFont> font;
    std::optional<graphics::Color> normal, highlight;
    std::optional<QFont> subtitleFont() const override { return font; }
    std::optional<graphics::Color> subtitleNormalColor() const override { return normal; }
    std::optional<graphics::Color> subtitleHighlightColor() const override { return highlight; }
};

// The parent owns the returned edit, as usual in Qt, so the members that keep it are plain
// pointers with nothing to delete.
QLineEdit* field(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(80);
    detail::fillWith(edit, QVEStyle::headerColor(), QVEStyle::brightestColorText());
    return edit;
}

// The whole trimmed text has to be a decimal integer: " 320 " gives 320, while an empty field,
// "12px", "3.5" or a number beyond 64 bits gives 0. Callers get no separate sign of failure, so
// refused text reaches them as an ordinary 0.
qint64 integerIn(const QLineEdit* edit) {
    bool ok = false;
    const qint64 value = edit->text().trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

// The sprite and its scene exist from construction on, with placeholder sizes and a null picture,
// so displayedText() can be used before the view loads. placeSample and updateSample give them
// their real sizes later.
QVEOverviewTextViewController::QVEOverviewTextViewController(QWidget* parent)
    : QVEOverviewChildViewController(parent),
      displayedText_(QFNReadingUIText::readingText(QSizeF(1, 1), graphics::Image())),
      textPreviewScene_(scene::OverlayScene::scene(QSizeF(0, 0))) {}

QVEOverviewTextViewController::~QVEOverviewTextViewController() = default;

std::optional<QColor> QVEOverviewTextViewController::hexStringToColor(const QString& text) {
    // Upper-casing does not affect the parse, since base 16 takes both cases. One leading "#" is
    // dropped before the length test, so "#1a2b3c" and "1A2B3C" both arrive here as six
    // characters, and the short form "#abc" is refused.
    QString hex = text.trimmed().toUpper();
    if (hex.startsWith(QLatin1Char('#'))) hex.remove(0, 1);
    if (hex.size() != 6) return std::nullopt;
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    // toUInt takes a sign or spaces inside; only six digits are a colour.
    if (!ok || hex.contains(QLatin1Char('+')) || hex.contains(QLatin1Char('-')) || hex.contains(QLatin1Char(' ')))
        return std::nullopt;
    // The six digits are red, green and blue from the high byte down: 1A2B3C gives 0x1A = 26, 0x2B
    // = 43 and 0x3C = 60.
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// The inverse of hexStringToColor for opaque colours; alpha is not written. An invalid colour
// gives an empty string, which is what a field shows when its well has no colour yet.
QString QVEOverviewTextViewController::hexString(const QColor& color) {
    if (!color.isValid()) return {};
    // Converting first lets a colour held in another model, such as HSV, be read as red, green and
    // blue.
    const QColor rgb = color.toRgb();
    // Rounding rather than truncating brings a byte back unchanged: 26 is held as about 0.10196,
    // and times 255 that must give 26 again, not 25.
    const auto byte = [](double c) { return int(std::lround(c * 255)); };
    // Two places padded with "0" keep the length at six digits, so 10 becomes "0a" and not "a".
    // The digits come out in lower case, hence the final toUpper.
    return QStringLiteral("#%1%2%3")
        .arg(byte(rgb.redF()), 2, 16, QLatin1Char('0'))
        .arg(byte(rgb.greenF()), 2, 16, QLatin1Char('0'))
        .arg(byte(rgb.blueF()), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Builds the controls, connects them, then makes the preview and hands over to the base class
// last. The members filled here are null until now, which is why reloadData tests enable_ before
// touching the controls.
void QVEOverviewTextViewController::viewDidLoad() {
    QWidget* panel = elementsPanel();
    panel->show();
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(20);
    auto* controls = new QGridLayout;
    controls->setHorizontalSpacing(10);
    const auto label = [panel](const QString& text) {
        auto* l = new QLabel(text, panel);
        l->setFont(detail::sized(QVEStyle::mediumFont(), 11));
        detail::fillWith(l, Qt::transparent);
        return l;
    };
    enable_ = new QCheckBox(QStringLiteral("Reading Interface"), panel);
    enable_->setObjectName(QStringLiteral("enableTextInterfaceButton"));
    detail::fillWith(enable_, Qt::transparent);
    // clicked comes from the user and not from setChecked, so reloadData can set the box without
    // calling toggleTextInterface.
    connect(enable_, &QCheckBox::clicked, this, &QVEOverviewTextViewController::toggleTextInterface);
    controls->addWidget(enable_, 0, 0, 1, 4);
    width_ = field(QStringLiteral("textAreaWidthField"), panel);
    height_ = field(QStringLiteral("textAreaHeightField"), panel);
    fontSize_ = field(QStringLiteral("fontSizeField"), panel);
    fontColorField_ = field(QStringLiteral("fontColorField"), panel);
    highlightField_ = field(QStringLiteral("highlightedFontColorField"), panel);
    fontName_ = new QComboBox(panel);
    fontName_->setObjectName(QStringLiteral("fontNameComboBox"));
    fontName_->setEditable(true);
    QStringList fonts = {QStringLiteral("Arial"), QStringLiteral("Gotham"), QStringLiteral("Futura")};
    fonts.sort();
    fontName_->addItems(fonts);
    const auto well = [panel](const QString& name) {
        auto* button = new QPushButton(panel);
        button->setObjectName(name);
        button->setFixedSize(40, 22);
        return button;
    };
    fontColorWell_ = well(QStringLiteral("fontColorWell"));
    highlightWell_ = well(QStringLiteral("highlightedFontColorWell"));
    controls->addWidget(label(QStringLiteral("Width")), 1, 0);
    controls->addWidget(width_, 1, 1);
    controls->addWidget(label(QStringLiteral("Height")), 1, 2);
    controls->addWidget(height_, 1, 3);
    controls->addWidget(label(QStringLiteral("Font")), 2, 0);
    controls->addWidget(fontName_, 2, 1);
    controls->addWidget(label(QStringLiteral("Size")), 2, 2);
    controls->addWidget(fontSize_, 2, 3);
    controls->addWidget(label(QStringLiteral("Colour")), 3, 0);
    controls->addWidget(fontColorField_, 3, 1);
    controls->addWidget(fontColorWell_, 3, 2);
    controls->addWidget(label(QStringLiteral("Highlight")), 4, 0);
    controls->addWidget(highlightField_, 4, 1);
    controls->addWidget(highlightWell_, 4, 2);
    row->addLayout(controls);
    // editingFinished comes on Return and when the field loses focus, even if nothing was typed.
    // The handlers therefore compare with the project first and leave an unchanged value alone.
    connect(width_, &QLineEdit::editingFinished, this, &QVEOverviewTextViewController::updateTextAreaWidth);
    connect(height_, &QLineEdit::editingFinished, this, &QVEOverviewTextViewController::updateTextAreaHeight);
    connect(fontSize_, &QLineEdit::editingFinished, this, &QVEOverviewTextViewController::updateFontSize);
    // The name can be picked from the list or typed, and the two report through different signals.
    // One entry may raise both; the second then finds the name already stored and does nothing.
    connect(fontName_, &QComboBox::activated, this, &QVEOverviewTextViewController::updateFontName);
    connect(fontName_->lineEdit(), &QLineEdit::editingFinished, this, &QVEOverviewTextViewController::updateFontName);
    connect(fontColorField_, &QLineEdit::editingFinished, this, &QVEOverviewTextViewController::fontColorFieldUpdated);
    connect(highlightField_, &QLineEdit::editingFinished, this,
            &QVEOverviewTextViewController::highlightedFontColorFieldUpdated);
    // The well keeps its colour in the dynamic property "color", written by showColor, and the
    // dialog opens on it. A cancelled dialog returns an invalid colour, and the project stays as
    // it was.
    connect(fontColorWell_, &QPushButton::clicked, this, [this] {
        const QColor picked = QColorDialog::getColor(fontColorWell_->property("color").value<QColor>(), this);
        if (picked.isValid()) fontColorWellUpdated(picked);
    });
    connect(highlightWell_, &QPushButton::clicked, this, [this] {
        const QColor picked = QColorDialog::getColor(highlightWell_->property("color").value<QColor>(), this);
        if (picked.isValid()) highlightedFontColorWellUpdated(picked);
    });

    auto* pictures = new QVBoxLayout;
    pictures->addWidget(label(QStringLiteral("Background")));
    auto* choiceRow = new QHBoxLayout;
    // The upload button shares this size, 70 + 12 = 82 on both sides, so the row lines up.
    const QSize size(textInterfaceButtonWidth + 12, textInterfaceButtonHeight + 12);
    // These strings are more than labels: the button's identifier is the asset ID refreshChoices
    // looks up and the image name textInterfaceSelection stores in the project. Changing one would
    // break the match with projects that already hold it.
    for (const QString& name : {ReadingInterfaceOneKey, QStringLiteral("Reading Interface Background")}) {
        auto* choice = new QVEOverviewChoiceButton(name, size, panel);
        choice->setText(name == ReadingInterfaceOneKey ? QStringLiteral("Built-in") : QStringLiteral("Uploaded"));
        connect(choice, &QAbstractButton::clicked, this, [this, choice] { textInterfaceSelection(choice); });
        choices_ << choice;
        choiceRow->addWidget(choice);
    }
    upload_ = new QPushButton(QStringLiteral("Upload"), panel);
    upload_->setObjectName(QStringLiteral("textInterfaceUploadButton"));
    upload_->setFont(QVEStyle::mediumBoldFont());
    upload_->setFixedSize(size);
    upload_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border: 2px solid #787982; }")
                               .arg(QVEStyle::dialogueHeaderColor().name()));
    connect(upload_, &QPushButton::clicked, this, &QVEOverviewTextViewController::uploadTextInterface);
    choiceRow->addWidget(upload_);
    pictures->addLayout(choiceRow);
    pictures->addStretch(1);
    row->addLayout(pictures);

    // As the canvas: an OpenGL widget only where no headless context exists.
    if (!scene::OffscreenContext::isAvailable() && appkit::SceneSnapshotWidget::openGLWidgetsSupported()) {
        auto* view = new appkit::SceneWidget(panel);
        // The renderer belongs to the view, so renderer_ is valid only as long as preview_ lives.
        // Both branches set the pair together.
        renderer_ = &view->renderer();
        preview_ = view;
    } else {
        auto* view = new appkit::SceneSnapshotWidget(panel);
        renderer_ = &view->renderer();
        preview_ = view;
    }
    preview_->setObjectName(QStringLiteral("previewView"));
    preview_->setMinimumSize(420, 160);
    // Playback is off, so a change to the sample is followed by an explicit preview_->update().
    renderer_->setPlaying(false);
    renderer_->setBackgroundColor(QVEStyle::overviewPanelColor());
    renderer_->setOverlayScene(textPreviewScene_);
    row->addWidget(preview_, 1);
    // A resize of the preview reaches eventFilter from here on, which centres the sample again.
    preview_->installEventFilter(this);
    textPreviewScene_->addChild(displayedText_);

    splitViewTitle()->setText(QStringLiteral("Subtitle Elements"));
    splitViewTitle()->show();
    QVEOverviewChildViewController::viewDidLoad();
    // Marks the button whose identifier the project has stored. Later marks are set by
    // textInterfaceSelection; refreshChoices loads the pictures and leaves the marks alone.
    if (const auto document = project()) {
        for (QVEOverviewChoiceButton* choice : choices_)
            choice->setChosen(choice->identifier() == document->textInterfaceImageName());
    }
}

// Keeps the width it is given but replaces the height with 174, whatever the caller passed.
void QVEOverviewTextViewController::configureCollectionView(QVEOverviewCollectionView* view, double itemWidth, double) {
    QVEOverviewChildViewController::configureCollectionView(view, itemWidth, 174);
}

// itemForIndexPath casts its tiles to this type without a check, so the two must be changed
// together.
QVESceneCollectionViewItem* QVEOverviewTextViewController::makeSceneItem(QVEOverviewCollectionView*,
                                                                         const appkit::IndexPath&) {
    return new QVESceneTextInterfaceCollectionViewItem;
}

// Keeps a well and its field in step. The property is the stored colour that the dialog and
// readColorField read back; the style sheet is only its display.
void QVEOverviewTextViewController::showColor(QPushButton* well, QLineEdit* edit, const QColor& color) {
    well->setProperty("color", color);
    well->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid #787982; }").arg(color.name()));
    edit->setText(hexString(color));
}

// Reads the picture files again on each call, so a new upload shows after the next reload. A
// missing or unreadable file gives a null QImage, which clears an older picture instead of leaving
// it.
void QVEOverviewTextViewController::refreshChoices() {
    const auto document = project();
    if (!document) return;
    for (QVEOverviewChoiceButton* choice : choices_)
        choice->setImage(
            QImage(document->assetManager()->getUIElementURLForAssetID(choice->identifier(), 0).toLocalFile()));
}

// Copies project values into the controls and writes nothing back. Handlers call it after storing
// a value, so the order is store first, reload second; the other way round the field would jump
// back to the old value.
void QVEOverviewTextViewController::reloadData() {
    QVEOverviewChildViewController::reloadData();
    const auto document = project();
    if (!document || !enable_) return;
    // While this is set the field handlers return at once, so a signal raised by filling one
    // control cannot write a half-filled page into the project.
    filling_ = true;
    enable_->setChecked(document->textInterfaceEnabled());
    width_->setText(QString::number(document->textInterfaceWidth()));
    height_->setText(QString::number(document->textInterfaceHeight()));
    fontSize_->setText(QString::number(document->textInterfaceFontSize()));
    fontName_->setEditText(document->textInterfaceFontName());
    showColor(fontColorWell_, fontColorField_, document->textInterfaceFontColor());
    showColor(highlightWell_, highlightField_, document->textInterfaceHighlightFontColor());
    filling_ = false;
    refreshChoices();
    updateSample();
    updateEnabled(document->textInterfaceEnabled());
}

// Takes its values from the project, not from the fields, so a new value must be stored before
// this runs.
void QVEOverviewTextViewController::updateSample() {
    const auto document = project();
    if (!document) return;
    auto theme = std::make_shared<SampleTheme>();
    theme->font = graphics::FontRegistry::shared().font(document->textInterfaceFontName(),
                                                        double(document->textInterfaceFontSize()));
    theme->normal = graphics::Color::fromQColor(document->textInterfaceFontColor());
    theme->highlight = graphics::Color::fromQColor(document->textInterfaceHighlightFontColor());
    // Published before the text is set below, so the sprite finds the new font and colours when it
    // lays out its lines. The theme object is new on each call, and other reading text in the
    // process sees it too.
    QFNSubtitleTheme::setCurrent(theme);
    const QSizeF size(double(document->textInterfaceWidth()), double(document->textInterfaceHeight()));
    // With an empty URL or a file that does not load, the sprite keeps the picture it has.
    const QUrl background = document->assetManager()->getUIElementURLForAssetID(document->textInterfaceImageName(), 0);
    if (!background.isEmpty())
        if (const graphics::Image image = graphics::Image::load(background.toLocalFile()); !image.isNull())
            displayedText_->setBackgroundImage(image);
    // After the sprite has taken its picture (its own next turn): the sample keeps the
    // page's size, and its lines break at that width.
    QPointer<QVEOverviewTextViewController> self(this);
    // The size is captured by value and belongs to this call; the page is held weakly, because it
    // may be closed before the turn comes.
    foundation::dispatchAsyncMain([self, size] {
        if (!self) return;
        const QFNReadingUITextRef& text = self->displayedText_;
        text->setSize(size);
        if (const auto& back = text->textBackground()) back->setSize(size);
        self->placeSample();
        text->setText(QString(), {0, 0}, true, 0);
        // The pair is start and length: "The quick " takes characters 0 to 9, so {10, 5} covers
        // "brown". It has to follow any change to SampleText.
        text->setText(SampleText, {10, 5}, true, 0);
        self->preview_->update();
    });
}

// Scene and view take the widget's size and the sprite goes to its centre: a preview of 420 by 160
// puts it at (210, 80). The sprite's own size is left to updateSample.
void QVEOverviewTextViewController::placeSample() {
    const QSizeF area = preview_->size();
    textPreviewScene_->setSize(area);
    textPreviewScene_->setViewSize(area);
    displayedText_->setPosition(QPointF(area.width() / 2, area.height() / 2));
    preview_->update();
}

bool QVEOverviewTextViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == preview_ && event->type() == QEvent::Resize) placeSample();
    // The resize is observed, not consumed; the base class still decides what happens to the
    // event.
    return QVEOverviewChildViewController::eventFilter(watched, event);
}

// Adds the scene's own switch to the tile the base class supplies. A tile without a scene model,
// or a page without a project, goes back as it came.
appkit::CollectionViewItem* QVEOverviewTextViewController::itemForIndexPath(appkit::CollectionView* view,
                                                                            const appkit::IndexPath& path) {
    auto* tile = static_cast<QVESceneTextInterfaceCollectionViewItem*>(
        QVEOverviewChildViewController::itemForIndexPath(view, path));
    const auto document = project();
    if (!document || !tile->sceneModel()) return tile;
    tile->textInterfaceAction().set(this, &QVEOverviewTextViewController::textInterfaceButtonPressed);
    tile->textInterfaceButton()->setChecked(document->textInterfaceEnabledForSceneID(tile->sceneModel()->documentID()));
    // With the page's main switch off, the scene's switch is greyed but still shows the stored
    // choice, which therefore comes back when the main switch goes on again.
    tile->textInterfaceButton()->setEnabled(document->textInterfaceEnabled());
    return tile;
}

// The main checkbox, the picture buttons and the upload button are not in this list, so they stay
// usable while the reading interface is off.
void QVEOverviewTextViewController::updateEnabled(bool on) {
    for (QWidget* control : std::initializer_list<QWidget*>{width_, height_, fontName_, fontSize_, fontColorField_,
                                                            fontColorWell_, highlightField_, highlightWell_})
        control->setEnabled(on);
}

// Reloading passes the new state on to the fields through updateEnabled. Without a project nothing
// is stored.
void QVEOverviewTextViewController::toggleTextInterface() {
    if (const auto document = project()) document->setTextInterfaceEnabled(enable_->isChecked());
    reloadData();
}

// The pattern of the field handlers: stop while reloadData is filling, without a project, or when
// the value is unchanged; otherwise store and reload. Typing 0400 over 400 parses to the same
// number and stores nothing.
void QVEOverviewTextViewController::updateTextAreaWidth() {
    const auto document = project();
    if (filling_ || !document || integerIn(width_) == document->textInterfaceWidth()) return;
    document->setTextInterfaceWidth(integerIn(width_));
    reloadData();
}

void QVEOverviewTextViewController::updateTextAreaHeight() {
    const auto document = project();
    if (filling_ || !document || integerIn(height_) == document->textInterfaceHeight()) return;
    document->setTextInterfaceHeight(integerIn(height_));
    reloadData();
}

// The name is stored as typed, with no test that such a font exists; updateSample then asks the
// font registry for it.
void QVEOverviewTextViewController::updateFontName() {
    const auto document = project();
    const QString name = fontName_->currentText();
    if (filling_ || !document || name == document->textInterfaceFontName()) return;
    document->setTextInterfaceFontName(name);
    reloadData();
}

void QVEOverviewTextViewController::updateFontSize() {
    const auto document = project();
    if (filling_ || !document || integerIn(fontSize_) == document->textInterfaceFontSize()) return;
    document->setTextInterfaceFontSize(integerIn(fontSize_));
    reloadData();
}

// The well's property is the fallback because it still holds the last colour shown. If that is
// #1A2B3C and the author types "12345", the field goes back to #1A2B3C and the caller gets none.
std::optional<QColor> QVEOverviewTextViewController::readColorField(QLineEdit* edit, QPushButton* well) {
    const std::optional<QColor> color = hexStringToColor(edit->text());
    if (!color) edit->setText(hexString(well->property("color").value<QColor>()));
    return color;
}

// Typed text goes through the same path as a picked colour once it has parsed and differs from the
// project's, so both kinds of edit store and refresh alike.
void QVEOverviewTextViewController::fontColorFieldUpdated() {
    const auto document = project();
    if (filling_ || !document) return;
    const std::optional<QColor> color = readColorField(fontColorField_, fontColorWell_);
    if (!color || *color == document->textInterfaceFontColor()) return;
    fontColorWellUpdated(*color);
}

void QVEOverviewTextViewController::highlightedFontColorFieldUpdated() {
    const auto document = project();
    if (filling_ || !document) return;
    const std::optional<QColor> color = readColorField(highlightField_, highlightWell_);
    if (!color || *color == document->textInterfaceHighlightFontColor()) return;
    highlightedFontColorWellUpdated(*color);
}

// Called for a picked colour as well as a typed one. It does not compare with the stored colour;
// the field handler has done so already, and a picked colour is simply stored again.
void QVEOverviewTextViewController::fontColorWellUpdated(const QColor& color) {
    const auto document = project();
    if (!document) return;
    showColor(fontColorWell_, fontColorField_, color);
    document->setTextInterfaceFontColor(color);
    reloadData();
}

void QVEOverviewTextViewController::highlightedFontColorWellUpdated(const QColor& color) {
    const auto document = project();
    if (!document) return;
    showColor(highlightWell_, highlightField_, color);
    document->setTextInterfaceHighlightFontColor(color);
    reloadData();
}

void QVEOverviewTextViewController::textInterfaceSelection(QObject* sender) {
    const auto document = project();
    auto* chosen = qobject_cast<QVEOverviewChoiceButton*>(sender);
    if (!document || !chosen) return;
    // Exactly one button stays marked, because each is compared with the one that was clicked.
    for (QVEOverviewChoiceButton* choice : choices_) choice->setChosen(choice == chosen);
    document->setTextInterfaceImageName(chosen->identifier());
    reloadData();
}

// The panel answers through a callback, possibly after this page has gone, so the callback holds
// the page weakly. Cancelling imports nothing.
void QVEOverviewTextViewController::uploadTextInterface() {
    foundation::FilePanel panel;
    panel.allowedTypes = importableImageTypes();
    panel.allowsMultipleSelection = true;
    QPointer<QVEOverviewTextViewController> self(this);
    foundation::DialogService::shared().beginOpenPanel(panel, nullptr, [self](const foundation::PanelResponse& r) {
        if (self && r.code == foundation::ModalResponseOK) self->importTextInterfaces(r.urls);
    });
}

// Files are taken one by one: a refused one raises an alert with its file name and the loop goes
// on to the next. The import does not choose a background; that is left to textInterfaceSelection.
void QVEOverviewTextViewController::importTextInterfaces(const QList<QUrl>& urls) {
    const auto document = project();
    if (!document) return;
    for (const QUrl& url : urls) {
        // An empty answer from the asset manager means the picture was not added; a non-empty one
        // skips the alert.
        if (!document->assetManager()
                 ->addUIElementImage(url, QVEDesktopAssetManagerUIElementTypeTextInterfaceBackground, 0, true)
                 .isEmpty())
            continue;
        foundation::Alert alert;
        alert.messageText = QStringLiteral("Unable to Import");
        alert.informativeText = QStringLiteral("Could not import ") + QFileInfo(url.toLocalFile()).fileName();
        foundation::DialogService::shared().runModal(alert);
    }
    reloadData();
}

// Stores the switch under the scene's document ID. The button already shows its new state when
// this is called, so isChecked() is the value to keep and no reload follows.
void QVEOverviewTextViewController::textInterfaceButtonPressed(QObject* sender) {
    auto* tile = qobject_cast<QVESceneTextInterfaceCollectionViewItem*>(sender);
    const auto document = project();
    if (!tile || !tile->sceneModel() || !document) return;
    document->enableTextInterface(tile->textInterfaceButton()->isChecked(), tile->sceneModel()->documentID());
}
