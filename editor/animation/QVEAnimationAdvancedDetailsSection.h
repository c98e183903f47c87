#pragma once

// The foldable block of a position keyframe that holds the two handles of the motion
// path towards the next keyframe: "Control Point 1" (this keyframe's outgoing handle)
// and "Control Point 2" (the next keyframe's incoming one). It only shows numbers and
// passes the fields' reports on; its owner fills the fields and writes the values.

#include <editor/inspector/QVEControlContainer.h>

#include <QWidget>

class QVEControlObserver;
class QVELabelTextField;
class QVENumberTextField;
class QVESectionButton;

class QVEAnimationAdvancedDetailsSection : public QWidget, public QVEControlContainer {
    Q_OBJECT
public:
    static constexpr double headerHeight = 40;
    static constexpr double containerTop = 50;

    explicit QVEAnimationAdvancedDetailsSection(const QString& title = QString(), QWidget* parent = nullptr);

    bool contentsAreShown() const { return shown_; }
    // Opens or folds the fields; the header keeps its state.
    void setContentsAreShown(bool shown);
    // The header's click: flips the state and the header with it.
    void toggleShown();
    void headerClicked(QObject*) { toggleShown(); }
    // The height the block takes: 50 folded, the fields' rows added when open.
    double preferredHeight() const;
    double containerHeight() const;

    QVESectionButton* header() const { return header_; }
    QVENumberTextField* controlPoint1XField() const { return fields_[0]; }
    QVENumberTextField* controlPoint1YField() const { return fields_[1]; }
    QVENumberTextField* controlPoint2XField() const { return fields_[2]; }
    QVENumberTextField* controlPoint2YField() const { return fields_[3]; }
    QWidget* container() const { return container_; }

    // Each field reports under its key to the observer.
    void assignControlObserver(QVEControlObserver* observer);
    QSizeF resizeInSize(const QSizeF&) override { return {}; }
    QVEKeyedReceivers keyedReceivers() const override;

signals:
    void heightChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    QVESectionButton* header_;
    QWidget* container_;
    QVELabelTextField* labels_[2];
    QVENumberTextField* fields_[4];
    QVELabelTextField* subtitles_[4];
    bool shown_ = false;
};
