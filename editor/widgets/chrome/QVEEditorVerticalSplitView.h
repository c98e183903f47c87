#pragma once

// The editor window's split view: the platform's, with a 3-point divider.

#include <QSplitter>

class QVEEditorVerticalSplitView : public QSplitter {
    Q_OBJECT
public:
    explicit QVEEditorVerticalSplitView(QWidget* parent = nullptr);
    double dividerThickness() const { return 3.0; }
};
