#pragma once

// The strip on top of a topic panel: a gradient, the topic's title and a trash button
// that shows while the pointer is over the strip.

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QVEIconButton;

class QVEDiscourseGridTopicHeaderView : public QWidget {
    Q_OBJECT
public:
    explicit QVEDiscourseGridTopicHeaderView(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QVEIconButton* deleteButton() const { return deleteButton_; }
    // Run when the trash button is pressed, while the target lives.
    void setDeleteTarget(QObject* target, std::function<void()> action);
    void deletePressed(QObject* sender = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* title_;
    QVEIconButton* deleteButton_;
    QPointer<QObject> deleteTarget_;
    std::function<void()> deleteAction_;
};
