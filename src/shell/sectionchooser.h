#pragma once

#include <QString>
#include <array>
#include <functional>

#include "shell/screen.h"

namespace tavolin {

class ChooserPicture;

// The section chooser: the four parts of the course and, once a part is
// chosen, its sub-parts; with home, vocabulary, help and exit buttons.
class SectionChooser : public ScreenObject {
    Q_OBJECT

  public:
    explicit SectionChooser(MainWindow* form);
    ~SectionChooser() override;

    int selectedPart() const { return SelectedPart; }

    // The chooser's pictures: ".\images\1part\buttons\" + name of the tag.
    QString pictureOf(int tag, bool hover) const;

    // What opens a part and sub-part; until a part's screens exist it says so.
    static void openPart(MainWindow* form, int part, int subPart);
    static QString helpAddress();

  private:
    void createSubPartButtons();
    void createBottomButtons();
    void createPartButtons();
    ChooserPicture* button(const QRect& geometry, int tag, const QString& name,
                           const QString& hint);
    void PartMouseUp(int part);
    void SubPartMouseUp(int subPart);
    void BottomMouseUp(int tag);

    int SelectedPart = 0;
    std::array<QString, 12> HoverNames;
    std::array<QString, 12> NormalNames;
    std::array<ChooserPicture*, 4> PartButtons{};
    std::array<ChooserPicture*, 4> SubPartButtons{};
    ChooserPicture* ExitButton = nullptr;
    ChooserPicture* VocabButton = nullptr;
    ChooserPicture* HomeButton = nullptr;
    ChooserPicture* HelpButton = nullptr;
};

// What opens a part of the course (1 grammar, 2 reader, 3 teacher materials,
// 4 greetings) with a sub-part; the program registers one for each part it
// has, so the chooser needs no knowledge of the parts themselves.
using PartFactory = std::function<ScreenObject*(MainWindow* form, int subPart)>;
void registerPart(int part, PartFactory factory);

// The question before leaving a part of the course.
QString leavePartQuestion();

}  // namespace tavolin
