/*
 * Gathers the parts of a new dialogue line in a form and passes the finished line to a callback.
 * The owner fills the boxes and sets the callbacks, then shows the window with a completion,
 * without which createLine does nothing. Changes in the boxes lead to updateCreateButton, which
 * enables Create by canCreateLine, and createLine asks the same question again. Uploading and
 * picking from the library both end in setAudioMetaData, which keeps the recording and its label
 * in step.
 */
#include <platform/graphics/fonts.h>
#include <editor/dialogue/views/QVECreateDiscourseWindow.h>
#include <editor/inspector/QVEComboBox.h>
#include <editor/inspector/QVEMetaDataComboBox.h>
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVETextView.h>
#include <editor/widgets/desktop/ViewAdditions.h>
#include <editor/widgets/popovers/QVEToolTip.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr quint64 kAudioLinkedType = 3;
// Shown when no recording is attached, and also when the attached one has no name.
const QString kSelectFile = QStringLiteral("Select File");

// Any choice in a box re-checks whether a line can be made.
class BoxObserver : public QVEControlObserver {
public:
    // The function is called without a check, so it must not be empty.
    explicit BoxObserver(std::function<void()> changed) : changed_(std::move(changed)) {}
    void updatedControl(QVEObservableControl*, const QVariant&, const QString&) override { changed_(); }

private:
    std::function<void()> changed_;
};

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(graphics::layoutFont(QVEStyle::mediumFont()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QVEStyle::secondaryTextColor());
    label->setPalette(palette);
    return label;
}

QPushButton* button(const QString& title, QWidget* parent) {
    auto* b = new QPushButton(title, parent);
    b->setFont(graphics::layoutFont(QVEStyle::mediumBoldFont()));
    QPalette palette = b->palette();
    palette.setColor(QPalette::Button, QVEStyle::assetManagerUploadButtonColor());
    palette.setColor(QPalette::ButtonText, QVEStyle::brightestColorText());
    b->setPalette(palette);
    return b;
}

} // namespace

