#pragma once

// Shows the path of a linked file as its title, with the asset icon right of it; an
// empty title shows the placeholder "SELECT FILE". Bookmark data (a file location
// as bytes) is resolved without asking anyone; one that resolves to nothing shows the
// placeholder too.

#include <editor/widgets/controls/QVEBorderlessButton.h>

class QVEFileButton : public QVEBorderlessButton {
    Q_OBJECT
public:
    explicit QVEFileButton(QWidget* parent = nullptr);
    void configureButton() override;

    QVariant standardizedValue() const override;
    void setStandardizedValue(const QVariant& value) override;

    void setTitle(const QString& title) override;
    // A name shown in red in place of the path: the file the item last linked.
    void setLastKnownFilename(const QString& name);
    bool showsPlaceholder() const { return title().isEmpty(); }

    // The path a bookmark stands for, or nothing when it does not resolve.
    static QString pathForBookmark(const QByteArray& bookmark);

    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;

protected:
    QString displayedTitle() const override;
    QFont displayedFont() const override;
    QColor displayedTextColor() const override;
    QSizeF imageSize() const override;

private:
    bool showsLastKnownFilename_ = false;
};
