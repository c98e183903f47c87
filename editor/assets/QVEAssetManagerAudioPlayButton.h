#pragma once

// The play / pause button of the audio and video previews: a rounded tile with the
// play or pause picture, darker while pressed.

#include <QAbstractButton>

class QVEAssetManagerAudioPlayButton : public QAbstractButton {
    Q_OBJECT
public:
    static inline const QString PlayImage = QStringLiteral("QVETimelinePlayTemplate");
    static inline const QString PauseImage = QStringLiteral("QVETimelinePauseTemplate");

    explicit QVEAssetManagerAudioPlayButton(QWidget* parent = nullptr);
    QString imageName() const { return imageName_; }
    void setImageName(const QString& name);
    QSize sizeHint() const override { return {44, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString imageName_ = PlayImage;
};
