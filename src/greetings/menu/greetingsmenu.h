#pragma once

#include <QList>
#include <QString>
#include <array>

#include "shell/screen.h"

namespace tavolin {
class ActivePicture;
class PictureButton;
}  // namespace tavolin

namespace tavolin::greetings {

class ItemLabel;

// The greetings section's menu ("Амар Сайн"): three category buttons, each
// opening a panel of items (games, nature, art), and the exit, home,
// vocabulary and help buttons. Choosing an item leaves the menu for the
// item's screen; every screen of the section comes back here.
class GreetingsMenu : public ScreenObject {
    Q_OBJECT

  public:
    explicit GreetingsMenu(MainWindow* form);
    ~GreetingsMenu() override;

    // The question of the home button.
    static QString leaveQuestion();
    static QString helpAddress();
    // The art panel's captions, 1..16 (four of them headings).
    static QString artCaption(int item);
    static QString natureCaption(int item);

    // Opens an item as the menu does: `panel` 0 games, 1 nature, 2 art.
    void openItem(int panel, int item);

  private:
    enum Panel { kGames = 0, kNature = 1, kArt = 2 };
    struct Category {
        ActivePicture* button = nullptr;
        ActivePicture* panel = nullptr;
        QList<ItemLabel*> labels;
    };

    void createCategory(Panel which, const QString& name, int tag, const QRect& button,
                        const QRect& panel);
    void createLabels(Panel which);
    void createStandardButtons();
    void loadPictures();
    void showPanel(Panel which);
    void closePanelIfLeft(Panel which);
    ScreenObject* screenOf(int panel, int item, const QString& caption);
    ScreenObject* openArtItem(int item, const QString& caption);
    ScreenObject* openHtmlPage(int item, const QString& caption);
    void HomeMouseUp();

    int pictureSet = 1;
    std::array<Category, 3> categories_;
    PictureButton* exitImage = nullptr;
    PictureButton* homeImage = nullptr;
    PictureButton* vocabImage = nullptr;
    PictureButton* helpImage = nullptr;
};

// Leaves the live screen for a new greetings menu, with gameMode 0 (the
// family section and the games come back this way).
void backToGreetingsMenu(MainWindow* form);

}  // namespace tavolin::greetings
