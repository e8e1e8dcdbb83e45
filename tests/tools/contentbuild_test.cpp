/*
 * Runs ContentBuilder on a source folder and reads the files it writes back with Qt, libsndfile
 * and SQLite. SampleCourse builds the real course once and shares the output through static
 * pointers, so its tests must leave that folder unchanged; the other build tests make temporary
 * folders of their own and feed in short source texts. Faulty sources come from tables whose rows
 * give the expected file, line and a piece of the message, and the output folder must then stay
 * empty. Further tests call the GIF writer, the note table, the register and the help reader
 * directly.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <cmath>

#include "audio.h"
#include "contentbuilder.h"
#include "drawkit.h"
#include "gifwriter.h"
#include "helpbook.h"
#include "support/testfiles.h"
#include "textfiles.h"
#include "userregister.h"

namespace tavolin::contentbuild {
namespace {

using testutil::TempFolder;

// The macro has to come from the build settings as a string literal, since QStringLiteral accepts
// nothing else.
QString contentDir() {
    return QStringLiteral(TAVOLIN_CONTENT_DIR);
}

// Share of pixels that differ clearly between two pictures of one size.
double differingShare(const QImage& a, const QImage& b) {
    // One common format makes the pixels comparable whatever the files store. The loops run over
    // the first picture, so both must have its size. If that picture failed to load, the result is
    // 0.0 / 0, a NaN, and EXPECT_GT fails on it.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            // The largest channel difference decides, not the sum: (200, 100, 50) against (210,
            // 130, 50) gives 30 and counts, while a shift of 10 in all three channels does not.
            // Small noise from compression or dithering thus stays out of the share.
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            if (d > 24) ++differing;
        }
    }
    return static_cast<double>(differing) / (x.width() * x.height());
}

// Mean grey value of the area, from 0 for black to 255 for white. QRect::bottom() and right() are
// the last row and column inside, hence the <=: a height of 15 from row 0 covers rows 0 to 14. The
// area must not be empty and must lie within the image.
double meanLuma(const QImage& image, const QRect& area) {
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            sum += qGray(image.pixel(x, y));
    }
    return sum / (area.width() * area.height());
}

// Mean HSV saturation from 0 to 1. Black, white and grey pixels count as 0, so a picture with a
// little colour on a large white ground scores low, and a grey one scores 0 however much detail it
// has.
double saturation(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            sum += QColor(image.pixel(x, y)).hsvSaturationF();
    }
    return sum / (image.width() * image.height());
}

// The sample course is built once for all tests that look at it.
class SampleCourse : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, which is why the results live in static
    // members: a new fixture object is made for each test and could not carry them over.
    static void SetUpTestSuite() {
        out_ = new TempFolder;
        ContentBuilder builder(BuildOptions{contentDir(), out_->path(), true});
        built_ = new QList<BuiltFile>(builder.build());
        // The descriptions come from the same source folder as the build, so the tests can compare
        // what was asked for with what was written.
        pictures_ = new QList<PictureDesc>(builder.readPictures());
        sounds_ = new QList<SoundDesc>(builder.readSounds());
    }
    // Deleting out_ also removes the temporary folder with the built files. Pointers that were not
    // filled because the build threw are still null, which delete accepts.
    static void TearDownTestSuite() {
        delete built_;
        delete pictures_;
        delete sounds_;
        delete out_;
    }
    // A missing or unreadable file gives a null image of size 0x0, so a comparison with the wanted
    // size covers loading as well.
    static QImage picture(const QString& path) { return QImage(out_->path() + "/" + path); }

    static TempFolder* out_;
    static QList<BuiltFile>* built_;
    static QList<PictureDesc>* pictures_;
    static QList<SoundDesc>* sounds_;
};

TempFolder* SampleCourse::out_ = nullptr;
QList<BuiltFile>* SampleCourse::built_ = nullptr;
QList<PictureDesc>* SampleCourse::pictures_ = nullptr;
QList<SoundDesc>* SampleCourse::sounds_ = nullptr;

TEST_F(SampleCourse, EveryListedPictureIsReadableAtItsDeclaredSizeAndFormat) {
    // An empty list would let the loop below pass without checking a single picture.
    ASSERT_FALSE(pictures_->isEmpty());
    for (const PictureDesc& desc : *pictures_) {
        if (desc.path.endsWith(".cur")) continue;  // a pointer file, checked below
        const QString file = out_->path() + "/" + desc.path;
        QImageReader reader(file);
        // The suffix is ignored when the decoder is chosen, so a GIF stored under a .bmp name
        // still loads here and is caught by the format check further down, with a clearer message
        // than a failed read.
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull())
            << desc.path.toStdString() << ": " << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), desc.size) << desc.path.toStdString();
        // the content, not only the name, must be of the named format
        const std::string expected =
            desc.path.endsWith(".jpg") ? "jpeg" : QFileInfo(desc.path).suffix().toStdString();
        // imageFormat() looks into the file. Qt calls the format "jpeg" while the files end in
        // .jpg, so that one suffix is translated; other suffixes are compared as they are.
        EXPECT_EQ(QImageReader::imageFormat(file).toStdString(), expected)
            << desc.path.toStdString();
    }
}

// These sizes are written out here instead of being taken from the source list, so a size changed
// in that list fails this test even though the built picture still agrees with its description.
TEST_F(SampleCourse, TheFirstScreensFindTheirFiles) {
    const QList<std::pair<QString, QSize>> needed{
        {"images/wnd/btn0_1.bmp", {85, 33}},           {"images/wnd/btn1_1.bmp", {85, 33}},
        {"images/wnd/btn0_2.bmp", {83, 30}},           {"images/wnd/btn1_2.bmp", {83, 30}},
        {"images/wnd/btn0_3.bmp", {85, 33}},           {"images/wnd/btn1_3.bmp", {85, 33}},
        {"images/wnd/btn0_4.bmp", {83, 30}},           {"images/wnd/btn1_4.bmp", {83, 30}},
        {"images/wnd/msgback.jpg", {384, 127}},        {"images/1part/grammar/play1.bmp", {32, 25}},
        {"images/1part/grammar/pause1.bmp", {35, 25}}, {"images/1part/grammar/stop1.bmp", {35, 25}},
        {"images/first/start.bmp", {800, 600}},        {"images/first/exit0.bmp", {31, 33}},
        {"images/first/exit1.bmp", {31, 33}}};
    for (const auto& [path, size] : needed) {
        EXPECT_EQ(picture(path).size(), size) << path.toStdString();
    }
    for (const char* sound :
         {"sound/test/tone.wav", "sound/test/speech.mp3", "sound/test/long.mp3"}) {
        EXPECT_TRUE(QFileInfo::exists(out_->path() + "/" + sound)) << sound;
    }
}

// Two conditions are needed: more than 15 % of the pixels must differ clearly, and the mean grey
// must fall by more than 5 levels. The first alone would accept a lighter button, the second alone
// a slight overall dimming that hardly shows.
TEST_F(SampleCourse, HeldDownButtonsDifferFromNormalOnesAndAreDarker) {
    for (const QString tag : {"1", "2", "3", "4"}) {
        const QImage normal = picture("images/wnd/btn0_" + tag + ".bmp");
        const QImage down = picture("images/wnd/btn1_" + tag + ".bmp");
        EXPECT_GT(differingShare(normal, down), 0.15) << "tag " << tag.toStdString();
        EXPECT_LT(meanLuma(down, down.rect()), meanLuma(normal, normal.rect()) - 5)
            << "tag " << tag.toStdString();
    }
}

// Tag 3 is 85x33 and tag 4 is 83x30. The larger one is cut to 83x30 from its top left corner,
// because differingShare() compares pictures of equal size.
TEST_F(SampleCourse, TheChoicesOfADialogLookDifferent) {
    // yes and no sit side by side; a pupil must tell them apart
    const QImage yes = picture("images/wnd/btn0_3.bmp").copy(0, 0, 83, 30);
    const QImage no = picture("images/wnd/btn0_4.bmp");
    EXPECT_GT(differingShare(yes, no), 0.3);
}

// The strip is the top 15 rows at full width; the text area covers columns 24 to 368 and rows 32
// to 80. Means over such areas hardly move with JPEG noise, which single pixels would not promise.
TEST_F(SampleCourse, DialogBackgroundHasADarkerCaptionStripAndALightTextArea) {
    const QImage back = picture("images/wnd/msgback.jpg");
    const double strip = meanLuma(back, QRect(0, 0, 384, 15));
    const double memo = meanLuma(back, QRect(24, 32, 345, 49));
    EXPECT_LT(strip, memo - 60);
    EXPECT_GT(memo, 200);
}

// The two sample points compare channels with each other instead of naming exact colours, so the
// shades of the drawing may change as long as the upper point leans to blue and the lower one to
// green.
TEST_F(SampleCourse, StartScreenIsAColourfulPictureNotAFill) {
    const QImage start = picture("images/first/start.bmp");
    EXPECT_GT(saturation(start), 0.2);
    // sky above, grass below
    const QColor sky(start.pixel(20, 20));
    const QColor grass(start.pixel(20, 500));
    EXPECT_GT(sky.blue(), sky.red());
    EXPECT_GT(grass.green(), grass.blue());
}

TEST_F(SampleCourse, SoundsAreReadableWithTheirDeclaredLength) {
    ASSERT_FALSE(sounds_->isEmpty());
    for (const SoundDesc& desc : *sounds_) {
        QString error;
        const auto info = probeAudio(out_->path() + "/" + desc.path, &error);
        ASSERT_TRUE(info) << error.toStdString();
        EXPECT_GT(info->frames, 0) << desc.path.toStdString();
        // A description without a length holds no positive value here; such a sound is checked for
        // having frames and for its type, but not for its duration.
        if (desc.seconds > 0) {
            // Ten per cent either way, so 2 s may come out as 1.8 to 2.2 s. MP3 stores whole
            // frames with padding, which rules out an exact match.
            EXPECT_NEAR(info->seconds(), desc.seconds, desc.seconds * 0.1)
                << desc.path.toStdString();
        }
        // libsndfile packs the container and the sample encoding into one number. The mask keeps
        // the container, so SF_FORMAT_WAV | SF_FORMAT_PCM_16 becomes SF_FORMAT_WAV and the sample
        // width does not matter.
        const int major = info->format & SF_FORMAT_TYPEMASK;
        EXPECT_EQ(major, desc.path.endsWith(".mp3") ? SF_FORMAT_MPEG : SF_FORMAT_WAV)
            << desc.path.toStdString();
    }
}

// Full scale is 1.0, so a peak that reaches it points to clipped samples, and one of 0.1 or less
// counts as too quiet. The absolute value is taken because the largest swing may be negative.
TEST_F(SampleCourse, ToneIsAudibleAndNotClipped) {
    QString error;
    const auto audio = readAudio(out_->path() + "/sound/test/tone.wav", &error);
    ASSERT_TRUE(audio) << error.toStdString();
    float peak = 0;
    for (float s : audio->samples)
        peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LT(peak, 1.0f);
}

// The check runs both ways, with different strictness: each expected path must be reported, and
// each reported path must exist on disk. A reported file that is not in the expected list is
// allowed.
TEST_F(SampleCourse, ReportsEveryFileItWrote) {
    QSet<QString> reported;
    for (const BuiltFile& file : *built_)
        reported.insert(file.path);
    QStringList expected{"help.chm", "data/usr"};  // the register is new in a fresh folder
    for (const PictureDesc& desc : *pictures_)
        expected.append(desc.path);
    for (const SoundDesc& desc : *sounds_)
        expected.append(desc.path);
    // Asks TextFiles for its plan of the same source folder, so copied files need no list of their
    // own here and new ones are covered as soon as they are added.
    for (const PlannedFile& file : TextFiles::plan(contentDir()))
        expected.append(file.path);
    for (const QString& path : expected)
        EXPECT_TRUE(reported.contains(path)) << path.toStdString();
    for (const BuiltFile& file : *built_) {
        EXPECT_TRUE(QFileInfo::exists(out_->path() + "/" + file.path)) << file.path.toStdString();
    }
}

// ---- one source of its own per test -------------------------------------

class OwnSource : public ::testing::Test {
  protected:
    // Writes just the lists that have text, so a test can build from a folder where the other list
    // does not exist at all. A source error leaves as an exception and fails the calling test.
    // Speech is off unless a test asks for it.
    QList<BuiltFile> build(const QString& pictures, const QString& sounds = {},
                           bool speech = false) {
        if (!pictures.isEmpty()) source_.write("pictures.txt", pictures.toUtf8());
        if (!sounds.isEmpty()) source_.write("sounds.txt", sounds.toUtf8());
        ContentBuilder builder(BuildOptions{source_.path(), out_.path(), speech});
        return builder.build();
    }
    QImage picture(const QString& path) const { return QImage(out_.path() + "/" + path); }

    // Source and output are separate folders, new for each test, so no file of one can be mistaken
    // for a product of the other.
    TempFolder source_;
    TempFolder out_;
};

TEST_F(OwnSource, EveryButtonLookIsDistinct) {
    QString list;
    const QStringList looks{"normal", "down", "disabled", "hover", "chosen"};
    for (const QString& look : looks) {
        // One arg() call replaces both places marked %1, so "down" gives the file b_down.bmp
        // together with the line "look down".
        list += QString(
                    "picture b_%1.bmp\n  size 85x33\n  kind button\n  look %1\n"
                    "  colour #3b9ad9\n  caption Зай\n  backdrop #f4ecd8\n\n")
                    .arg(look);
    }
    build(list);
    // The inner loop starts behind the outer index, so five looks give ten pairs, with no look
    // compared to itself and no pair seen twice.
    for (int i = 0; i < looks.size(); ++i) {
        for (int j = i + 1; j < looks.size(); ++j) {
            EXPECT_GT(differingShare(picture("b_" + looks[i] + ".bmp"),
                                     picture("b_" + looks[j] + ".bmp")),
                      0.03)
                << looks[i].toStdString() << " vs " << looks[j].toStdString();
        }
    }
    // Being distinct is not enough for the disabled look: it must also lose more than half of the
    // normal button's colour.
    EXPECT_LT(saturation(picture("b_disabled.bmp")), saturation(picture("b_normal.bmp")) / 2);
}

// Pixel (0, 19) is the bottom left corner of the 40x20 button, where the red backdrop must show
// and not the button's blue. Colour and accent of the backdrop are both red, so neither a blend of
// the two nor the offset 10,10 can alter the expected result.
TEST_F(OwnSource, BackdropPictureShowsAroundTheButton) {
    build(
        "picture back.bmp\n  size 200x100\n  kind background\n  colour #ff0000\n  accent "
        "#ff0000\n\n"
        "picture b.bmp\n  size 40x20\n  kind button\n  colour #0000ff\n  backdrop back.bmp "
        "10,10\n");
    const QColor corner(picture("b.bmp").pixel(0, 19));
    EXPECT_GT(corner.red(), 200);
    EXPECT_LT(corner.blue(), 80);
}

// build() leaves speech off by default, so this is the path a machine without a voice takes. A WAV
// file has no frame padding, hence the narrow bound of 0.05 s.
TEST_F(OwnSource, SpeechWithoutEngineIsATuneOfTheDeclaredLength) {
    build({}, "sound s.wav\n  kind speech\n  text Сайн байна\n  duration 2.5\n");
    QString error;
    const auto info = probeAudio(out_.path() + "/s.wav", &error);
    ASSERT_TRUE(info) << error.toStdString();
    EXPECT_NEAR(info->seconds(), 2.5, 0.05);
}

// Four colours fit a GIF palette without loss, so the pixels must return exactly. The index (x / 3
// + y * y) % 4 gives short runs that shift between rows: at x = 7, y = 3 it is (2 + 9) % 4 = 3,
// the near-black colour. Both sides of the picture are odd, so a mistake at a row end shows.
TEST(GifWriter, AFewColoursComeBackExactly) {
    QImage image(37, 23, QImage::Format_RGB32);
    const QList<QRgb> colours{qRgb(255, 0, 0), qRgb(0, 128, 255), qRgb(250, 250, 240),
                              qRgb(10, 10, 10)};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colours[(x / 3 + y * y) % colours.size()]);
    }
    QImage read;
    ASSERT_TRUE(read.loadFromData(encodeGif(image), "GIF"));
    ASSERT_EQ(read.size(), image.size());
    // The decoder may hand back palette indexes; after the conversion both images give opaque
    // 32-bit values that can be compared directly.
    const QImage flat = read.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(flat.pixel(x, y), image.pixel(x, y)) << x << "," << y;
    }
}

// A large picture of many colours fills the code table several times over,
// so the encoder must widen its codes and start the table afresh correctly.
TEST(GifWriter, ALargeManyColouredPictureDecodesCloseToTheOriginal) {
    // The formulas give far more colours than the 256 a GIF palette holds, so a loss is expected
    // and the pixels cannot be compared one by one as in the test before.
    QImage image(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5) % 256, (x * y) % 256));
    }
    QImage read;
    ASSERT_TRUE(read.loadFromData(encodeGif(image), "GIF"));
    ASSERT_EQ(read.size(), image.size());
    // dithering moves single pixels; the mean of every 16 x 16 block stays
    const QImage flat = read.convertToFormat(QImage::Format_RGB32);
    // 320 and 240 are both multiples of 16, so the blocks cover the picture exactly: 20 x 15 = 300
    // blocks of 256 pixels. A wrongly decoded stretch would shift the mean of its blocks by more
    // than the 12 grey levels allowed.
    for (int by = 0; by < image.height(); by += 16) {
        for (int bx = 0; bx < image.width(); bx += 16) {
            const QRect block(bx, by, 16, 16);
            EXPECT_NEAR(meanLuma(flat, block), meanLuma(image, block), 12) << bx << "," << by;
        }
    }
}

// One entry yields two files here: the "also grey" line asks for a second look at a path of its
// own. The grey picture is held to 0.03 and not to exactly 0, which leaves room for small colour
// errors of a palette.
TEST_F(OwnSource, PortraitsAreGifsAndTheGreyLookHasNoColour) {
    build(
        "picture men/A.gif\n  size 40x40\n  kind portrait\n  colour #4f7fb8\n"
        "  icon 👦\n  also grey men/bw_A.gif\n\n"
        "picture men/A1.gif\n  size 240x240\n  kind portrait\n  colour #4f7fb8\n"
        "  icon 👦\n  caption Даша\n");
    const QImage colour = picture("men/A.gif");
    const QImage grey = picture("men/bw_A.gif");
    ASSERT_EQ(colour.size(), QSize(40, 40));
    ASSERT_EQ(grey.size(), QSize(40, 40));
    EXPECT_EQ(QImageReader::imageFormat(out_.path() + "/men/A.gif"), "gif");
    EXPECT_GT(saturation(colour), 0.2);
    EXPECT_LT(saturation(grey), 0.03);
    EXPECT_EQ(picture("men/A1.gif").size(), QSize(240, 240));
}

// After "also" comes the look, then a path that may itself hold blanks. The reader has to split at
// the first blank and keep the rest whole, as in "disabled Episode I/home_not active.bmp";
// splitting at the last one would cut the file name.
TEST_F(OwnSource, LooksMayBeWrittenToPathsWithBlanks) {
    build(
        "picture Episode I/home_active.bmp\n  size 35x27\n  kind button\n  icon 🏠\n"
        "  also down Episode I/home_clik.bmp\n  also disabled Episode I/home_not active.bmp\n");
    EXPECT_EQ(picture("Episode I/home_clik.bmp").size(), QSize(35, 27));
    EXPECT_EQ(picture("Episode I/home_not active.bmp").size(), QSize(35, 27));
}

TEST_F(OwnSource, TimedSpeechPartsStartAtTheirTimes) {
    build({},
          "sound s.wav\n  kind speech\n  duration 4\n  part 0 Сайн\n"
          "  part 3 байна\n");
    QString error;
    const auto audio = readAudio(out_.path() + "/s.wav", &error);
    ASSERT_TRUE(audio) << error.toStdString();
    EXPECT_NEAR(audio->seconds(), 4, 0.05);
    // Mean absolute sample between two times in seconds; at 8000 samples per second, 3 to 3.7
    // covers samples 24000 to 29599. Indexing by time and rate alone assumes one channel. In the
    // comparison below, the extra 1e-4 keeps a nearly silent second part from passing when the
    // stretch before it is exactly zero.
    const auto loudness = [&](double from, double to) {
        double sum = 0;
        const auto a = static_cast<size_t>(from * audio->rate);
        const auto b = static_cast<size_t>(to * audio->rate);
        for (size_t i = a; i < b; ++i)
            sum += std::abs(audio->samples[i]);
        return sum / static_cast<double>(b - a);
    };
    // the second part is silent until its time, then sounds
    EXPECT_GT(loudness(3, 3.7), 10 * loudness(2.8, 2.99) + 1e-4);
    // Guards the start too: without this, a file whose first part was lost could still meet the
    // comparison above.
    EXPECT_GT(loudness(0, 1), 1e-3);
}

// The bound of 0.15 s is wider than the 0.05 s used for WAV because of the padding in MP3 files.
// No error text is asked for, so a failed probe shows up as an empty result.
TEST_F(OwnSource, ChimeFillsItsDuration) {
    build({}, "sound c.mp3\n  kind chime\n  notes C5 E5 G5 C6\n  duration 1.5\n");
    const auto info = probeAudio(out_.path() + "/c.mp3", nullptr);
    ASSERT_TRUE(info);
    EXPECT_NEAR(info->seconds(), 1.5, 0.15);
}

// A faulty source list and the complaint it must cause.
struct BadLine {
    // Becomes the end of the test's name, so it may hold letters, digits and underscores and must
    // be unique in the table.
    const char* name;
    const char* list;  // "pictures.txt" or "sounds.txt"
    const char* text;
    // Counted from 1, with blank and comment lines included. When a field is missing there is no
    // line to point at, so the first line of the entry is expected.
    int line;
    // A piece of the message, not the whole, so the wording around it may change.
    const char* says;
};

class BadSource : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadSource, NamesTheLineAndWritesNothing) {
    const BadLine& bad = GetParam();
    TempFolder source;
    TempFolder out;
    source.write(bad.list, QByteArray(bad.text));
    ContentBuilder builder(BuildOptions{source.path(), out.path(), false});
    try {
        builder.build();
        // FAIL() returns from the test at once, so the folder check at the end runs just when an
        // error came. An exception other than SourceError is not caught here and fails the test
        // through the framework.
        FAIL() << "no error for " << bad.name;
    } catch (const SourceError& e) {
        EXPECT_EQ(e.line(), bad.line) << e.what();
        EXPECT_EQ(e.file(), QString(bad.list));
        // The text itself must carry the place in the form "pictures.txt:3", since a person
        // running the builder sees the message and not the fields of the exception.
        EXPECT_NE(
            std::string(e.what()).find(std::string(bad.list) + ":" + std::to_string(bad.line)),
            std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find(bad.says), std::string::npos) << e.what();
    }
    // Folders count as well as files, so the builder may not even create a subfolder before it has
    // found the fault.
    EXPECT_TRUE(QDir(out.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

// A valid picture list with one entry, for tests whose subject lies elsewhere.
const char* const kGood = "picture a.bmp\n  size 10x10\n  kind background\n\n";

INSTANTIATE_TEST_SUITE_P(
    Lines, BadSource,
    ::testing::Values(
        BadLine{"UnknownKind", "pictures.txt", "picture a.bmp\n  size 10x10\n  kind blob\n", 3,
                "blob"},
        BadLine{"BadSize", "pictures.txt", "# c\npicture a.bmp\n  size ten\n  kind glyph\n", 3,
                "size"},
        BadLine{"ZeroSize", "pictures.txt", "picture a.bmp\n  size 0x5\n  kind glyph\n", 2, "size"},
        BadLine{"FieldBeforeEntry", "pictures.txt", "  size 10x10\n", 1, "before any entry"},
        BadLine{"UnknownKey", "pictures.txt",
                "picture a.bmp\n  size 1x1\n  kind glyph\n  colr red\n", 4, "colr"},
        BadLine{"MissingSize", "pictures.txt", "\n\npicture a.bmp\n  kind glyph\n", 3, "size"},
        BadLine{"UnknownFormat", "pictures.txt", "picture a.tif\n  size 1x1\n  kind glyph\n", 1,
                "must end in"},
        BadLine{"PartBeforeTheOneBefore", "sounds.txt",
                "sound a.wav\n  kind speech\n  part 2 Сайн\n  part 1 байна\n", 4, "after"},
        BadLine{"PartAfterTheEnd", "sounds.txt",
                "sound a.wav\n  kind speech\n  duration 2\n  part 3 Сайн\n", 4, "duration"},
        BadLine{"PartOfATone", "sounds.txt",
                "sound a.wav\n  kind tone\n  duration 2\n  part 0 Сайн\n", 4, "only speech"},
        BadLine{"LeavesFolder", "pictures.txt", "picture ../a.bmp\n  size 1x1\n  kind glyph\n", 1,
                "inside"},
        BadLine{"AbsolutePath", "pictures.txt", "picture /tmp/a.bmp\n  size 1x1\n  kind glyph\n", 1,
                "relative"},
        BadLine{"KeyTwice", "pictures.txt", "picture a.bmp\n  size 1x1\n  size 2x2\n  kind glyph\n",
                3, "twice"},
        BadLine{"BadColour", "pictures.txt",
                "picture a.bmp\n  size 1x1\n  kind glyph\n  colour #zz\n", 4, "colour"},
        BadLine{"UnknownShape", "pictures.txt",
                "picture a.bmp\n  size 1x1\n  kind glyph\n  icon shape:moon\n", 4, "moon"},
        BadLine{"BadLook", "pictures.txt",
                "picture a.bmp\n  size 1x1\n  kind button\n  look pushed\n", 4, "pushed"},
        BadLine{"BadDecor", "pictures.txt",
                "picture a.bmp\n  size 9x9\n  kind scene\n  decor 🐎 here\n", 4, "decor"},
        BadLine{"BackdropNotEarlier", "pictures.txt",
                "picture a.bmp\n  size 9x9\n  kind button\n  backdrop b.bmp 0,0\n\n"
                "picture b.bmp\n  size 9x9\n  kind background\n",
                1, "before"},
        BadLine{
            "SamePathTwice", "pictures.txt",
            "picture a.bmp\n  size 9x9\n  kind glyph\n\npicture A.BMP\n  size 9x9\n  kind glyph\n",
            5, "already"},
        BadLine{"SoundInPictureList", "pictures.txt", "sound a.wav\n  kind tone\n", 1, "sound"},
        BadLine{"NoDuration", "sounds.txt", "sound a.wav\n  kind tone\n", 1, "duration"},
        BadLine{"BadNote", "sounds.txt", "sound a.wav\n  kind tone\n  duration 1\n  notes C4 X9\n",
                4, "X9"},
        BadLine{"WrongSoundType", "sounds.txt", "sound a.ogg\n  kind tone\n  duration 1\n", 1,
                ".mp3"},
        BadLine{"SpeechWithoutText", "sounds.txt", "sound a.wav\n  kind speech\n", 1, "text"},
        BadLine{"VolumeTooLoud", "sounds.txt",
                "sound a.wav\n  kind tone\n  duration 1\n  volume 3\n", 4, "volume"},
        BadLine{"VoiceLikeOption", "sounds.txt",
                "sound a.wav\n  kind speech\n  text да\n  voice --help\n", 4, "voice"}),
    [](const ::testing::TestParamInfo<BadLine>& param) { return std::string(param.param.name); });

// The picture list is valid and comes first, so a builder that drew each list right after reading
// it would leave a.bmp behind before it met "kind drum". Both lists have to be read through before
// the first write.
TEST(BadSourceOrder, AFaultInTheSecondListStopsTheFirstFromBeingWritten) {
    TempFolder source;
    TempFolder out;
    source.write("pictures.txt", kGood);
    source.write("sounds.txt", "sound a.wav\n  kind drum\n");
    ContentBuilder builder(BuildOptions{source.path(), out.path(), false});
    EXPECT_THROW(builder.build(), SourceError);
    EXPECT_FALSE(QFileInfo::exists(out.path() + "/a.bmp"));
}

struct NoteCase {
    const char* note;
    // 0 stands for a text that must be refused.
    double hz;
};

class Notes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(Notes, GiveTheirFrequency) {
    EXPECT_NEAR(noteFrequency(GetParam().note), GetParam().hz, 0.01) << GetParam().note;
}

// Notes follow equal temperament from A4 = 440: a semitone multiplies by 2^(1/12), so C5, three
// semitones up, is 440 x 2^(3/12) = 523.25. A#4 and Bb4 are two names of one pitch. A bare number
// is taken as hertz, as with 330, but 5 must be refused, and so must C9 although it is written
// like a note.
INSTANTIATE_TEST_SUITE_P(Table, Notes,
                         ::testing::Values(NoteCase{"A4", 440.0}, NoteCase{"C5", 523.25},
                                           NoteCase{"A#4", 466.16}, NoteCase{"Bb4", 466.16},
                                           NoteCase{"C4", 261.63}, NoteCase{"330", 330.0},
                                           NoteCase{"H2", 0}, NoteCase{"5", 0}, NoteCase{"C9", 0}));

// At 1000 samples per second, 500 samples last 0.5 s and 1.0 s needs 1000: sample 499 is the last
// old one and 500 the first of the silence. Cutting 3000 samples to 2.0 s leaves 2000; sample 1000
// must be untouched, and the last must be close to 0, because a sound that stops at full level
// clicks.
TEST(FitLength, PadsWithSilenceAndCutsWithAFade) {
    Audio audio{1000, std::vector<float>(500, 0.5f)};
    fitLength(audio, 1.0);
    ASSERT_EQ(audio.samples.size(), 1000u);
    EXPECT_EQ(audio.samples[499], 0.5f);
    EXPECT_EQ(audio.samples[500], 0.0f);
    Audio longer{1000, std::vector<float>(3000, 0.5f)};
    fitLength(longer, 2.0);
    ASSERT_EQ(longer.samples.size(), 2000u);
    EXPECT_EQ(longer.samples[1000], 0.5f);
    EXPECT_LT(std::abs(longer.samples.back()), 0.05f);
}

// Depends on a colour emoji font being installed: a plain fallback glyph has next to no saturation
// and fails here. The height must be the 40 asked for, while the width is left open because it
// follows from the glyph.
TEST(Emoji, TheColourEmojiFontDrawsInColour) {
    const QImage thumb = draw::emoji(QStringLiteral("👍"), 40);
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(thumb.height(), 40);
    EXPECT_GT(saturation(thumb.convertToFormat(QImage::Format_RGB32)), 0.2);
}

// ---- the entry screens of the sample course ------------------------------

struct Needed {
    QString path;
    QSize size;
};

// Every picture the intro, sign-in, chooser and information screens load.
QList<Needed> entryScreenPictures() {
    // Builds the names from their numbering, which gives 141 pictures. The numbers stand for
    // different things from one group to the next, so the order of the arg() calls matters.
    QList<Needed> needed;
    for (int n = 1; n <= 4; ++n) {
        needed.append({QString("images/first/item0_%1.bmp").arg(n), {400, 300}});
        needed.append({QString("images/first/item1_%1.bmp").arg(n), {400, 300}});
    }
    for (const char* name : {"toli0", "toli1", "help0", "help1"})
        needed.append({QString("images/first/%1.bmp").arg(name), {27, 29}});
    needed.append({"images/first/exit0.bmp", {31, 33}});
    needed.append({"images/account/fon.bmp", {800, 600}});
    needed.append({"images/account/start1.bmp", {291, 157}});
    needed.append({"images/account/start2.bmp", {291, 208}});
    for (const char* name : {"btn0", "btn1"})
        needed.append({QString("images/account/%1.bmp").arg(name), {55, 30}});
    for (const char* name : {"rbtn0", "rbtn1"})
        needed.append({QString("images/account/%1.bmp").arg(name), {27, 28}});
    needed.append({"images/1part/start.bmp", {800, 600}});
    for (int part = 1; part <= 3; ++part)
        needed.append({QString("images/1part/background/%1.bmp").arg(part), {800, 600}});
    const QList<std::pair<int, QSize>> buttons{{1, {246, 49}}, {2, {246, 49}}, {3, {246, 49}},
                                               {4, {246, 49}}, {5, {40, 35}},  {6, {40, 35}},
                                               {7, {40, 35}},  {8, {35, 35}},  {9, {32, 35}}};
    // The first number is the button and the second its look, counted from 1: button 5 in look 2
    // is 5_2.bmp at 40x35.
    for (const auto& [n, size] : buttons) {
        for (int look = 1; look <= 2; ++look)
            needed.append({QString("images/1part/buttons/%1_%2.bmp").arg(n).arg(look), size});
    }
    // Items in each of the three sets. Sets are counted from 1 and the array from 0, so set 3
    // reads items[2], which is 10.
    const int items[] = {6, 6, 10};
    const QList<std::pair<QString, QSize>> small{{"exit", {32, 38}},
                                                 {"print", {41, 40}},
                                                 {"help", {26, 26}},
                                                 {"toli", {34, 29}},
                                                 {"home", {37, 30}}};
    for (int set = 1; set <= 3; ++set) {
        needed.append({QString("images/info/start1_%1.bmp").arg(set), {800, 600}});
        // Here the look comes first and is counted from 0: btn2_3_10.bmp is look 2 of item 10 in
        // set 3.
        for (int item = 1; item <= items[set - 1]; ++item) {
            for (int look = 0; look <= 2; ++look) {
                needed.append({QString("images/info/btn%1_%2_%3.bmp").arg(look).arg(set).arg(item),
                               {184, 41}});
            }
        }
        // These small buttons have two looks instead of three, and the look again stands before
        // the set: home1_2.bmp is look 1 in set 2.
        for (const auto& [name, size] : small) {
            for (int look = 0; look <= 1; ++look)
                needed.append(
                    {QString("images/info/%1%2_%3.bmp").arg(name).arg(look).arg(set), size});
        }
    }
    return needed;
}

TEST_F(SampleCourse, EveryEntryScreenPictureExistsAtItsSize) {
    for (const Needed& need : entryScreenPictures()) {
        QImageReader reader(out_->path() + "/" + need.path);
        reader.setDecideFormatFromContent(true);
        // A missing file gives an empty format and a size of 0x0. Both checks are EXPECT, so the
        // loop goes on and one run names all the pictures that are wrong.
        EXPECT_EQ(QString::fromLatin1(reader.format()), "bmp") << need.path.toStdString();
        EXPECT_EQ(reader.read().size(), need.size) << need.path.toStdString();
    }
}

TEST_F(SampleCourse, TheLooksOfOneButtonDiffer) {
    // A sample of the buttons, not the full set. Where a button has three looks, as btn*_3_10
    // does, its three pairs are all listed, since two differences do not prove the third. The
    // sizes of these pictures are checked in the test before, which differingShare() relies on.
    const QList<std::pair<QString, QString>> pairs{
        {"images/first/item0_1.bmp", "images/first/item1_1.bmp"},
        {"images/first/item0_4.bmp", "images/first/item1_4.bmp"},
        {"images/first/toli0.bmp", "images/first/toli1.bmp"},
        {"images/account/btn0.bmp", "images/account/btn1.bmp"},
        {"images/account/rbtn0.bmp", "images/account/rbtn1.bmp"},
        {"images/1part/buttons/1_2.bmp", "images/1part/buttons/1_1.bmp"},
        {"images/1part/buttons/8_2.bmp", "images/1part/buttons/8_1.bmp"},
        {"images/info/btn0_3_10.bmp", "images/info/btn1_3_10.bmp"},
        {"images/info/btn0_3_10.bmp", "images/info/btn2_3_10.bmp"},
        {"images/info/btn1_3_10.bmp", "images/info/btn2_3_10.bmp"},
        {"images/info/home0_2.bmp", "images/info/home1_2.bmp"}};
    for (const auto& [a, b] : pairs) {
        EXPECT_GT(differingShare(picture(a), picture(b)), 0.05)
            << a.toStdString() << " vs " << b.toStdString();
    }
}

TEST_F(SampleCourse, IntroAreasAgreeWithTheStartPictureAndCarryTheirNames) {
    const QImage start = picture("images/first/start.bmp");
    // Top left corners of the four areas in the 800x600 start picture. The second column begins at
    // 401 and the second row at 301, so area 4 reaches column 800 and row 600, one past the edge.
    // copy() fills those 699 of 120000 pixels with zeros; at under 0.6 % they cannot meet the
    // lower bound by themselves.
    const QList<QPoint> corners{{0, 0}, {0, 301}, {401, 0}, {401, 301}};
    for (int n = 1; n <= 4; ++n) {
        const QImage area = picture(QString("images/first/item0_%1.bmp").arg(n));
        const QImage under = start.copy(QRect(corners[n - 1], QSize(400, 300)));
        // the quarter of the start picture, with a sign on it
        const double changed = differingShare(area, under);
        // The lower bound shows that a sign has been drawn, the upper one that most of the area is
        // still the start picture; a drawing of its own would change far more than 35 %.
        EXPECT_GT(changed, 0.01) << n;
        EXPECT_LT(changed, 0.35) << n;
    }
}

TEST_F(SampleCourse, SignInPanelHasItsCloseMarkInTheCornerThatCloses) {
    for (const char* panel : {"images/account/start1.bmp", "images/account/start2.bmp"}) {
        const QImage image = picture(panel);
        // Counts clearly red pixels in the top 19 rows from column 268 to the right edge. In a
        // panel 291 wide that is 23 x 19 = 437 pixels, of which more than 20 must be red. The
        // limits on green and blue keep white and orange from counting.
        int red = 0;
        for (int y = 0; y < 19; ++y) {
            for (int x = 268; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                if (c.red() > 170 && c.green() < 110 && c.blue() < 110) ++red;
            }
        }
        EXPECT_GT(red, 20) << panel;
    }
}

TEST_F(SampleCourse, SampleRegisterIsEmptyWithTheCourseFields) {
    // A random name keeps this connection apart from others in the process. The inner block is
    // needed because db and count must be gone before removeDatabase(), which otherwise finds the
    // connection still in use.
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(out_->path() + "/data/usr");
        ASSERT_TRUE(db.open());
        QStringList fields;
        // A table that does not exist gives an empty record, so the comparison of names also
        // proves that usr1 is there. The order of the columns is part of what is compared.
        const QSqlRecord record = db.record("usr1");
        for (int i = 0; i < record.count(); ++i)
            fields.append(record.fieldName(i));
        EXPECT_EQ(fields, QStringList({"login", "password", "e1", "e2", "e3", "e4", "c1", "c2",
                                       "c3", "c4", "d1", "d2", "d3", "d4"}));
        // This constructor runs the statement at once, so next() is all that is left to do.
        QSqlQuery count("SELECT COUNT(*) FROM usr1", db);
        ASSERT_TRUE(count.next());
        EXPECT_EQ(count.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase(connection);
}

TEST_F(SampleCourse, HelpFileHoldsThePagesTheScreensOpen) {
    const QString chm = out_->path() + "/help.chm";
    // Objects inside the help file are named by a path with a leading slash, unlike the relative
    // paths used for files on disk.
    for (const char* page : {"/index.html", "/guide/ps.html", "/guide/poz1.html",
                             "/guide/poz2.html", "/guide/poz3.html"}) {
        QByteArray html;
        ASSERT_TRUE(HelpBook::readObject(chm, page, &html)) << page;
        EXPECT_TRUE(html.contains("<html")) << page;
        EXPECT_EQ(TextFiles::declaredCharset(html), "utf-8") << page;
    }
}

TEST_F(SampleCourse, EveryInformationItemHasItsPage) {
    // The same numbers as for the buttons in entryScreenPictures(): 22 items in three sets, each
    // with a page behind it. A change in one place has to be made in the other.
    const int items[] = {6, 6, 10};
    for (int set = 1; set <= 3; ++set) {
        for (int item = 1; item <= items[set - 1]; ++item) {
            const QString page =
                QString("%1/data/inf/%2/%3/index.html").arg(out_->path()).arg(set).arg(item);
            QFile file(page);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
            const QByteArray html = file.readAll();
            EXPECT_EQ(TextFiles::declaredCharset(html), "utf-8") << page.toStdString();
            EXPECT_TRUE(html.contains("<h1")) << page.toStdString();
        }
    }
}

// ---- copied files ----------------------------------------------------------

struct CopyCase {
    const char* name;
    const char* path;  // below area/files/
    // Bytes as they lie in the source folder; text here is UTF-8.
    QByteArray source;
    // The exact bytes the copy must have, line ends included.
    QByteArray written;
};

class CopiedFiles : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopiedFiles, AreWrittenInTheirEncoding) {
    const CopyCase& c = GetParam();
    TempFolder source;
    TempFolder out;
    source.write(QString("area/files/") + c.path, c.source);
    // The rule file lies in lists/. The table checks that it also reaches lists/deep/, and that
    // lists/other.txt, which its pattern does not match, keeps the default encoding.
    source.write("area/files/lists/encoding.list", "# UTF-8 notes\n*.utf8.txt  utf-8\n");
    // No picture or sound list is written, so a source with nothing but copied files has to build
    // too.
    ContentBuilder builder(BuildOptions{source.path(), out.path(), false});
    builder.build();
    QFile file(out.path() + "/" + c.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.path;
    // Compared as hex, so a failure prints the differing bytes and not text that cannot be shown
    // in the terminal's encoding.
    EXPECT_EQ(file.readAll().toHex(' ').toStdString(), c.written.toHex(' ').toStdString());
    // The rule file steers the copying and is not content, so it must not turn up in the output.
    EXPECT_FALSE(QFileInfo::exists(out.path() + "/lists/encoding.list"));
}

// Text is written in code page 1251 with the Buryat letters added, so ү shrinks from two bytes in
// UTF-8 to the single byte BF. A page that declares utf-8 keeps its bytes, as do the style sheet
// and the binary file. That last case gives its length as 4, because its first byte is zero and
// would otherwise end the string.
INSTANTIATE_TEST_SUITE_P(
    Table, CopiedFiles,
    ::testing::Values(
        // the Buryat letters take the bytes of ї ћ є Ї Ћ Є
        CopyCase{"TreeList", "data/uran/1.sav", QByteArray("ү һ ө\nҮ Һ Ө\r\n"),
                 QByteArray("\xBF \x9E \xBA\n\xAF \x8E \xAA\r\n")},
        CopyCase{"PlainText", "data/a.txt", QByteArray("Сайн"), QByteArray("\xD1\xE0\xE9\xED")},
        CopyCase{"PageWithoutCharset", "data/p.htm", QByteArray("<p>һүн</p>"),
                 QByteArray("<p>\x9E\xBF\xED</p>")},
        CopyCase{"PageDeclaringCp1251", "data/q.html",
                 QByteArray("<meta charset=\"windows-1251\"><p>ө</p>"),
                 QByteArray("<meta charset=\"windows-1251\"><p>\xBA</p>")},
        CopyCase{"Utf8Page", "data/inf/1/1/index.html",
                 QByteArray("<meta charset=\"utf-8\"><p>һүн</p>"),
                 QByteArray("<meta charset=\"utf-8\"><p>һүн</p>")},
        CopyCase{"Utf8PageByHttpEquiv", "data/r.htm",
                 QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                            "charset=UTF-8\">ү"),
                 QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                            "charset=UTF-8\">ү")},
        CopyCase{"StyleSheet", "data/s.css", QByteArray("p { color: red } /* ү */"),
                 QByteArray("p { color: red } /* ү */")},
        CopyCase{"BinaryFileByteForByte", "data/x.bin", QByteArray("\x00\xFF\x80\xC3", 4),
                 QByteArray("\x00\xFF\x80\xC3", 4)},
        CopyCase{"ListOverridesTheDefault", "lists/deep/notes.utf8.txt", QByteArray("ү"),
                 QByteArray("ү")},
        CopyCase{"ListLeavesOtherNames", "lists/other.txt", QByteArray("ү"), QByteArray("\xBF")}),
    [](const ::testing::TestParamInfo<CopyCase>& param) { return std::string(param.param.name); });

