#pragma once

// A tile for one scene's entry in the generated app's scene picker: a scene button, a
// title area and a thumbnail label that offers an upload while there is no thumbnail
// and shows it with a delete button once there is one. Every press goes to the target
// with the tile; the target decides what it means.

#include <platform/appkit/image.h>
#include <platform/appkit/targetaction.h>
#include <library/model/QFNSceneModel.h>
#include <editor/widgets/grids/QVECollectionViewItem.h>

#include <QColor>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVEHoverDeleteLabel;

// A panel drawn as a layer would be: an optional fill and a border inside its bounds.
class QVETilePanel : public QWidget {
public:
    using QWidget::QWidget;
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color);
    QColor borderColor() const { return borderColor_; }
    double borderWidth() const { return borderWidth_; }
    void setBorder(const QColor& color, double width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_ = Qt::transparent;
    QColor borderColor_ = Qt::transparent;
    double borderWidth_ = 0;
};

class QVESceneSelectCollectionViewItem : public QVECollectionViewItem {
    Q_OBJECT
public:
    explicit QVESceneSelectCollectionViewItem(QObject* parent = nullptr);

    QPushButton* sceneSelectButton();
    QVETilePanel* sceneSelectButtonBackground();
    QVEHoverDeleteLabel* uploadLabel();
    QVETilePanel* titleBackground();
    QLabel* titleField();

    appkit::TargetAction& sceneSelectAction() { return sceneSelectAction_; }
    appkit::TargetAction& uploadAction() { return uploadAction_; }
    appkit::TargetAction& deleteAction() { return deleteAction_; }

    QFNSceneModelRef sceneModel() const { return sceneModel_.lock(); }
    void setSceneModel(const QFNSceneModelRef& scene) { sceneModel_ = scene; }

    const std::shared_ptr<appkit::Image>& thumbnailImage() const { return thumbnailImage_; }
    // The label shows it (with its delete button) or, without one, offers an upload.
    void setThumbnailImage(std::shared_ptr<appkit::Image> image);
    const std::optional<QString>& thumbnailName() const { return thumbnailName_; }
    // The label's text while a thumbnail is shown.
    void setThumbnailName(std::optional<QString> name);

    void sceneSelectButtonPressed();
    // A click on the label uploads only while no thumbnail (and so no delete button) is shown.
    void thumbnailLabelPressed(QObject* label);
    void thumbnailLabelDeletePressed(QObject* label);

protected:
    QWidget* loadView() override;
    // Replaces the base's: this tile shows no selection border.
    void viewDidLoad() override;

private:
    void updateLabelText();

    QPushButton* sceneSelectButton_ = nullptr;
    QVETilePanel* sceneSelectButtonBackground_ = nullptr;
    QVEHoverDeleteLabel* uploadLabel_ = nullptr;
    QVETilePanel* titleBackground_ = nullptr;
    QLabel* title_ = nullptr;
    std::shared_ptr<appkit::Image> thumbnailImage_;
    std::optional<QString> thumbnailName_;
    appkit::TargetAction sceneSelectAction_, uploadAction_, deleteAction_;
    std::weak_ptr<QFNSceneModel> sceneModel_;
};
