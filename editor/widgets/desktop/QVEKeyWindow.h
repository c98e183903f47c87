#pragma once

// A window that can always take keyboard input, borderless ones too.

#include <QWidget>

class QVEKeyWindow : public QWidget {
    Q_OBJECT
public:
    explicit QVEKeyWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
    bool canBecomeKeyWindow() const { return true; }
};
