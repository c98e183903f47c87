#pragma once

// A trigger row's content in a topic outline: the trigger layer's thumbnail and name.

#include <QImage>
#include <QString>
#include <QWidget>

class QVEDiscourseTopicTriggerTableCellView : public QWidget {
    Q_OBJECT
public:
    explicit QVEDiscourseTopicTriggerTableCellView(QWidget* parent = nullptr);

    QString title() const { return title_; }
    void setTitle(const QString& title) {
        title_ = title;
        update();
    }
    QImage image() const { return image_; }
    void setImage(const QImage& image) {
        image_ = image;
        update();
    }
    // The model whose thumbnail the cell waits for; a late thumbnail for another is dropped.
    QString imageID() const { return imageID_; }
    void setImageID(const QString& id) { imageID_ = id; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QImage image_;
    QString imageID_;
};
