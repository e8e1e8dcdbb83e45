#include "platform/coursekeyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace tavolin {
namespace {

// X11 key codes of the main block, with the US character each key carries.
struct KeyPosition {
    quint32 code;
    char us;
};
constexpr KeyPosition kPositions[] = {
    {10, '1'},  {11, '2'}, {12, '3'},  {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'}, {17, '8'},
    {18, '9'},  {19, '0'}, {24, 'q'},  {25, 'w'}, {26, 'e'}, {27, 'r'}, {28, 't'}, {29, 'y'},
    {30, 'u'},  {31, 'i'}, {32, 'o'},  {33, 'p'}, {34, '['}, {35, ']'}, {38, 'a'}, {39, 's'},
    {40, 'd'},  {41, 'f'}, {42, 'g'},  {43, 'h'}, {44, 'j'}, {45, 'k'}, {46, 'l'}, {47, ';'},
    {48, '\''}, {49, '`'}, {51, '\\'}, {52, 'z'}, {53, 'x'}, {54, 'c'}, {55, 'v'}, {56, 'b'},
    {57, 'n'},  {58, 'm'}, {59, ','},  {60, '.'}, {61, '/'},
};

// What the Russian layout types on the key of each US character, without
// and with Shift. The US shifted characters map to the same key.
constexpr const char16_t* kUsPlain = u"qwertyuiop[]asdfghjkl;'zxcvbnm,./`1234567890\\";
constexpr const char16_t* kUsShift = u"QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?~!@#$%^&*()|";
constexpr const char16_t* kRuPlain = u"йцукенгшщзхъфывапролджэячсмитьбю.ё1234567890\\";
constexpr const char16_t* kRuShift = u"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ,Ё!\"№;%:?*()/";

bool gBypass = false;
QPointer<CourseKeyboard> gInstance;

// The US character of the key, unshifted, or 0 when unknown.
char16_t keyOf(quint32 scanCode, const QString& text) {
    for (const KeyPosition& p : kPositions) {
        if (p.code == scanCode)
            return static_cast<char16_t>(p.us);
    }
    if (text.size() != 1)
        return 0;
    const char16_t c = text[0].unicode();
    const QString plain = QString::fromUtf16(kUsPlain);
    const QString shifted = QString::fromUtf16(kUsShift);
    if (plain.contains(QChar(c)))
        return c;
    const qsizetype at = shifted.indexOf(QChar(c));
    return at >= 0 ? plain[at].unicode() : 0;
}

QString buryatLetter(char16_t key, bool shift) {
    switch (key) {
        case 'e':
            return QString(QChar(shift ? u'Ү' : u'ү'));  // the key of у
        case '[':
            return QString(QChar(shift ? u'Һ' : u'һ'));  // the key of х
        case 'j':
            return QString(QChar(shift ? u'Ө' : u'ө'));  // the key of о
        default:
            return {};
    }
}

bool isTextInput(QObject* object) {
    if (auto* line = qobject_cast<QLineEdit*>(object))
        return !line->isReadOnly();
    if (auto* edit = qobject_cast<QTextEdit*>(object))
        return !edit->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(object))
        return !plain->isReadOnly();
    return false;
}

}  // namespace

QString CourseKeyboard::translate(quint32 scanCode, Qt::KeyboardModifiers modifiers,
                                  const QString& text) {
    if (modifiers & (Qt::ControlModifier | Qt::MetaModifier))
        return text;
    const char16_t key = keyOf(scanCode, text);
    if (key == 0)
        return text;
    // With a known position, Shift decides; from text alone, its case does.
    const bool shift = scanCode != 0 ? bool(modifiers & Qt::ShiftModifier)
                                     : !QString::fromUtf16(kUsPlain).contains(text);
    if (modifiers & Qt::AltModifier) {
        const QString letter = buryatLetter(key, shift);
        return letter.isEmpty() ? text : letter;
    }
    // Cyrillic already (a Russian system layout) and keys without a position stay as typed.
    if (!text.isEmpty() && text[0].script() == QChar::Script_Cyrillic)
        return text;
    if (text.isEmpty() || !text[0].isPrint())
        return text;
    const qsizetype at = QString::fromUtf16(kUsPlain).indexOf(QChar(key));
    return QString(shift ? QChar(kRuShift[at]) : QChar(kRuPlain[at]));
}

void CourseKeyboard::install() {
    if (gInstance || !qApp)
        return;
    gInstance = new CourseKeyboard(qApp);
    qApp->installEventFilter(gInstance);
}

bool CourseKeyboard::isInstalled() {
    return !gInstance.isNull();
}

void CourseKeyboard::setBypass(bool bypass) {
    gBypass = bypass;
}

bool CourseKeyboard::eventFilter(QObject* watched, QEvent* event) {
    if (gBypass || event->type() != QEvent::KeyPress || !isTextInput(watched))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = translate(key->nativeScanCode(), key->modifiers(), key->text());
    if (typed == key->text())
        return false;
    QKeyEvent replacement(QEvent::KeyPress, Qt::Key_unknown,
                          key->modifiers() & ~(Qt::AltModifier | Qt::ShiftModifier), typed,
                          key->isAutoRepeat());
    gBypass = true;
    QCoreApplication::sendEvent(watched, &replacement);
    gBypass = false;
    return true;
}

}  // namespace tavolin
