#pragma once

// The New Line window: the author picks the line's trigger, speaker and topic, types its
// subtitle and attaches a voice recording (uploaded, or picked in the asset library);
// Create hands the new line and the topic's index to the completion and closes. The
// window touches no model. Made once per page and shown again for each new line.

#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNModel.h>
#include <library/runtime/QFNDiscourseTree.h>

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVEComboBox;
class QVEMetaDataComboBox;
class QVETextView;

class QVECreateDiscourseWindow : public QWidget {
    Q_OBJECT
public:
    using Completion = std::function<void(const QFNDiscourseLineRef& line, qint64 topicIndex)>;
    using NameForID = std::function<QString(const QString& assetID)>;
    using UploadDialogue = std::function<std::optional<QString>(const QUrl& file)>;
    // Asks for a "wav" file; none when the author cancels.
    using FileChooser = std::function<std::optional<QUrl>(QWidget* window)>;
    // Opens the asset library on its dialogue section; calls back with the chosen asset
    // (none: cleared) once the author confirms.
    using AssetPicker = std::function<void(const std::function<void(const std::optional<QString>& assetID)>&)>;
    using UsageEvent = std::function<void(const QString& event, const QVariantMap& properties)>;

    explicit QVECreateDiscourseWindow(QWidget* parent = nullptr);

    void setPossibleTriggers(const QList<QFNModelRef>& models);
    void setPossibleSpeakers(const QList<QFNModelRef>& models);
    // Selects the first topic.
    void setPossibleTopics(const QStringList& topics);
    void setNameForID(NameForID nameForID) { nameForID_ = std::move(nameForID); }
    void setUploadDialogueForURL(UploadDialogue upload) { upload_ = std::move(upload); }
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    void setAssetPicker(AssetPicker picker) { pickAsset_ = std::move(picker); }
    void setUsageEventSink(UsageEvent sink) { usage_ = std::move(sink); }

    void showWindowWithCompletion(Completion completion);

    const QFNElementMetaDataRef& audioMetaData() const { return audio_; }
    void setAudioMetaData(const QFNElementMetaDataRef& audio);
    // A listed trigger and a chosen topic.
    bool canCreateLine() const;

    // The buttons' actions.
    void createLine();
    void uploadDialogue();
    void openAssetCatalog();

    QVEMetaDataComboBox* triggerComboBox() const { return trigger_; }
    QVEMetaDataComboBox* speakerComboBox() const { return speaker_; }
    QVEComboBox* topicComboBox() const { return topic_; }
    QVETextView* subtitleTextView() const { return subtitle_; }
    QLabel* audioFileLabel() const { return audioLabel_; }
    QPushButton* createButton() const { return create_; }
    QPushButton* uploadButton() const { return uploadButton_; }
    QPushButton* assetLibraryButton() const { return libraryButton_; }

private:
    static void fill(QVEMetaDataComboBox* box, const QList<QFNModelRef>& models);
    void updateCreateButton();

    QVEMetaDataComboBox* trigger_;
    QVEMetaDataComboBox* speaker_;
    QVEComboBox* topic_;
    QVETextView* subtitle_;
    QLabel* audioLabel_;
    QPushButton* uploadButton_;
    QPushButton* libraryButton_;
    QPushButton* create_;
    Completion completion_;
    NameForID nameForID_;
    UploadDialogue upload_;
    FileChooser chooseFile_;
    AssetPicker pickAsset_;
    UsageEvent usage_;
    QFNElementMetaDataRef audio_;
};
