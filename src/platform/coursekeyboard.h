#pragma once

#include <QObject>
#include <QString>

namespace tavolin {

// The course keyboard: in the program's text inputs the keys type Cyrillic
// by their Russian (ЙЦУКЕН) positions whatever layout the system has, and
// Alt with the keys of у, х and о types the Buryat letters ү, һ and ө
// (with Shift: Ү, Һ, Ө). Keys are recognised by their position (the X11 key
// code) when the platform reports it, else by the character a US layout puts
// on them; text that already arrives in Cyrillic is left alone.
class CourseKeyboard : public QObject {
    Q_OBJECT

  public:
    // The text the course keyboard types for a key, or `text` unchanged when
    // the key is not one it remaps. `scanCode` is the native key code (0 if
    // unknown).
    static QString translate(quint32 scanCode, Qt::KeyboardModifiers modifiers,
                             const QString& text);

    // Installs the filter on the application once; later calls do nothing.
    static void install();
    static bool isInstalled();

    // While set, keys pass unchanged (scripted typing delivers text as it stands).
    static void setBypass(bool bypass);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit CourseKeyboard(QObject* parent) : QObject(parent) {}
};

}  // namespace tavolin
