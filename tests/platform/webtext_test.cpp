/*
 * Tests the text work done before a page is shown: finding its declared character set, decoding
 * pages and style sheets, listing linked sheets and repairing bare hex colours. The same three
 * Buryat letters are kept as course code page bytes and as text, so a wrong choice of decoder
 * shows up as other characters. Pages follow their declaration and otherwise use the course code
 * page, while style sheets are tried as UTF-8 first.
 */
#include "platform/webtext.h"

#include <gtest/gtest.h>

using namespace tavolin;

namespace {

// ү һ ө in the course code page, in UTF-8 and in the page's text.
const QByteArray kBuryatCp1251("\xBF\x9E\xBA");
const QString kBuryat = QStringLiteral("үһө");

// Joins bytes, not QStrings, so the body reaches the decoder in exactly the encoding the test gave
// it.
QByteArray page(const QByteArray& head, const QByteArray& body) {
    return "<html><head>" + head + "</head><body><p>" + body + "</p></body></html>";
}

}  // namespace

TEST(WebTextTest, FindsTheDeclaredCharsetInEitherMetaForm) {
    struct Case {
        const char* head;
        const char* charset;
    };
    // The name comes back in lower case however the page wrote it, with or without quotes. The
    // words "charset=utf-8" in a title are plain text and must not count.
    const Case cases[] = {
        {"<meta charset=\"utf-8\">", "utf-8"},
        {"<META CHARSET=UTF-8>", "utf-8"},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
         "windows-1251"},
        {"<META HTTP-EQUIV='Content-Type' CONTENT='text/html;charset=KOI8-R'>", "koi8-r"},
        {"<meta name=\"author\" content=\"x\"><title>charset=utf-8</title>", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(webtext::declaredCharset(page(c.head, "x")), QString::fromLatin1(c.charset))
            << c.head;
    }
}

TEST(WebTextTest, DecodesByTheDeclarationAndTheCourseCodePageOtherwise) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Pages declared as windows-1251 must use the course's own table as well: in the standard one
    // the bytes BF 9E BA are "ї", "ћ" and "є". A byte order mark is enough for UTF-8, and an
    // unknown name is treated like no declaration.
    const Case cases[] = {
        {"no declaration", page("", kBuryatCp1251)},
        {"windows-1251",
         page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
              kBuryatCp1251)},
        {"cp1251", page("<meta charset=cp1251>", kBuryatCp1251)},
        {"utf-8", page("<meta charset=\"utf-8\">", kBuryat.toUtf8())},
        {"utf-8 byte order mark", "\xEF\xBB\xBF" + page("", kBuryat.toUtf8())},
        {"unknown charset", page("<meta charset=\"x-no-such-code\">", kBuryatCp1251)},
    };
    for (const Case& c : cases) {
        const QString text = webtext::decodePage(c.bytes);
        EXPECT_TRUE(text.contains(kBuryat)) << c.name << ": " << text.toStdString();
    }
}

TEST(WebTextTest, DecodesOtherDeclaredCharsetsWithTheirOwnTable) {
    // "мир" in KOI8-R; read as the course code page it would be "НИР".
    const QString text = webtext::decodePage(page("<meta charset=koi8-r>", "\xCD\xC9\xD2"));
    EXPECT_TRUE(text.contains(QStringLiteral("мир"))) << text.toStdString();
}

TEST(WebTextTest, StyleSheetIsUtf8UnlessItIsNotValidUtf8) {
    const QByteArray utf8 = QStringLiteral("/* үһө */ p { color: red }").toUtf8();
    EXPECT_EQ(webtext::decodeStyleSheet(utf8), QStringLiteral("/* үһө */ p { color: red }"));
    // The byte order mark selects UTF-8 and must not stay in the text, where it would stick to the
    // first selector.
    EXPECT_EQ(webtext::decodeStyleSheet("\xEF\xBB\xBFp {}"), QStringLiteral("p {}"));
    // BF, 9E and BA are UTF-8 continuation bytes without a lead byte, so the sheet is not valid
    // UTF-8 and the course code page is used.
    EXPECT_EQ(webtext::decodeStyleSheet("/* " + kBuryatCp1251 + " */"),
              QStringLiteral("/* үһө */"));
}

TEST(WebTextTest, ListsTheLinkedStyleSheetsInPageOrder) {
    const QString html = QStringLiteral(
        "<HEAD><LINK rel=stylesheet type=\"text/css\" href=bur.css>"
        "<link rel=\"icon\" href=\"icon.ico\">"
        "<link href='../Css/Main.CSS' rel='StyleSheet'/>"
        "<link rel=stylesheet href=last.css/></HEAD>");
    // The names keep the page's spelling, the icon link is passed over, and the slash that closes
    // the tag is not taken as part of the unquoted last.css.
    EXPECT_EQ(webtext::linkedStyleSheets(html),
              QStringList({"bur.css", "../Css/Main.CSS", "last.css"}));
    EXPECT_TRUE(webtext::linkedStyleSheets(QStringLiteral("<p>no links</p>")).isEmpty());
}

TEST(WebText, BareHexColoursGetTheirHash) {
    struct Case {
        const char* html;
        const char* expected;
    };
    // Only six hex digits in a colour attribute get the hash. Values that have one, colour names
    // and the digits inside a style attribute stay as written.
    const Case cases[] = {
        {R"(<BODY BGCOLOR="FFFFE1">)", R"(<BODY BGCOLOR="#FFFFE1">)"},
        {R"(<font color=ff0000>)", R"(<font color=#ff0000>)"},
        {R"(<td bgcolor='#00FF00'>)", R"(<td bgcolor='#00FF00'>)"},
        {R"(<p style="color: 123456">)", R"(<p style="color: 123456">)"},
        {R"(<font color="red">)", R"(<font color="red">)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tavolin::webtext::withHashedColours(QString::fromUtf8(c.html)),
                  QString::fromUtf8(c.expected))
            << c.html;
    }
}
