#pragma once

#include <QImage>
#include <QString>

namespace tavolin::contentbuild {

// The drawings of the vocabulary games, named by a subject:
//   "body STAGE [lit WORD] [glow THUMB]"  a stage of the body game (800 x 600);
//   "clothes STAGE [lit WORD]"            a stage of the clothes game (800 x 600);
//   "season N"                            a colouring outline (640 x 480), pure
//                                         black lines on white, no smoothing,
//                                         so that every region is closed;
//   "cursor"                              the colouring game's brush pointer.
// "lit" draws the part of a word highlighted, "glow" lights up a thumbnail's
// region of the first body stage. Returns a null image for an unknown subject
// and says why in `error`.
QImage paintSketchSubject(const QString& subject, QString* error = nullptr);

// Whether a subject names a drawing (for the check of a picture list).
bool isSketchSubject(const QString& subject, QString* why = nullptr);

}  // namespace tavolin::contentbuild
