#pragma once

// The reading-interface page: whether the exported app shows its reading text, the text
// area's size, the font and its size, the normal and the highlight colour, the picture
// behind the text (a built-in one or an upload), each scene's own switch, and a live
// sample drawn by the player's own reading-text sprite. Settings go straight into the
// project (no undo).

#include <library/runtime/QFNReadingUIText.h>
#include <editor/overview/QVEOverviewChildViewController.h>

#include <QColor>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QVEOverviewChoiceButton;
namespace scene {
class OverlayScene;
class Renderer;
} // namespace scene

class QVEOverviewTextViewController : public QVEOverviewChildViewController {
    Q_OBJECT
public:
    static constexpr int textInterfaceButtonWidth = 70;
    static constexpr int textInterfaceButtonHeight = 70;
    // The built-in picture behind the text.
    static inline const QString ReadingInterfaceOneKey = QStringLiteral("reading-interface-one");
    // The sample's words; "brown" is lit.
    static inline const QString SampleText = QStringLiteral("The quick brown fox jumped over the lazy dog");

    explicit QVEOverviewTextViewController(QWidget* parent = nullptr);
    ~QVEOverviewTextViewController() override;

    // "#1A2B3C" (upper case, a leading "#" optional, white space around ignored): the
    // colour; anything but six hexadecimal digits is none.
    static std::optional<QColor> hexStringToColor(const QString& text);
    static QString hexString(const QColor& color);

    QCheckBox* enableTextInterfaceButton() const { return enable_; }
    QLineEdit* textAreaWidthField() const { return width_; }
    QLineEdit* textAreaHeightField() const { return height_; }
    QComboBox* fontNameComboBox() const { return fontName_; }
    QLineEdit* fontSizeField() const { return fontSize_; }
    QLineEdit* fontColorField() const { return fontColorField_; }
    QLineEdit* highlightedFontColorField() const { return highlightField_; }
    QPushButton* fontColorWell() const { return fontColorWell_; }
    QPushButton* highlightedFontColorWell() const { return highlightWell_; }
    const QList<QVEOverviewChoiceButton*>& textInterfaceButtonCollection() const { return choices_; }
    QPushButton* textInterfaceUploadButton() const { return upload_; }
    const QFNReadingUITextRef& displayedText() const { return displayedText_; }
    // Where the sample is drawn (a GL view where the window system has them).
    QWidget* previewView() const { return preview_; }

    void reloadData() override;
    appkit::CollectionViewItem* itemForIndexPath(appkit::CollectionView* view, const appkit::IndexPath& path) override;

    void toggleTextInterface();
    void updateTextAreaWidth();
    void updateTextAreaHeight();
    void updateFontName();
    void updateFontSize();
    void fontColorFieldUpdated();
    void highlightedFontColorFieldUpdated();
    // A colour picked in a well.
    void fontColorWellUpdated(const QColor& color);
    void highlightedFontColorWellUpdated(const QColor& color);
    void textInterfaceSelection(QObject* sender);
    void uploadTextInterface();
    void importTextInterfaces(const QList<QUrl>& urls);
    void textInterfaceButtonPressed(QObject* tile);
    void updateEnabled(bool on);

protected:
    void viewDidLoad() override;
    void configureCollectionView(QVEOverviewCollectionView* view, double itemWidth, double itemHeight) override;
    QVESceneCollectionViewItem* makeSceneItem(QVEOverviewCollectionView* view, const appkit::IndexPath& path) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The sample in the middle of the preview, whatever its size.
    void placeSample();
    void showColor(QPushButton* well, QLineEdit* field, const QColor& color);
    // The field's text as a colour; refused text shows the well's colour again and answers none.
    std::optional<QColor> readColorField(QLineEdit* field, QPushButton* well);
    void updateSample();
    void refreshChoices();

    QFNReadingUITextRef displayedText_;
    std::shared_ptr<scene::OverlayScene> textPreviewScene_;
    QWidget* preview_ = nullptr;
    scene::Renderer* renderer_ = nullptr;
    QCheckBox* enable_ = nullptr;
    QLineEdit* width_ = nullptr;
    QLineEdit* height_ = nullptr;
    QComboBox* fontName_ = nullptr;
    QLineEdit* fontSize_ = nullptr;
    QLineEdit* fontColorField_ = nullptr;
    QLineEdit* highlightField_ = nullptr;
    QPushButton* fontColorWell_ = nullptr;
    QPushButton* highlightWell_ = nullptr;
    QList<QVEOverviewChoiceButton*> choices_;
    QPushButton* upload_ = nullptr;
    bool filling_ = false;
};
