#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "contentbuilder.h"

namespace tavolin::contentbuild {

// The greetings section's galleries and quizzes, described compactly in
// content/greetings/galleries.txt and quizzes.txt and drawn here.
//
//   gallery y/2                     a folder of the art panel
//       style   scene|pattern       painted scenes, or ornaments drawn as patterns
//       colour  #rrggbb             main colour
//       accent  #rrggbb             second colour
//       item    EMOJIS | Title      one picture (repeats); pattern motifs may be
//                                   named instead of emoji: knot, meander, cloud,
//                                   wave, lotus, diamond
//       page    Text                the text page of the item with the same
//                                   number (repeats; "\n" breaks a line)
//
//   quiz x/1                        a quiz folder
//       backdrop meadow|sky|water|grass|forest|yard
//       item    EMOJI | Name        one picture and its name (repeats); a drawn
//                                   harness piece may be named instead of emoji:
//                                   shape:saddle, shape:stirrup, shape:horseshoe,
//                                   shape:whip, shape:bridle, shape:hobble,
//                                   shape:post, shape:pole
//
// A quiz's names are also spoken (espeak-ng through the builder's speech):
// "sound/amar/" + folder + "/" + k + ".mp3" says the name of picture k.
//
// A gallery gets 1.jpg, 2.jpg, ... and "id.txt" (the titles), plus "id_1",
// "id_2", ... when it has pages. A quiz gets its pictures, "id.txt" (the
// names) and "id2.txt" (name "/" picture number ";").
struct GreetingsItem {
    QString art;  // emoji or motif / shape name
    QString title;
    int line = 0;
};

struct GreetingsFolder {
    bool quiz = false;
    QString folder;  // "y/2"
    QString style;   // gallery style or quiz backdrop
    QString colour, accent;
    QList<GreetingsItem> items;
    QStringList pages;
    QString sourceFile;
    int line = 0;
};

QList<GreetingsFolder> readGreetingsFolders(const QString& sourceDir);
QList<BuiltFile> buildGreetings(const BuildOptions& options);
// The spoken names of the quizzes, made with the other sounds.
QList<SoundDesc> greetingsSounds(const QList<GreetingsFolder>& folders);

}  // namespace tavolin::contentbuild
