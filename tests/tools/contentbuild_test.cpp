#include <gtest/gtest.h>
#include <sndfile.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <cmath>

#include "audio.h"
#include "contentbuilder.h"
#include "drawkit.h"
#include "support/testfiles.h"

namespace tavolin::contentbuild {
namespace {

using testutil::TempFolder;

QString contentDir() {
    return QStringLiteral(TAVOLIN_CONTENT_DIR);
}

// Share of pixels that differ clearly between two pictures of one size.
double differingShare(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            if (d > 24)
                ++differing;
        }
    }
    return static_cast<double>(differing) / (x.width() * x.height());
}

double meanLuma(const QImage& image, const QRect& area) {
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            sum += qGray(image.pixel(x, y));
    }
    return sum / (area.width() * area.height());
}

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
    static void SetUpTestSuite() {
        out_ = new TempFolder;
        ContentBuilder builder(BuildOptions{contentDir(), out_->path(), true});
        built_ = new QList<BuiltFile>(builder.build());
        pictures_ = new QList<PictureSpec>(builder.readPictures());
        sounds_ = new QList<SoundSpec>(builder.readSounds());
    }
    static void TearDownTestSuite() {
        delete built_;
        delete pictures_;
        delete sounds_;
        delete out_;
    }
    static QImage picture(const QString& path) { return QImage(out_->path() + "/" + path); }

    static TempFolder* out_;
    static QList<BuiltFile>* built_;
    static QList<PictureSpec>* pictures_;
    static QList<SoundSpec>* sounds_;
};

TempFolder* SampleCourse::out_ = nullptr;
QList<BuiltFile>* SampleCourse::built_ = nullptr;
QList<PictureSpec>* SampleCourse::pictures_ = nullptr;
QList<SoundSpec>* SampleCourse::sounds_ = nullptr;

TEST_F(SampleCourse, EveryListedPictureIsReadableAtItsDeclaredSizeAndFormat) {
    ASSERT_FALSE(pictures_->isEmpty());
    for (const PictureSpec& spec : *pictures_) {
        const QString file = out_->path() + "/" + spec.path;
        QImageReader reader(file);
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull())
            << spec.path.toStdString() << ": " << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), spec.size) << spec.path.toStdString();
        // the content, not only the name, must be of the named format
        const std::string expected =
            spec.path.endsWith(".jpg") ? "jpeg" : QFileInfo(spec.path).suffix().toStdString();
        EXPECT_EQ(QImageReader::imageFormat(file).toStdString(), expected)
            << spec.path.toStdString();
    }
}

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

TEST_F(SampleCourse, HeldDownButtonsDifferFromNormalOnesAndAreDarker) {
    for (const QString tag : {"1", "2", "3", "4"}) {
        const QImage normal = picture("images/wnd/btn0_" + tag + ".bmp");
        const QImage down = picture("images/wnd/btn1_" + tag + ".bmp");
        EXPECT_GT(differingShare(normal, down), 0.15) << "tag " << tag.toStdString();
        EXPECT_LT(meanLuma(down, down.rect()), meanLuma(normal, normal.rect()) - 5)
            << "tag " << tag.toStdString();
    }
}

TEST_F(SampleCourse, TheChoicesOfADialogLookDifferent) {
    // yes and no sit side by side; a pupil must tell them apart
    const QImage yes = picture("images/wnd/btn0_3.bmp").copy(0, 0, 83, 30);
    const QImage no = picture("images/wnd/btn0_4.bmp");
    EXPECT_GT(differingShare(yes, no), 0.3);
}

TEST_F(SampleCourse, DialogBackgroundHasADarkerCaptionStripAndALightTextArea) {
    const QImage back = picture("images/wnd/msgback.jpg");
    const double strip = meanLuma(back, QRect(0, 0, 384, 15));
    const double memo = meanLuma(back, QRect(24, 32, 345, 49));
    EXPECT_LT(strip, memo - 60);
    EXPECT_GT(memo, 200);
}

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
    for (const SoundSpec& spec : *sounds_) {
        QString error;
        const auto info = probeAudio(out_->path() + "/" + spec.path, &error);
        ASSERT_TRUE(info) << error.toStdString();
        EXPECT_GT(info->frames, 0) << spec.path.toStdString();
        if (spec.seconds > 0) {
            EXPECT_NEAR(info->seconds(), spec.seconds, spec.seconds * 0.1)
                << spec.path.toStdString();
        }
        const int major = info->format & SF_FORMAT_TYPEMASK;
        EXPECT_EQ(major, spec.path.endsWith(".mp3") ? SF_FORMAT_MPEG : SF_FORMAT_WAV)
            << spec.path.toStdString();
    }
}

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

