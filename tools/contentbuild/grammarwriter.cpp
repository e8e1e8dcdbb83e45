/*
 * Writes a GrammarCourse out as the pages, text lists, SQLite stores and recordings of the course.
 * buildGrammarCourse reads and checks the sources and hands the result to GrammarWriter::write,
 * which runs the writing steps and returns a list of the files made. Theory page names, the lines
 * of the tree files and the stored exercise theme all rest on the topic's node number, and
 * dictations are matched by sub-part and number, so a change to either numbering has to be made in
 * all these places. A failure throws BuildError and leaves the files written before it in place.
 */
#include "grammarwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "audio.h"
#include "platform/textcodec.h"
#include "soundsynth.h"
#include "speech.h"

namespace tavolin::contentbuild {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kDictionaryAddress = QStringLiteral("../gramtoli/gramtoli.htm");

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Leaves BODY open, so a caller has to finish the page with kPageEnd. The style sheet address is a
// parameter because the dictionary page lies in the same folder as the sheet and the other pages
// do not.
QString pageHead(const QString& title, const QString& styleSheet) {
    return QStringLiteral(
               "<HTML>\r\n<HEAD>\r\n"
               "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
               "<LINK rel=stylesheet type=\"text/css\" href=\"%1\">\r\n"
               "<TITLE>%2</TITLE>\r\n</HEAD>\r\n<BODY>\r\n")
        .arg(styleSheet, escaped(title));
}

const QString kPageEnd = QStringLiteral("</BODY>\r\n</HTML>\r\n");

// The style of every course page; the dictionary entry page links it too.
const QString kStyleSheet = QStringLiteral(
    "BODY {font-family: 'Arial Bur', 'DejaVu Sans', sans-serif; font-size: 12pt; "
    "background: #fffdf6; color: #202020; margin: 12px;}\r\n"
    "H2 {color: #1e63b5; font-size: 16pt; margin: 0 0 8px 0;}\r\n"
    "H3 {color: #8a4b08; font-size: 13pt; margin: 10px 0 4px 0;}\r\n"
    "P {margin: 4px 0; text-align: justify;}\r\n"
    "P.ex {margin-left: 24px; font-style: italic; color: #12507a;}\r\n"
    "P.ru {margin-left: 24px; color: #6a6a6a; font-size: 10pt;}\r\n"
    "P.term {font-weight: bold; color: #1e63b5; margin-top: 10px;}\r\n"
    "A.term {color: #b34700; text-decoration: underline;}\r\n"
    "TABLE {border-collapse: collapse; margin: 8px 0;}\r\n"
    "TD, TH {border: 1px solid #b9a77a; padding: 3px 8px;}\r\n"
    "TH {background: #f3e7c4;}\r\n");

// espeak-ng has no Buryat voice; the Russian one reads the extra letters
// best as their nearest Russian sounds.
QString speakable(QString text) {
    // Capitals need their own step because a QChar is replaced by exact code. ү becomes у, һ
    // becomes х and ө becomes о, so 'һүн' is read as 'хун'.
    text.replace(QChar(0x04AF), QChar(0x0443)).replace(QChar(0x04AE), QChar(0x0423));
    text.replace(QChar(0x04BB), QChar(0x0445)).replace(QChar(0x04BA), QChar(0x0425));
    text.replace(QChar(0x04E9), QChar(0x043E)).replace(QChar(0x04E8), QChar(0x041E));
    return text;
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// One SQLite connection of the writer, removed again when done.
class StoreFile {
  public:
    // The random connection name keeps this connection apart from others in Qt's global list.
    explicit StoreFile(const QString& file)
        : name_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
        // An old store has to go first: SQLite would open it, and CREATE TABLE would fail on the
        // tables already there.
        QFile::remove(file);
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(file);
        if (!db.open())
            throw BuildError(QStringLiteral("cannot make %1: %2").arg(file, db.lastError().text()));
        // One transaction covers all records up to commit(). It saves a disk sync for each insert,
        // and a store abandoned by an exception keeps none of its records.
        db.transaction();
    }
    // The inner block ends the life of `db` before removeDatabase, which must not run while a
    // handle to the connection is still alive. Closing without a commit drops the open
    // transaction.
    ~StoreFile() {
        {
            auto db = QSqlDatabase::database(name_, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Values are bound in order to the question marks. The query object is local and so gone
    // before the destructor removes the connection.
    void exec(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query(QSqlDatabase::database(name_));
        query.prepare(sql);
        for (const QVariant& v : values)
            query.addBindValue(v);
        if (!query.exec())
            throw BuildError(QStringLiteral("store: %1 (%2)").arg(query.lastError().text(), sql));
    }
    void commit() {
        if (!QSqlDatabase::database(name_).commit())
            throw BuildError(QStringLiteral("store: the records could not be committed"));
    }

  private:
    QString name_;
};

std::optional<Audio> spoken(const QString& text) {
    const auto engine = SpeechEngine::find();
    if (!engine) return std::nullopt;
    QString note;
    // Dictations are read slowly so that pupils can write along.
    return engine->speak(speakable(text), QStringLiteral("ru"), 115, &note);
}

}  // namespace

GrammarWriter::GrammarWriter(GrammarCourse course, QString outDir, bool useSpeechEngine)
    : course_(std::move(course)), outDir_(std::move(outDir)), useSpeechEngine_(useSpeechEngine) {}

// Terms and tables alone produce no output: without a sub-part or a dictation the course counts as
// absent.
QList<BuiltFile> GrammarWriter::write() {
    QList<BuiltFile> built;
    if (course_.subParts.isEmpty() && course_.dictations.isEmpty()) return built;
    writeTrees(built);
    writePages(built);
    built.append(writeExerciseStore());
    built.append(writeDictationStore());
    writeDictations(built);
    return built;
}

// Creates the folder as well, because neither QFile nor SQLite makes missing folders when it
// creates a file.
QString GrammarWriter::outFile(const QString& path) const {
    const QString file = QDir(outDir_).filePath(path);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        throw BuildError(QStringLiteral("cannot make the folder of %1").arg(file));
    return file;
}

// Encoding comes before the file is opened, so text that cannot be encoded leaves an existing file
// untouched. A short write counts as a failure. The returned path is the one relative to the
// output folder.
BuiltFile GrammarWriter::writeText(const QString& path, const QString& text, const QString& what) {
    QString error;
    const auto bytes = text::encode(text, &error);
    if (!bytes) throw BuildError(QStringLiteral("%1: %2").arg(path, error));
    QFile out(outFile(path));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(*bytes) != bytes->size())
        throw BuildError(QStringLiteral("cannot write %1").arg(out.fileName()));
    return {path, what};
}

// Indents a node by one tab per depth, so a section starts at the margin and a topic after one
// tab. The line position, counted from 0, is the node number.
QString GrammarWriter::treeText(const GrammarSubPart& part) {
    QString text;
    for (const GrammarNode& node : part.nodes)
        text += QString(node.depth, QLatin1Char('\t')) + node.title + kCrLf;
    return text;
}

// Has a line for every node, sections included, so that line n here belongs to line n of treeText.
// A section gets "0", the same value as a topic without a table.
QString GrammarWriter::tablesIndexText(const GrammarSubPart& part) {
    QString text;
    for (const GrammarNode& node : part.nodes)
        text += (node.topic < 0 ? QStringLiteral("0") : part.topics[node.topic].table) + kCrLf;
    return text;
}

// Lists topics alone, so the line position no longer tells the node and the number is written in
// front: the first topic after one section gives '1/caption'.
QString GrammarWriter::statisticsText(const GrammarSubPart& part) {
    QString text;
    for (const GrammarTopic& topic : part.topics)
        text += QStringLiteral("%1/%2").arg(topic.node).arg(topic.statCaption) + kCrLf;
    return text;
}

// The part before the title equals the name of the recording in writeDictations: dictation 7 of
// sub-part 2 gives '2_07', followed by '. ' and the title if there is one.
QString GrammarWriter::dictationListText(const QList<GrammarDictation>& dictations, int subPart) {
    QString text;
    for (const GrammarDictation& d : dictations) {
        if (d.subPart != subPart) continue;
        QString line = QStringLiteral("%1_%2").arg(subPart).arg(twoDigits(d.number));
        if (!d.title.isEmpty()) line += QStringLiteral(". ") + d.title;
        text += line + kCrLf;
    }
    return text;
}

void GrammarWriter::writeTrees(QList<BuiltFile>& built) {
    for (const GrammarSubPart& part : course_.subParts) {
        const int s = part.number;
        built.append(writeText(QStringLiteral("data/tree_%1.sav").arg(s), treeText(part),
                               QStringLiteral("topic tree, %1 nodes").arg(part.nodes.size())));
        built.append(writeText(QStringLiteral("data/tree_t_%1.sav").arg(s), tablesIndexText(part),
                               QStringLiteral("tables index")));
        built.append(writeText(QStringLiteral("data/ST/tree%1.sav").arg(s), statisticsText(part),
                               QStringLiteral("statistics topics")));
    }
    // All four lists are written, empty ones too, while tree files appear just for the sub-parts
    // the course has.
    for (int s = 1; s <= 4; ++s) {
        built.append(writeText(QStringLiteral("sound/dict/%1.txt").arg(s),
                               dictationListText(course_.dictations, s),
                               QStringLiteral("dictation list")));
    }
}

QString GrammarWriter::linked(const QString& text) const {
    static const QRegularExpression link(QStringLiteral("\\[\\[([^|\\]]+)(?:\\|([^\\]]+))?\\]\\]"));
    QString result;
    // `from` is the end of the last link handled. In 'A [[noun]] b' the link spans 2 to 10, so 'A
    // ' is copied, then the anchor element, and the text from 10 on is added at the end.
    qsizetype from = 0;
    for (auto it = link.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        result += text.mid(from, m.capturedStart() - from);
        QString shown = m.captured(2);
        for (const GrammarTerm& term : course_.terms) {
            if (shown.isEmpty() && term.anchor == m.captured(1)) shown = term.name;
        }
        result += QStringLiteral("<A class=term href=\"%1#%2\">%3</A>")
                      .arg(kDictionaryAddress, m.captured(1), shown);
        from = m.capturedEnd();
    }
    return result + text.mid(from);
}

QString GrammarWriter::theoryPage(const GrammarSubPart& part, const GrammarTopic& topic) const {
    QString html = pageHead(topic.title, QStringLiteral("../gramtoli/bur.css"));
    html += QStringLiteral("<H2>%1</H2>\r\n").arg(escaped(topic.title));
    for (const PageLine& line : topic.page) {
        // linked returns finished HTML; escaping it here, as is done with the title, would turn
        // its links into visible text.
        const QString body = linked(line.text);
        if (line.kind == QLatin1String("h"))
            html += QStringLiteral("<H3>%1</H3>\r\n").arg(body);
        else if (line.kind == QLatin1String("ex"))
            html += QStringLiteral("<P class=ex>%1</P>\r\n").arg(body);
        else if (line.kind == QLatin1String("note"))
            html += QStringLiteral("<P class=ru>%1</P>\r\n").arg(body);
        else
            html += QStringLiteral("<P>%1</P>\r\n").arg(body);
    }
    Q_UNUSED(part);
    return html + kPageEnd;
}

// Splits '2:cases' at the first colon into sub-part 2 and id 'cases'. The address has the same
// node_subpart form that writePages uses for the file, and `title` is set on a match alone.
QString GrammarWriter::topicAddress(const QString& reference, QString* title) const {
    const int s = reference.section(QLatin1Char(':'), 0, 0).toInt();
    const QString id = reference.section(QLatin1Char(':'), 1);
    for (const GrammarSubPart& part : course_.subParts) {
        for (const GrammarTopic& topic : part.topics) {
            if (part.number == s && topic.id == id) {
                *title = topic.title;
                return QStringLiteral("../theory/%1_%2.htm").arg(topic.node).arg(s);
            }
        }
    }
    return {};
}

QString GrammarWriter::tablePage(const GrammarTable& table) const {
    QString html = pageHead(table.title, QStringLiteral("../gramtoli/bur.css"));
    html += QStringLiteral("<H2>%1</H2>\r\n").arg(escaped(table.title));
    if (!table.rows.isEmpty()) {
        html += QStringLiteral("<TABLE>\r\n");
        for (int r = 0; r < table.rows.size(); ++r) {
            const QString cell = r == 0 ? QStringLiteral("TH") : QStringLiteral("TD");
            html += QStringLiteral("<TR>");
            for (const QString& text : table.rows[r])
                html += QStringLiteral("<%1>%2</%1>").arg(cell, linked(text));
            html += QStringLiteral("</TR>\r\n");
        }
        html += QStringLiteral("</TABLE>\r\n");
    }
    for (const QString& note : table.notes)
        html += QStringLiteral("<P>%1</P>\r\n").arg(linked(note));
    for (const QString& ref : table.topicLinks) {
        QString title;
        const QString address = topicAddress(ref, &title);
        html += QStringLiteral("<P>Онол: <A href=\"%1\">%2</A></P>\r\n").arg(address, title);
    }
    // The first page opens the tables: it lists the others.
    if (table.name == QLatin1String("1")) {
        html += QStringLiteral("<H3>Бүхы хүснэгтэнүүд</H3>\r\n");
        for (const GrammarTable& other : course_.tables) {
            if (other.name != table.name)
                html += QStringLiteral("<P><A href=\"%1.htm\">%2</A></P>\r\n")
                            .arg(other.name, escaped(other.title));
        }
    }
    return html + kPageEnd;
}

// The index at the top links to '#anchor', and each entry below carries the matching A NAME, which
// the term links in other pages also aim at.
QString GrammarWriter::dictionaryPage() const {
    QString html = pageHead(QStringLiteral("Грамматикын толи"), QStringLiteral("bur.css"));
    html += QStringLiteral("<H2>Грамматикын толи</H2>\r\n<P>");
    QStringList index;
    for (const GrammarTerm& term : course_.terms)
        index << QStringLiteral("<A href=\"#%1\">%2</A>").arg(term.anchor, escaped(term.name));
    html += index.join(QStringLiteral(" | ")) + QStringLiteral("</P>\r\n");
    // Each entry: the anchor line with the term, then its definition line.
    for (const GrammarTerm& term : course_.terms) {
        html += QStringLiteral("<P class=term><A NAME=\"%1\">%2</A></P>\r\n")
                    .arg(term.anchor, escaped(term.name));
        html += QStringLiteral("<P>%1</P>\r\n").arg(term.definition);
    }
    return html + kPageEnd;
}

// A theory page is named by node and sub-part, so node 3 of sub-part 2 becomes 3_2.htm. Inserting
// a section or topic renames the pages of the topics after it.
void GrammarWriter::writePages(QList<BuiltFile>& built) {
    for (const GrammarSubPart& part : course_.subParts) {
        for (const GrammarTopic& topic : part.topics) {
            built.append(
                writeText(QStringLiteral("data/theory/%1_%2.htm").arg(topic.node).arg(part.number),
                          theoryPage(part, topic), QStringLiteral("theory page")));
        }
    }
    for (const GrammarTable& table : course_.tables) {
        built.append(writeText(QStringLiteral("data/tables/%1.htm").arg(table.name),
                               tablePage(table), QStringLiteral("tables page")));
    }
    built.append(
        writeText(QStringLiteral("data/gramtoli/gramtoli.htm"), dictionaryPage(),
                  QStringLiteral("grammar dictionary, %1 terms").arg(course_.terms.size())));
    built.append(writeText(QStringLiteral("data/gramtoli/bur.css"), kStyleSheet,
                           QStringLiteral("style sheet")));
}

BuiltFile GrammarWriter::writeExerciseStore() {
    StoreFile store(outFile(QStringLiteral("data/ex")));
    int count = 0;
    // Creates ex1 to ex4 even when the course lacks a sub-part, so a query on any of the four
    // finds its table, perhaps empty.
    for (int s = 1; s <= 4; ++s) {
        store.exec(QStringLiteral("CREATE TABLE ex%1 (Num INTEGER, theme INTEGER, "
                                  "control INTEGER NOT NULL DEFAULT 0, exType INTEGER, "
                                  "Task TEXT, Vars TEXT, Answear TEXT, Score INTEGER)")
                       .arg(s));
        for (const GrammarSubPart& part : course_.subParts) {
            if (part.number != s) continue;
            for (const GrammarExercise& ex : part.exercises) {
                // A table name cannot be bound, hence it goes in through arg, while the record's
                // values are bound. INSERT names no columns, so the order of the list must follow
                // CREATE TABLE. The control flag is stored as 255 or 0.
                store.exec(
                    QStringLiteral("INSERT INTO ex%1 VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(s),
                    {ex.num, ex.theme, ex.control ? 255 : 0, ex.type, ex.task, ex.vars, ex.answear,
                     ex.score});
                ++count;
            }
        }
    }
    store.commit();
    return {QStringLiteral("data/ex"), QStringLiteral("exercise store, %1 records").arg(count)};
}

BuiltFile GrammarWriter::writeDictationStore() {
    StoreFile store(outFile(QStringLiteral("data/dict")));
    store.exec(
        QStringLiteral("CREATE TABLE dict (theme INTEGER, sound INTEGER, type INTEGER, "
                       "task TEXT, star TEXT, answer TEXT, answer2 TEXT, length INTEGER)"));
    for (const GrammarDictation& d : course_.dictations) {
        // Here theme holds the sub-part, not a topic node as in the exercise store, and sound
        // holds the number that names the recording.
        store.exec(QStringLiteral("INSERT INTO dict VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {d.subPart, d.number, d.kind, d.task, d.star, d.answer, d.answer2, d.length});
    }
    store.commit();
    return {QStringLiteral("data/dict"),
            QStringLiteral("dictation store, %1 records").arg(course_.dictations.size())};
}

void GrammarWriter::writeDictations(QList<BuiltFile>& built) {
    for (const GrammarDictation& d : course_.dictations) {
        const QString path =
            QStringLiteral("sound/dict/%1_%2.mp3").arg(d.subPart).arg(twoDigits(d.number));
        // A tune stands in when the engine is switched off or gives no audio.
        std::optional<Audio> audio = useSpeechEngine_ ? spoken(d.speech) : std::nullopt;
        // Has to come before the fallback fills `audio`, after which speech and tune could not be
        // told apart.
        const QString what = audio ? QStringLiteral("dictation") : QStringLiteral("dictation tune");
        if (!audio) audio = synthSyllables(d.speech, 0, 0.5);
        QString error;
        if (!writeAudio(*audio, outFile(path), &error)) throw BuildError(error);
        built.append({path, QStringLiteral("%1 %2 s").arg(what).arg(audio->seconds(), 0, 'f', 1)});
    }
}

// The course is read in full before the writer exists, so a faulty source throws before any output
// file is touched. Without a grammar folder the returned list is empty.
QList<BuiltFile> buildGrammarCourse(const BuildOptions& options) {
    return GrammarWriter(readGrammarCourse(options.sourceDir), options.outDir,
                         options.useSpeechEngine)
        .write();
}

}  // namespace tavolin::contentbuild
