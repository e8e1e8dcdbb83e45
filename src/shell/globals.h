#pragma once

#include <QColor>
#include <QString>
#include <array>

namespace tavolin {

class ScreenObject;
class WebView;

// The values the screens of the course share. One instance, for the run.
struct Globals {
    QString programFolder;  // without a trailing separator; the current directory
    QString currentLogin;   // who signed in last; kept when they leave
    bool signedIn = false;  // a pupil signed in and the login was announced
    bool teacherConnected = false;
    QString teacherAddress;  // at most 20 characters
    WebView* webBrowser = nullptr;
    std::array<QColor, 4> subPartColours{QColor(252, 244, 221), QColor(243, 248, 254),
                                         QColor(252, 244, 221), QColor(247, 246, 226)};
    int gameMode = 0;  // 4: the family section is on screen

    // The live screens, each set by the screen that creates it.
    ScreenObject* introScreen = nullptr;
    ScreenObject* signInScreen = nullptr;
    ScreenObject* infoScreen = nullptr;
    ScreenObject* sectionChooser = nullptr;
    ScreenObject* courseWindow = nullptr;
    ScreenObject* literatureReader = nullptr;
    ScreenObject* teacherMaterials = nullptr;
};

Globals& globals();

}  // namespace tavolin
