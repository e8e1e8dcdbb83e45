#pragma once

#include <QStringList>

#include "greetings/frame/sectionframe.h"

class QLabel;
class QListWidget;

namespace tavolin {
class Picture;
}

namespace tavolin::greetings {

// An art gallery of the greetings menu: the list of picture titles of its
// folder's "id.txt"; a double-click shows that picture ("1.jpg", "2.jpg",
// ...) with its title, and previous and next step through them, wrapping
// round at both ends, until close brings the list back.
class PictureGallery : public SectionFrame {
    Q_OBJECT

  public:
    // The gallery of art item `number` (folder "./images/amar/y/" + number + "/").
    PictureGallery(MainWindow* form, int number);

    void Prev() override;
    void Next() override;

    // Shows the picture of a title (list row from 0).
    virtual void ShowPicture(int index);
    virtual void ClosePicture();

    const QStringList& titles() const { return titles_; }
    int pictureIndex() const { return pictureIndex_; }
    bool showsPicture() const;

    QLabel* pictureCaption = nullptr;
    Picture* picture = nullptr;
    QLabel* creditLabel = nullptr;
    QListWidget* pictureList = nullptr;

  protected:
    QString pictureFile(int index) const;
    void step(int by);

    QStringList titles_;
    int pictureIndex_ = 0;

  private:
    void placeCredit();
};

}  // namespace tavolin::greetings
