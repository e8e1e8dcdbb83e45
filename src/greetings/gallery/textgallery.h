#pragma once

#include "greetings/gallery/picturegallery.h"

class QTextEdit;

namespace tavolin::greetings {

// The gallery with text pages: a small picture with the page "id_" + k of
// its folder beneath it.
class TextGallery : public PictureGallery {
    Q_OBJECT

  public:
    TextGallery(MainWindow* form, int number);

    void ShowPicture(int index) override;
    void ClosePicture() override;

    QTextEdit* pictureText = nullptr;
};

}  // namespace tavolin::greetings
