/*
 * Checks the CSV writer from a single field up to the whole document: quoting, the guard for text
 * that a spreadsheet would read as a formula, and the framing of the file.
 */
#include "platform/csvtext.h"

#include <gtest/gtest.h>

namespace tavolin {
namespace {

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
    // A quote inside a field is doubled and the field is then quoted as a whole. An empty field
    // stays empty, without quotes.
    const std::pair<const char*, const char*> cases[] = {{"plain", "plain"},
                                                         {"a,b", "\"a,b\""},
                                                         {"say \"hi\"", "\"say \"\"hi\"\"\""},
                                                         {"two\nlines", "\"two\nlines\""},
                                                         {"", ""}};
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(csvField(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    }
}

TEST(CsvField, APupilsTextNeverStartsAFormula) {
    for (const char* text : {"=HYPERLINK(\"x\")", "+1", "-2", "@SUM(A1)"}) {
        // The apostrophe may come after an opening quote: the first text contains quotes, so its
        // field is quoted around the apostrophe.
        EXPECT_TRUE(csvTextField(QString::fromLatin1(text)).startsWith(QStringLiteral("'")) ||
                    csvTextField(QString::fromLatin1(text)).startsWith(QStringLiteral("\"'")))
            << text;
    }
    EXPECT_EQ(csvTextField(QStringLiteral("Дулма")), QStringLiteral("Дулма"));
}

TEST(CsvDocument, StartsWithTheByteOrderMarkAndEndsRowsWithCrLf) {
    // csvRow takes finished fields, so a,b goes through csvField first.
    const QByteArray bytes = csvDocument(csvRow({QStringLiteral("Логин"), csvField("a,b")}));
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF") + QStringLiteral("Логин,\"a,b\"\r\n").toUtf8());
}

}  // namespace
}  // namespace tavolin
