#pragma once

#include <functional>

#include "platform/picturebutton.h"

namespace tavolin {

// The intro screen's areas: "./images/first/item1_" + tag + ".bmp" while the
// pointer is over the area, "item0_" + tag otherwise.
class IntroAreaPicture : public ActivePicture {
    Q_OBJECT

  public:
    IntroAreaPicture(QWidget* parent, int tag);
    static QString normalPicture(int tag);
    static QString hoverPicture(int tag);

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// The section chooser's buttons: they swap between the hover and the normal
// picture of their tag, taken from the chooser's name table; tag -1 keeps
// the picture as it is.
class ChooserPicture : public ActivePicture {
    Q_OBJECT

  public:
    // `pictureOf(tag, hover)` gives the picture of a tag.
    ChooserPicture(QWidget* parent, std::function<QString(int, bool)> pictureOf);

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    std::function<QString(int, bool)> pictureOf_;
};

// An item of the information pages: its tag is the item number, or 100 while
// it is the chosen item. Over it: "btn1_"; chosen: "btn2_"; else "btn0_".
class InfoItemPicture : public ActivePicture {
    Q_OBJECT

  public:
    static constexpr int kChosenTag = 100;

    InfoItemPicture(QWidget* parent, int set, int item);
    int item() const { return item_; }
    bool isChosen() const { return tag() == kChosenTag; }
    void setChosen(bool chosen);

    static QString picture(int look, int set, int item);

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    int set_;
    int item_;
};

}  // namespace tavolin
