#pragma once

// A line row of a topic outline: the speaker's thumbnail, the speaker's name in bold and
// the subtitle on one line cut short with an ellipsis, and a trash button that shows
// while the pointer is over the row. It holds its line and its delete target weakly.

#include <library/runtime/QFNDiscourseTree.h>

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QVEIconButton;

class QVEDiscourseTopicLineTableCellView : public QWidget {
    Q_OBJECT
public:
    explicit QVEDiscourseTopicLineTableCellView(QWidget* parent = nullptr);

    QString boldString() const { return boldString_; }
    void setBoldString(const QString& text);
    QString normalString() const { return normalString_; }
    void setNormalString(const QString& text);
    // The text as shown, and how much of its start is bold.
    QString text() const { return text_; }
    qsizetype boldLength() const { return boldLength_; }

    double indent() const { return indent_; }
    void setIndent(double indent) {
        indent_ = indent;
        update();
    }
    // Where the row's content starts: the indent and 4 points.
    double leadingConstant() const { return indent_ + 4; }

    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color) {
        background_ = color;
        update();
    }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on) {
        highlighted_ = on;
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

    QFNDiscourseLineRef line() const { return line_.lock(); }
    void setLine(const QFNDiscourseLineRef& line) { line_ = line; }
    // Called with the line when the trash button is pressed; the receiver may be gone.
    void setDeleteTarget(QObject* target, std::function<void(const QFNDiscourseLineRef&)> action);
    QVEIconButton* deleteButton() const { return deleteButton_; }
    void deleteButtonPressed(QObject* sender = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void compose();

    QString boldString_;
    QString normalString_;
    QString text_;
    qsizetype boldLength_ = 0;
    double indent_ = 0;
    QColor background_;
    bool highlighted_ = false;
    QImage image_;
    QString imageID_;
    std::weak_ptr<QFNDiscourseLine> line_;
    QPointer<QObject> deleteTarget_;
    std::function<void(const QFNDiscourseLineRef&)> deleteAction_;
    QVEIconButton* deleteButton_;
};
