#pragma once

#include <QList>
#include <QString>

#include "shell/screen.h"

namespace tavolin {

class PictureButton;
class InfoItemPicture;

// The information pages: a column of item pictures at the right and the
// chosen item's page in the web browser, with print, home, vocabulary, help
// and exit buttons. Three sets, reached from the intro screen.
class InfoScreen : public ScreenObject {
    Q_OBJECT

  public:
    struct SetLayout {
        int items;
        int firstTop;
        int step;
    };
    static SetLayout layoutOf(int set);
    // Top of item `item` (1-based) of a set; the tenth of set 3 sits 5 pixels lower.
    static int itemTop(int set, int item);
    // "file://" + program folder + "/data/inf/" + set + "/" + item + "/index.html"
    static QString pageAddress(const QString& programFolder, int set, int item);
    static QString helpAddress(int set);

    InfoScreen(MainWindow* form, int set);
    ~InfoScreen() override;

    int chosen() const { return Chosen; }
    void chooseItem(int item);

  private:
    PictureButton* smallButton(const QRect& geometry, const QString& name, const QString& hint);
    void openPage(int item);
    void printPage();
    void goHome();
    void tellDamaged();

    int Set;
    int Chosen = 0;
    QList<InfoItemPicture*> items_;
    PictureButton* exitButton_ = nullptr;
    PictureButton* printButton_ = nullptr;
    PictureButton* helpButton_ = nullptr;
    PictureButton* vocabButton_ = nullptr;
    PictureButton* homeButton_ = nullptr;
    bool damaged_ = false;
};

}  // namespace tavolin
