#pragma once

// A click view that lights up faintly (the selection colour at 10 %) while the pointer
// is over it; clicks and keys reach its delegate as for any click view.

#include <editor/widgets/clickview/QVEClickView.h>

class QVEWelcomScreenClickView : public QVEClickView {
    Q_OBJECT
public:
    explicit QVEWelcomScreenClickView(QWidget* parent = nullptr);

    bool isCurrentlyInHover() const { return isCurrentlyInHover_; }

    void viewDidMoveToWindow() override;
    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isCurrentlyInHover_ = false;
};