QVECreateDiscourseWindow::QVECreateDiscourseWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), trigger_(new QVEMetaDataComboBox(this)), speaker_(new QVEMetaDataComboBox(this)),
      topic_(new QVEComboBox(this)), subtitle_(new QVETextView(this)), audioLabel_(caption(kSelectFile, this)),
      uploadButton_(button(QStringLiteral("Upload"), this)),
      libraryButton_(button(QStringLiteral("Asset Library"), this)), create_(button(QStringLiteral("Create"), this)) {
    setWindowTitle(QStringLiteral("New Line"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QVEStyle::sidePanelColor());
    setPalette(palette);
    QPalette text = subtitle_->palette();
    text.setColor(QPalette::Base, QVEStyle::primaryTextBoxColor());
    text.setColor(QPalette::Text, QVEStyle::secondaryTextColor());
    subtitle_->setPalette(text);
    subtitle_->setFixedHeight(66);
    // A line cannot be made without a topic, so this box does not take an empty value; a speaker
    // may be left out.
    topic_->setAcceptsEmptyValues(false);

    auto* form = new QFormLayout;
    auto* triggerRow = new QHBoxLayout;
    triggerRow->addWidget(trigger_, 1);
    triggerRow->addWidget(new QVEToolTip(QStringLiteral("What causes the dialogue to play."), this));
    form->addRow(caption(QStringLiteral("Trigger:"), this), triggerRow);
    form->addRow(caption(QStringLiteral("Speaker:"), this), speaker_);
    form->addRow(caption(QStringLiteral("Topic:"), this), topic_);
    form->addRow(caption(QStringLiteral("Subtitle:"), this), subtitle_);
    auto* audioRow = new QHBoxLayout;
    audioRow->addWidget(audioLabel_, 1);
    audioRow->addWidget(uploadButton_);
    audioRow->addWidget(libraryButton_);
    form->addRow(caption(QStringLiteral("Audio File:"), this), audioRow);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(create_, 0, Qt::AlignRight);
    // The casts give the braced list a single element type, which the loop needs in order to
    // compile.
    for (QVEComboBox* box : {static_cast<QVEComboBox*>(trigger_), static_cast<QVEComboBox*>(speaker_), topic_})
        box->setFixedHeight(24);
    resize(420, 300);

    // The boxes report to an observer owned by the window; typing re-checks too.
    auto* observer = new BoxObserver([this] { updateCreateButton(); });
    connect(this, &QObject::destroyed, [observer] { delete observer; });
    for (QVEComboBox* box : {static_cast<QVEComboBox*>(trigger_), static_cast<QVEComboBox*>(speaker_), topic_}) {
        box->setControlDelegate(observer);
        // The boxes are line edits, so their text can change without a choice being made; this
        // connection catches that case.
        connect(box, &QLineEdit::textChanged, this, [this] { updateCreateButton(); });
    }
    connect(create_, &QPushButton::clicked, this, [this] { createLine(); });
    connect(uploadButton_, &QPushButton::clicked, this, [this] { uploadDialogue(); });
    connect(libraryButton_, &QPushButton::clicked, this, [this] { openAssetCatalog(); });
    // No trigger or topic has been offered yet, so the window starts with Create disabled.
    updateCreateButton();
}

// Null models are skipped. The invalid value clears the selection, so a choice made from an
// earlier list does not outlive it.
void QVECreateDiscourseWindow::fill(QVEMetaDataComboBox* box, const QList<QFNModelRef>& models) {
    QVEMetaDataComboBox::MetaDataList list;
    for (const QFNModelRef& model : models)
        if (model) list << QFNElementMetaData::metaDataWithID(model->documentID(), model->name());
    box->setMetaDataList(list);
    box->setStandardizedValue(QVariant());
}

void QVECreateDiscourseWindow::setPossibleTriggers(const QList<QFNModelRef>& models) {
    fill(trigger_, models);
    // Filling the box has cleared the trigger, which Create depends on. The speakers' setter needs
    // no such call, since a line may go without a speaker.
    updateCreateButton();
}

void QVECreateDiscourseWindow::setPossibleSpeakers(const QList<QFNModelRef>& models) { fill(speaker_, models); }

void QVECreateDiscourseWindow::setPossibleTopics(const QStringList& topics) {
    // The box lists topics in their own order, so its rows are the topic indices.
    topic_->setCompleteItemList(topics);
    // With no topics the value is invalid and Create stays disabled.
    topic_->setStandardizedValue(topics.isEmpty() ? QVariant() : QVariant(topics.first()));
    updateCreateButton();
}

// Replaces the completion of any earlier showing. It is stored before the window appears, so
// Create has it from the first click.
void QVECreateDiscourseWindow::showWindowWithCompletion(Completion completion) {
    completion_ = std::move(completion);
    centerOverParentWindow(this);
    show();
    raise();
    activateWindow();
}

// Null detaches the recording. One without a name stays attached even though the label shows the
// prompt.
void QVECreateDiscourseWindow::setAudioMetaData(const QFNElementMetaDataRef& audio) {
    audio_ = audio;
    audioLabel_->setText(audio && !audio->name().isEmpty() ? audio->name() : kSelectFile);
}

// The topic must be one of the listed names, not just some text: createLine turns it into an index
// and relies on finding it. The list itself is checked for presence before it is read.
bool QVECreateDiscourseWindow::canCreateLine() const {
    if (!trigger_->selectedMetaData()) return false;
    const QVariant topic = topic_->standardizedValue();
    return topic.isValid() && topic_->completeItemList() && topic_->completeItemList()->contains(topic.toString());
}

void QVECreateDiscourseWindow::updateCreateButton() { create_->setEnabled(canCreateLine()); }

void QVECreateDiscourseWindow::createLine() {
    // Checked again because createLine is public and can be called without the button. The button
    // is brought up to date on the way out.
    if (!completion_ || !canCreateLine()) {
        updateCreateButton();
        return;
    }
    auto line = std::make_shared<QFNDiscourseLine>(1);
    line->setTriggerMetaData(trigger_->selectedMetaData());
    // Null when no speaker is chosen, which leaves the line without one.
    line->setSpeakingMetaData(speaker_->selectedMetaData());
    line->setText(subtitle_->toPlainText());
    if (audio_) line->setLinkedName(audio_->documentID());
    line->setLinkedType(kAudioLinkedType);
    // Topic names are unique per position ("Topic 1", ...): the first match is the index.
    const qint64 topic = topic_->completeItemList()->indexOf(topic_->standardizedValue().toString());
    // The completion runs from a local copy and after the window has closed. It may therefore show
    // the window again for another line: that replaces completion_ without destroying the function
    // being run, and no later close hides the window.
    const Completion completion = completion_;
    close();
    completion(line, topic);
}

void QVECreateDiscourseWindow::uploadDialogue() {
    // A chooser set by the owner replaces the system's file dialog. In the dialog an empty path
    // means the author cancelled.
    const std::optional<QUrl> file = chooseFile_ ? chooseFile_(this) : [this]() -> std::optional<QUrl> {
        const QString path =
            QFileDialog::getOpenFileName(this, QStringLiteral("Upload"), QString(), QStringLiteral("Audio (*.wav)"));
        if (path.isEmpty()) return std::nullopt;
        return QUrl::fromLocalFile(path);
    }();
    // A cancelled choice ends here, so it is neither uploaded nor reported as usage.
    if (!file || !upload_) return;
    const std::optional<QString> id = upload_(*file);
    // A failed upload leaves the recording attached before in place. Without a name lookup the
    // identifier serves as the name.
    if (id) setAudioMetaData(QFNElementMetaData::metaDataWithID(*id, nameForID_ ? nameForID_(*id) : *id));
    // Failed uploads are reported too, with "Successful" false. The extension is what follows the
    // last dot: "bear.growl.wav" gives "wav".
    if (usage_)
        usage_(QStringLiteral("Assets"), {{QStringLiteral("Activity"), QStringLiteral("Upload")},
                                          {QStringLiteral("Asset Type"), QStringLiteral("Dialogue")},
                                          {QStringLiteral("Successful"), id.has_value()},
                                          {QStringLiteral("Extension"), QFileInfo(file->toLocalFile()).suffix()},
                                          {QStringLiteral("Window"), QStringLiteral("Dialogue")},
                                          {QStringLiteral("Method"), QStringLiteral("Upload")}});
}

void QVECreateDiscourseWindow::openAssetCatalog() {
    if (!pickAsset_) return;
    // The author may answer long after this call, when the window could be gone. The guarded
    // pointer turns null then, so the callback captures it and not the bare window.
    QPointer<QVECreateDiscourseWindow> self(this);
    pickAsset_([self](const std::optional<QString>& id) {
        if (!self) return;
        // Both a missing and an empty identifier clear the recording, unlike a failed upload,
        // which keeps it.
        if (id && !id->isEmpty())
            self->setAudioMetaData(
                QFNElementMetaData::metaDataWithID(*id, self->nameForID_ ? self->nameForID_(*id) : *id));
        else
            self->setAudioMetaData(nullptr);
        // Brings the window back in front once the library has answered, whether or not an asset
        // was chosen.
        self->raise();
        self->activateWindow();
    });
}