TEST_F(SampleCourse, ReportsEveryFileItWrote) {
    EXPECT_EQ(built_->size(), pictures_->size() + sounds_->size());
    for (const BuiltFile& file : *built_) {
        EXPECT_TRUE(QFileInfo::exists(out_->path() + "/" + file.path)) << file.path.toStdString();
    }
}

// ---- one source of its own per test -------------------------------------

class OwnSource : public ::testing::Test {
  protected:
    QList<BuiltFile> build(const QString& pictures, const QString& sounds = {},
                           bool speech = false) {
        if (!pictures.isEmpty())
            source_.write("pictures.txt", pictures.toUtf8());
        if (!sounds.isEmpty())
            source_.write("sounds.txt", sounds.toUtf8());
        ContentBuilder builder(BuildOptions{source_.path(), out_.path(), speech});
        return builder.build();
    }
    QImage picture(const QString& path) const { return QImage(out_.path() + "/" + path); }

    TempFolder source_;
    TempFolder out_;
};

TEST_F(OwnSource, EveryButtonLookIsDistinct) {
    QString list;
    const QStringList looks{"normal", "down", "disabled", "hover", "chosen"};
    for (const QString& look : looks) {
        list += QString(
                    "picture b_%1.bmp\n  size 85x33\n  kind button\n  look %1\n"
                    "  colour #3b9ad9\n  caption Зай\n  backdrop #f4ecd8\n\n")
                    .arg(look);
    }
    build(list);
    for (int i = 0; i < looks.size(); ++i) {
        for (int j = i + 1; j < looks.size(); ++j) {
            EXPECT_GT(differingShare(picture("b_" + looks[i] + ".bmp"),
                                     picture("b_" + looks[j] + ".bmp")),
                      0.03)
                << looks[i].toStdString() << " vs " << looks[j].toStdString();
        }
    }
    EXPECT_LT(saturation(picture("b_disabled.bmp")), saturation(picture("b_normal.bmp")) / 2);
}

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

TEST_F(OwnSource, SpeechWithoutEngineIsATuneOfTheDeclaredLength) {
    build({}, "sound s.wav\n  kind speech\n  text Сайн байна\n  duration 2.5\n");
    QString error;
    const auto info = probeAudio(out_.path() + "/s.wav", &error);
    ASSERT_TRUE(info) << error.toStdString();
    EXPECT_NEAR(info->seconds(), 2.5, 0.05);
}

TEST_F(OwnSource, ChimeFillsItsDuration) {
    build({}, "sound c.mp3\n  kind chime\n  notes C5 E5 G5 C6\n  duration 1.5\n");
    const auto info = probeAudio(out_.path() + "/c.mp3", nullptr);
    ASSERT_TRUE(info);
    EXPECT_NEAR(info->seconds(), 1.5, 0.15);
}

struct BadLine {
    const char* name;
    const char* list;  // "pictures.txt" or "sounds.txt"
    const char* text;
    int line;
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
        FAIL() << "no error for " << bad.name;
    } catch (const SourceError& e) {
        EXPECT_EQ(e.line(), bad.line) << e.what();
        EXPECT_EQ(e.file(), QString(bad.list));
        EXPECT_NE(
            std::string(e.what()).find(std::string(bad.list) + ":" + std::to_string(bad.line)),
            std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find(bad.says), std::string::npos) << e.what();
    }
    EXPECT_TRUE(QDir(out.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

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
        BadLine{"Gif", "pictures.txt", "picture a.gif\n  size 1x1\n  kind glyph\n", 1, "GIF"},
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
    double hz;
};

class Notes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(Notes, GiveTheirFrequency) {
    EXPECT_NEAR(noteFrequency(GetParam().note), GetParam().hz, 0.01) << GetParam().note;
}

INSTANTIATE_TEST_SUITE_P(Table, Notes,
                         ::testing::Values(NoteCase{"A4", 440.0}, NoteCase{"C5", 523.25},
                                           NoteCase{"A#4", 466.16}, NoteCase{"Bb4", 466.16},
                                           NoteCase{"C4", 261.63}, NoteCase{"330", 330.0},
                                           NoteCase{"H2", 0}, NoteCase{"5", 0}, NoteCase{"C9", 0}));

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

TEST(Emoji, TheColourEmojiFontDrawsInColour) {
    const QImage thumb = draw::emoji(QStringLiteral("👍"), 40);
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(thumb.height(), 40);
    EXPECT_GT(saturation(thumb.convertToFormat(QImage::Format_RGB32)), 0.2);
}

}  // namespace
}  // namespace tavolin::contentbuild
