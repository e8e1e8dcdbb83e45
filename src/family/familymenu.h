#pragma once

#include <array>

#include "platform/picturebutton.h"
#include "shell/screen.h"

namespace tavolin::family {

// The hover picture of the family menu: stage buttons (tags 1 to 5) show
// "\design\Menu\N_activ.bmp" while the pointer is over them and
// "\design\Menu\N_not activ.bmp" otherwise; other tags keep their picture.
class FamilyMenuPicture : public ActivePicture {
    Q_OBJECT

  public:
    FamilyMenuPicture(QWidget* parent, int tag);
    static QString picture(int tag, bool hover);

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// The family section's menu ("Угай бэшэг"): five stage buttons with hover
// pictures, help, vocabulary and home. The greetings menu opens it.
class FamilyMenu : public ScreenObject {
    Q_OBJECT

  public:
    explicit FamilyMenu(MainWindow* form);
    ~FamilyMenu() override;

  private:
    FamilyMenuPicture* smallButton(const QRect& rect, int tag, const char* name,
                                   const QString& picture, const QString& hint);
    void helpPressed();
    void homePressed();

    Picture* background = nullptr;
    std::array<FamilyMenuPicture*, 5> stageButtons{};
    FamilyMenuPicture* helpButton = nullptr;
    FamilyMenuPicture* homeButton = nullptr;
    FamilyMenuPicture* dictionaryButton = nullptr;
};

}  // namespace tavolin::family
