#pragma once

// A picture to choose on the overview's navigation and reading-interface pages: the
// picture on a checkerboard (it may be transparent) framed grey, or framed in the
// selection colour once chosen. Its identifier is the image name choosing it stores.

#include <QAbstractButton>
#include <QImage>

class QVEOverviewChoiceButton : public QAbstractButton {
    Q_OBJECT
public:
    QVEOverviewChoiceButton(const QString& identifier, const QSize& size, QWidget* parent = nullptr);

    QString identifier() const { return identifier_; }
    QImage image() const { return image_; }
    // A null image shows the title.
    void setImage(const QImage& image);
    bool isChosen() const { return chosen_; }
    void setChosen(bool on);
    double borderWidth() const { return chosen_ ? 3 : 2; }

    QSize sizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString identifier_;
    QSize size_;
    QImage image_;
    bool chosen_ = false;
};