// A copied file that must stop the build. The content is a QByteArray because one row holds bytes
// that are not valid UTF-8.
struct BadFile {
    const char* name;
    const char* path;
    QByteArray source;
    // Counted from 1 within the copied file itself; a fault of the file as a whole gives 1.
    int line;
    const char* says;
};

class BadCopiedFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadCopiedFile, NamesFileAndLineAndWritesNothing) {
    const BadFile& bad = GetParam();
    TempFolder source;
    TempFolder out;
    // The good list and the good file stand beside the bad one on purpose: had either been written
    // before the fault was found, the output folder would not be empty at the end.
    source.write("pictures.txt", kGood);
    source.write("area/files/data/good.txt", "ok");
    // Makes .htm files in data/cp/ come out as cp1251, which contradicts a page there that
    // declares utf-8. The other rows stay out of that folder.
    source.write("area/files/data/cp/encoding.list", "*.htm cp1251\n");
    source.write(QString("area/files/") + bad.path, bad.source);
    ContentBuilder builder(BuildOptions{source.path(), out.path(), false});
    try {
        builder.build();
        FAIL() << "no error for " << bad.name;
    } catch (const SourceError& e) {
        // The path is given from the source folder, with area/files/ in front, so it names the
        // file to edit and not the one that would have been written.
        EXPECT_EQ(e.file(), QString("area/files/") + bad.path) << e.what();
        EXPECT_EQ(e.line(), bad.line) << e.what();
        EXPECT_NE(std::string(e.what()).find(bad.says), std::string::npos) << e.what();
    }
    EXPECT_TRUE(QDir(out.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadCopiedFile,
    ::testing::Values(
        BadFile{"EmojiInAList", "data/tree.sav", QByteArray("Нэгэ\nХоёр 😀\n"), 2, "1251"},
        BadFile{"UkrainianLetterInAPage", "data/p.htm", QByteArray("<p>\n\n<b>її</b>"), 3, "1251"},
        BadFile{"NotUtf8", "data/n.txt", QByteArray("ok\n\xFF\xFE"), 2, "UTF-8"},
        BadFile{"BadListLine", "data/encoding.list", QByteArray("# notes\n*.htm bytez"), 2, "GLOB"},
        BadFile{"PageDeclaringUtf8WrittenAsCp1251", "data/cp/p.htm",
                QByteArray("<meta charset=\"utf-8\">"), 1, "declares"},
        BadFile{"OverwritesTheRegister", "data/usr", QByteArray("x"), 1, "register"}),
    [](const ::testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

// ---- the user register -------------------------------------------------------

int countUsers(const QString& store, const QString& login) {
    const QString connection = QUuid::createUuid().toString();
    // Stays -1 when the store cannot be opened or asked, which keeps that apart from 0, a working
    // register without this login.
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(store);
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare("SELECT COUNT(*) FROM usr1 WHERE login = ?");
            query.addBindValue(login);
            if (query.exec() && query.next()) count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return count;
}

// Fills three of the fourteen columns, so a true result also shows that the others may be left
// out. False covers both a store that does not open and a refused insert.
bool addUser(const QString& store, const QString& login, const QString& e1) {
    const QString connection = QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(store);
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare("INSERT INTO usr1 (login, password, e1) VALUES (?, ?, ?)");
            query.addBindValue(login);
            query.addBindValue("секрет");
            query.addBindValue(e1);
            ok = query.exec();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

TEST(UserRegisterBuild, IsCreatedOnceAndKeepsThePupilsOnARebuild) {
    TempFolder source;
    TempFolder out;
    source.write("pictures.txt", kGood);
    const QString store = out.path() + "/data/usr";
    // The two builds use separate builders on the same folders, as two runs of the program would,
    // so nothing held in memory can carry the knowledge that the register exists.
    const auto first = ContentBuilder(BuildOptions{source.path(), out.path(), false}).build();
    const auto reported = [](const QList<BuiltFile>& built) {
        return std::any_of(built.begin(), built.end(),
                           [](const BuiltFile& f) { return f.path == "data/usr"; });
    };
    EXPECT_TRUE(reported(first));
    // Asserted, because the rest means nothing without a register: 0 says that the table answers
    // and does not know this login yet, while -1 would say there is no usable store.
    ASSERT_EQ(countUsers(store, "Дулмаа"), 0);
    ASSERT_TRUE(addUser(store, "Дулмаа", "t5^/1;4^"));
    const auto second = ContentBuilder(BuildOptions{source.path(), out.path(), false}).build();
    // A register that was kept must not be reported as built. The pupil added between the two
    // builds is the proof that it was not replaced by an empty one.
    EXPECT_FALSE(reported(second));
    EXPECT_EQ(countUsers(store, "Дулмаа"), 1);
    // Called directly, ensure() must answer false when it finds a register and has created
    // nothing.
    EXPECT_FALSE(UserRegister::ensure(out.path()));
    EXPECT_EQ(countUsers(store, "Дулмаа"), 1);
}

// Existence decides, not content: a file at that path which SQLite could not read is still left
// alone, byte for byte, and ensure() answers false just as it does for a real register.
TEST(UserRegisterBuild, AnExistingFileIsNeverReplacedEvenWhenItIsNoStore) {
    TempFolder out;
    const QString store = out.write("data/usr", "not a database, but someone's file");
    EXPECT_FALSE(UserRegister::ensure(out.path()));
    QFile file(store);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a database, but someone's file"));
}

// ---- help ----------------------------------------------------------------------

const char* const kProject =
    "[OPTIONS]\\nCompiled file=help.chm\\nDefault topic=index.html\\nLanguage=0x419 Russian\\n"
    "Title=Туһалха\\n\\n[FILES]\\nindex.html\\nguide/ps.html\\n";

class HelpSource : public ::testing::Test {
  protected:
    // A small but complete help project: both pages stand under [FILES], so the tests can add one
    // fault at a time to something that compiles.
    void SetUp() override {
        source_.write("pictures.txt", kGood);
        // kProject holds a backslash and an n as two characters. They become real line breaks
        // here; without that the project would be one long line with no sections.
        source_.write("help/help.hhp", QByteArray(kProject).replace("\\n", "\n"));
        source_.write("help/index.html", index_);
        source_.write("help/guide/ps.html", "<html><body>ps</body></html>");
    }
    // Makes a new builder at each call, so a test may add or change source files beforehand.
    // Exceptions pass through to the test.
    QList<BuiltFile> build() {
        return ContentBuilder(BuildOptions{source_.path(), out_.path(), false}).build();
    }

    TempFolder source_;
    TempFolder out_;
    // Members are initialised before SetUp() runs, so the page can be written there and compared
    // with the compiled copy later.
    const QByteArray index_ =
        "<html><head><meta charset=\"utf-8\"><title>Туһалха</title></head>"
        "<body><p>Һайн байна!</p><a href=\"guide/ps.html\">ps</a></body></html>";
};

TEST_F(HelpSource, CompilesToAFileChmlibReads) {
    build();
    const QString chm = out_.path() + "/help.chm";
    QByteArray page;
    ASSERT_TRUE(HelpBook::readObject(chm, "/index.html", &page));
    EXPECT_EQ(page, index_);
    // The same variable is used again, so readObject() has to replace its content and not append
    // to it.
    ASSERT_TRUE(HelpBook::readObject(chm, "/guide/ps.html", &page));
    EXPECT_EQ(page, QByteArray("<html><body>ps</body></html>"));
    // With nullptr the call just answers whether the object is there; a page that was not compiled
    // in must give false.
    EXPECT_FALSE(HelpBook::readObject(chm, "/guide/none.html", nullptr));
    // the sources are not copied beside it
    EXPECT_FALSE(QFileInfo::exists(out_.path() + "/index.html"));
}

TEST_F(HelpSource, APageLeftOutOfTheHelpFileStopsTheBuild) {
    // Exists in the source folder but is not named under [FILES], so it would be missing from
    // help.chm unnoticed. The build has to stop and name the page.
    source_.write("help/guide/orphan.html", "<html><body>nobody links here</body></html>");
    try {
        build();
        FAIL() << "no error";
    } catch (const BuildError& e) {
        EXPECT_NE(std::string(e.what()).find("guide/orphan.html"), std::string::npos) << e.what();
    }
}

TEST_F(HelpSource, WithoutTheCompilerTheBuildStopsBeforeWritingAndSaysWhy) {
    TempFolder emptyBin;
    const QByteArray path = qgetenv("PATH");
    // An empty folder as PATH hides chmcmd, the outside program that compiles the help file. PATH
    // belongs to the whole process, so the old value is kept and put back below; otherwise later
    // tests would not find the compiler either.
    qputenv("PATH", emptyBin.path().toLocal8Bit());
    try {
        build();
        // ADD_FAILURE() goes on where FAIL() would return, and a return here would skip putting
        // PATH back.
        ADD_FAILURE() << "no error";
    } catch (const BuildError& e) {
        EXPECT_NE(std::string(e.what()).find("chmcmd"), std::string::npos) << e.what();
    }
    qputenv("PATH", path);
    EXPECT_TRUE(QDir(out_.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

// "ITSF" is the signature a CHM file begins with, so looking at the first four bytes is not enough
// to accept a file. A path where nothing exists must also give false and not an exception.
TEST(HelpBookRead, AFileThatIsNoHelpFileIsNotRead) {
    TempFolder folder;
    const QString file = folder.write("help.chm", "ITSF but not really");
    EXPECT_FALSE(HelpBook::readObject(file, "/index.html", nullptr));
    EXPECT_FALSE(HelpBook::readObject(folder.path() + "/none.chm", "/index.html", nullptr));
}

// The colouring game's outlines: pure black lines on white, so that a fill
// stops at every line, with enough closed regions to colour.
TEST_F(SampleCourse, SeasonOutlinesAreClosedBlackRegionsOnWhite) {
    for (int season = 1; season <= 4; ++season) {
        const QString path = QStringLiteral("images/games/p1/%1.bmp").arg(season);
        // Not const, because the region count further down paints on this copy.
        QImage image = picture(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.size(), QSize(640, 480)) << path.toStdString();
        int black = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Drops the alpha byte, so 0 is black and 0xffffff is white.
                const QRgb p = image.pixel(x, y) & 0xffffff;
                // Grey from smoothed lines is refused: a fill that replaces pure white would stop
                // short of it and leave a pale rim along the outline.
                ASSERT_TRUE(p == 0 || p == 0xffffff)
                    << path.toStdString() << " at " << x << "," << y;
                black += p == 0;
            }
        }
        EXPECT_GT(black, 2000) << path.toStdString();
        // count the white regions: each is one fill of the sketch's white
        int regions = 0;
        // Tries a start at every third pixel in both directions, which still meets any region that
        // holds a 3x3 block of white. Thinner slivers may be passed over, and they would be of no
        // use for colouring anyway.
        for (int y = 1; y < image.height(); y += 3) {
            for (int x = 1; x < image.width(); x += 3) {
                if ((image.pixel(x, y) & 0xffffff) != 0xffffff) continue;
                ++regions;
                // Pixels still to be visited are kept in a list instead of by recursion, which in
                // a picture of 640x480 could grow deep enough to exhaust the stack.
                QList<QPoint> todo{QPoint(x, y)};
                // Painted when it is put on the list, not when it is taken off, so no pixel enters
                // twice. Grey is neither black nor white: the region stops matching, and later
                // starts inside it are skipped and not counted again.
                image.setPixel(x, y, 0xff808080);
                while (!todo.isEmpty()) {
                    const QPoint at = todo.takeLast();
                    // Diagonal neighbours are left out, so a slanting line one pixel wide, whose
                    // pixels touch just at their corners, still holds the fill back.
                    for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                        const QPoint next = at + step;
                        // The bounds are tested first, because pixel() may not be asked for a
                        // point outside the image.
                        if (!image.rect().contains(next) ||
                            (image.pixel(next) & 0xffffff) != 0xffffff)
                            continue;
                        image.setPixel(next, 0xff808080);
                        todo.append(next);
                    }
                }
            }
        }
        EXPECT_GE(regions, 12) << path.toStdString();
    }
}

// The body and clothes games draw a part picture over the stage drawing:
// the plain one must be that very part of the drawing, the lit one must differ.
TEST_F(SampleCourse, PartPicturesMatchTheirStageDrawing) {
    struct Part {
        QString plain, lit, stage;
        // Where the part's top left corner lies on the stage; its extent is taken from the plain
        // picture.
        QPoint at;
    };
    const Part parts[] = {
        {"images/games/body/t1_1.bmp",
         "images/games/body/t1.bmp",
         "images/games/body/start_0.bmp",
         {130, 160}},
        {"images/games/body/t4_1.bmp",
         "images/games/body/t4.bmp",
         "images/games/body/start_0.bmp",
         {155, 285}},
        {"images/games/o/2_11.bmp",
         "images/games/o/2_11_1.bmp",
         "images/games/o/start_2.bmp",
         {365, 445}},
        {"images/games/o/3_13.bmp",
         "images/games/o/3_13_1.bmp",
         "images/games/o/start_3.bmp",
         {330, 275}},
    };
    for (const Part& part : parts) {
        // One format for all three, so the comparisons below are about colours and not about how a
        // file happens to be stored.
        const QImage plain = picture(part.plain).convertToFormat(QImage::Format_RGB32);
        const QImage lit = picture(part.lit).convertToFormat(QImage::Format_RGB32);
        const QImage stage = picture(part.stage).convertToFormat(QImage::Format_RGB32);
        // Asserted, since a part that did not load has no size to cut from the stage.
        ASSERT_FALSE(plain.isNull()) << part.plain.toStdString();
        // Compared exactly, without a tolerance: for t1_1.bmp the cut begins at column 130, row
        // 160 of the stage. A part off by one pixel or one shade would show a seam when it is
        // drawn over the stage.
        EXPECT_EQ(plain, stage.copy(QRect(part.at, plain.size()))) << part.plain.toStdString();
        EXPECT_NE(plain, lit) << part.lit.toStdString();
    }
}

TEST_F(SampleCourse, TheColouringPointerIsACursorFileWithAPicture) {
    QFile file(out_->path() + "/images/games/p1/burcur.cur");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A cursor file begins with a header of 6 bytes and 16 bytes for each picture, so with one
    // picture the image data can start at byte 22. More than that must be there before it is read.
    ASSERT_GT(bytes.size(), 22);
    // Three 16-bit numbers, low byte first: 0, then 2 for a cursor (an icon has 1), then the
    // number of pictures, 1. The length is given because the text begins with a zero byte.
    EXPECT_EQ(bytes.left(6), QByteArray("\0\0\2\0\1\0", 6));
    QImage image;
    EXPECT_TRUE(image.loadFromData(bytes.mid(22), "PNG"));
    EXPECT_EQ(image.size(), QSize(32, 32));
}
}  // namespace
}  // namespace tavolin::contentbuild
