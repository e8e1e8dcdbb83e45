#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace tavolin {

// The grammar dictionary is one page, data/gramtoli/gramtoli.htm (code page
// 1251), with one entry per term: an anchor line
//     <P class=term><A NAME="vowel">Эгшэг</A></P>
// followed by a line holding the definition paragraph <P>...</P>. A link to
// a term ("gramtoli.htm#vowel") is shown as a small page of its own,
// data/gramtoli/DetW.htm, in the dictionary pop-up.

// The address of a navigation as the look-up reads it: for a page of the
// program folder, its path inside the folder plus "#" and the anchor, so
// that the folder's own name takes no part; any other address as it stands.
QString dictionaryAddress(const QUrl& link);

// Whether a navigation goes to the dictionary (its address names "gramtoli").
bool isDictionaryLink(const QUrl& link);

// The anchor of a dictionary link: what follows "gramtoli.htm" and the one
// character after it (the "#"); nullopt when "gramtoli.htm" is not named.
std::optional<QString> dictionaryAnchor(const QString& address);

// What a dictionary line must contain to be the anchor's entry:
// NAME="anchor" cut to 10 characters, so only the anchor's first four
// characters count.
QString dictionaryKey(const QString& anchor);

struct DictionaryEntry {
    QString term;        // the anchor line's link text
    QString definition;  // "<P>" ... "</P>" of the following line
};

struct EntryLookUp {
    enum class Status {
        Found,
        NotFound,  // no line holds the key
        Broken,    // the entry's lines are not in the expected form
    };
    Status status = Status::NotFound;
    DictionaryEntry entry;
};

// Finds the first line holding the anchor's key and cuts the term out of it
// and the definition out of the next line.
EntryLookUp findDictionaryEntry(const QStringList& lines, const QString& anchor);

// The dictionary's lines, decoded from code page 1251; nullopt (and why) when
// the file cannot be read.
std::optional<QStringList> readDictionaryLines(const QString& file, QString* error = nullptr);

// The entry page for a definition, lines ended by CR LF.
QString entryPageText(const QString& definition);

// Writes the entry page in code page 1251 so that a reader sees either the
// old page or the whole new one; false (and why) when it cannot be written.
bool writeEntryPage(const QString& file, const QString& definition, QString* error = nullptr);

}  // namespace tavolin
