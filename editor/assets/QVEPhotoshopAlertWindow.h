#pragma once

// The small floating window that offers to install the image editor's export script (or
// to update it when the helper is already there). Its install button runs the
// installation and tells of each failure; its cancel button closes it. One shared window
// for the whole run: closing only hides it.

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QVEPhotoshopAlertButton;

class QVEPhotoshopAlertWindow : public QWidget {
    Q_OBJECT
public:
    static inline const QString UpdateSubtitle = QStringLiteral("An update is available for the Photoshop script.");
    static inline const QString FailureTitle = QStringLiteral("Unable to Install");
    static constexpr double SubtitleLineSpacing = 8;

    static QVEPhotoshopAlertWindow& shared();
    // Whether the shared window was made (loaded) yet.
    static bool isLoaded();

    // Centres the window when it is not wholly on its screen, then brings it to the front.
    void showWindow();
    // The install button's action.
    void installScript();
    // The cancel button's action.
    void closeWindow();
    // Above other windows while the editor is active, a normal window while it is not.
    void setFloating(bool floating);

    QWidget* titleBackground() const { return titleBackground_; }
    QLabel* titleField() const { return titleField_; }
    QWidget* subtitleField() const { return subtitleField_; }
    QString subtitle() const { return subtitle_; }
    QVEPhotoshopAlertButton* givePermissionButton() const { return givePermissionButton_; }
    QVEPhotoshopAlertButton* cancelButton() const { return cancelButton_; }

    // Named in the failure alert; the program sets its support address.
    static void setSupportEmailAddress(const QString& address);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVEPhotoshopAlertWindow();

    QWidget* titleBackground_ = nullptr;
    QLabel* titleField_ = nullptr;
    QWidget* subtitleField_ = nullptr;
    QString subtitle_;
    QVEPhotoshopAlertButton* givePermissionButton_ = nullptr;
    QVEPhotoshopAlertButton* cancelButton_ = nullptr;
    QPoint dragOffset_;
    bool shownBefore_ = false;
};
