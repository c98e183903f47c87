#pragma once

// A step dot of a coach-mark bubble; a click runs its action and goes no further.

#include <QSize>
#include <QWidget>

#include <functional>

class QVETutorialMessageMarker : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize size{8, 8};

    explicit QVETutorialMessageMarker(int index, QWidget* parent = nullptr);

    bool selected() const { return selected_; }
    void setSelected(bool selected);
    int index() const { return index_; }
    std::function<void(QVETutorialMessageMarker*)> action() const { return action_; }
    void setAction(std::function<void(QVETutorialMessageMarker*)> action) { action_ = std::move(action); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool selected_ = false;
    int index_;
    std::function<void(QVETutorialMessageMarker*)> action_;
};
