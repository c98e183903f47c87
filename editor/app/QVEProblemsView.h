#pragma once

// The problems list of a project window: what went wrong with the project that did not
// stop the work (a damaged settings file, a scene or picture left out), each naming the
// item, under a title naming the project. It opens by itself when a new problem comes
// and hides when there is nothing to show.

#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

class QVEProblemsView : public QWidget {
    Q_OBJECT
public:
    // `document`: the project package's path; the program's own problems show too.
    explicit QVEProblemsView(const QString& document, const QString& projectName, QWidget* parent = nullptr);

    void setDocument(const QString& document, const QString& projectName);
    int count() const;
    // The lines shown, in order ("<item>: <what happened>").
    QStringList lines() const;
    QListWidget* list() const { return list_; }
    // Shows the list (when there is something in it) or hides it.
    void setOpen(bool open);
    bool isOpen() const { return open_; }

signals:
    void countChanged(int count);

private:
    void reload(bool reveal);

    QString document_;
    QString projectName_;
    QLabel* title_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* hide_ = nullptr;
    bool open_ = false;
    int shown_ = 0;
};
