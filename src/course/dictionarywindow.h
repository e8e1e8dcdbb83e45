#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QLineEdit;

namespace tavolin {

class ActivePicture;
class Picture;
class WebView;

// The grammar dictionary pop-up: the term and its entry page, shown over a
// theory page when the pupil follows a dictionary link, so the page itself
// is never left. Created once at start; the newest is dictionaryWindow().
class DictionaryWindow : public QDialog {
    Q_OBJECT

  public:
    // `canvas` is the 800 x 600 area the window is placed on.
    explicit DictionaryWindow(QWidget* canvas);
    ~DictionaryWindow() override;

    // Looks the term of a dictionary link up ("...gramtoli.htm#anchor"),
    // writes its entry page and shows it modally. Returns false only when
    // the address does not name the dictionary page.
    bool LookUp(const QUrl& link);

    Picture* Image1;
    ActivePicture* btn;
    QLineEdit* Edit1;
    WebView* WebBrowser1;

  private:
    void showEntry(const QString& pageFile);
    void failed(const QString& message);

    QWidget* canvas_;
};

// The dictionary window of the run (the newest one created, or one built now
// from the factory the program gives at start); null when none.
DictionaryWindow* dictionaryWindow();
void setDictionaryWindowFactory(std::function<DictionaryWindow*()> factory);

// For the course window's before-navigation hook, outside the tables page:
// true when the navigation goes to the grammar dictionary and must be
// cancelled; the term's entry is then shown in the dictionary window (when
// there is one). False: the navigation goes on as usual.
bool ShowDictionaryEntry(const QUrl& link);

}  // namespace tavolin
