/*
 * Turns one parsed sound block into a SoundDesc whose fields have been checked, or throws at the
 * first fault found. readSoundDesc drives a single BlockReader through the keys, and the helpers
 * either return a usable value or fail on the line at fault. The order of reading matters: the
 * kind decides whether duration and text are needed, and the duration must be known before the
 * timed parts can be checked against it. The closing finish() call reports keys that nothing has
 * asked for, so a new key must be read before it.
 */
#include "sounddesc.h"

#include <QRegularExpression>
#include <cmath>

#include "picturedesc.h"

namespace tavolin::contentbuild {

namespace {

SoundKind readKind(BlockReader& reader) {
    const QString kind = reader.required(QStringLiteral("kind")).toLower();
    if (kind == QLatin1String("tone")) return SoundKind::Tone;
    if (kind == QLatin1String("chime")) return SoundKind::Chime;
    if (kind == QLatin1String("speech")) return SoundKind::Speech;
    reader.fail(QStringLiteral("kind"),
                QStringLiteral("unknown sound kind '%1' (tone, chime, speech)").arg(kind));
}

double readNumber(BlockReader& reader, const QString& key, double fallback, double low,
                  double high) {
    // The fallback is returned without a range check. A given number may equal either limit.
    if (!reader.has(key)) {
        reader.value(key);
        return fallback;
    }
    const QString text = reader.value(key);
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || number < low || number > high) {
        reader.fail(key, QStringLiteral("%1 '%2' is not a number from %3 to %4")
                             .arg(key, text)
                             .arg(low)
                             .arg(high));
    }
    return number;
}

QList<double> readNotes(BlockReader& reader) {
    QList<double> notes;
    const QString key = QStringLiteral("notes");
    const QString text = reader.value(key, QStringLiteral("A4"));
    // Runs of spaces count as one separator, so "C4  E4 G4" gives three notes. With the key
    // missing, the default gives the single frequency 440.
    for (const QString& note : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const double hz = noteFrequency(note);
        // Zero is free to mean "not a note", because the accepted names and numbers come out above
        // zero.
        if (hz <= 0) {
            reader.fail(key, QStringLiteral("'%1' is not a note (C4, F#5, Bb3 or Hz)").arg(note));
        }
        notes.append(hz);
    }
    return notes;
}

// "part SECONDS TEXT" lines, in increasing time and inside the duration.
QList<SpeechPart> readParts(BlockReader& reader, double duration) {
    QList<SpeechPart> parts;
    for (const SourceField& field : reader.all(QStringLiteral("part"))) {
        const QString value = field.value.trimmed();
        // The first blank ends the time and the rest is text: "2.5 Hello there" becomes 2.5 and
        // "Hello there". Without a blank, `ok` stays false and the line is refused below.
        const qsizetype blank = value.indexOf(QLatin1Char(' '));
        bool ok = false;
        const double at = blank > 0 ? value.left(blank).toDouble(&ok) : 0;
        const QString text = blank > 0 ? value.mid(blank + 1).trimmed() : QString();
        if (!ok || text.isEmpty() || at < 0) {
            // The key may repeat, so the field's own line is named here; fail() would point at the
            // first part instead.
            reader.failAtLine(field.line,
                              QStringLiteral("part '%1' is not 'SECONDS TEXT'").arg(field.value));
        }
        // Times must rise strictly; two parts at the same second are refused.
        if (!parts.isEmpty() && at <= parts.last().at) {
            reader.failAtLine(
                field.line, QStringLiteral("part at %1 s must come after the one before").arg(at));
        }
        // A duration of 0 leaves the length open, so there is no upper limit. With a duration of
        // 10, a part at 9.9 passes and one at 10 does not.
        if (duration > 0 && at >= duration) {
            reader.failAtLine(field.line,
                              QStringLiteral("part at %1 s starts after the duration").arg(at));
        }
        parts.append({at, text});
    }
    return parts;
}

}  // namespace

double noteFrequency(const QString& note) {
    static const QRegularExpression named(QStringLiteral("^([A-Ga-g])([#b]?)([0-8])$"));
    const auto match = named.match(note);
    // Text that is not a note name may still be a plain frequency from 20 to 8000 Hz, both limits
    // included.
    if (!match.hasMatch()) {
        bool ok = false;
        const double hz = note.toDouble(&ok);
        return ok && hz >= 20 && hz <= 8000 ? hz : 0;
    }
    static const QString letters = QStringLiteral("CDEFGAB");
    // Semitones above C, in the order of `letters`; the two must stay in step.
    static const int steps[] = {0, 2, 4, 5, 7, 9, 11};
    int semitone = steps[letters.indexOf(match.captured(1).toUpper())];
    // The shift may leave the octave without special care: Cb4 gives 12 * 5 - 1 = 59, the same
    // number as B3.
    if (match.captured(2) == QLatin1String("#")) ++semitone;
    if (match.captured(2) == QLatin1String("b")) --semitone;
    // C5 gives 12 * 6 + 0 = 72, three semitones above A4 (69), hence 440 * 2^(3/12) = 523.25 Hz.
    const int midi = 12 * (match.captured(3).toInt() + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

SoundDesc readSoundDesc(const SourceBlock& block, const QString& fileName) {
    BlockReader reader(block, fileName);
    SoundDesc desc;
    desc.path = block.argument;
    desc.sourceFile = fileName;
    desc.line = block.line;
    if (const QString problem = outputPathProblem(desc.path); !problem.isEmpty()) {
        reader.failAtHead(problem);
    }
    const QString ext = desc.path.section(QLatin1Char('.'), -1).toLower();
    if (ext != QLatin1String("wav") && ext != QLatin1String("mp3")) {
        reader.failAtHead(QStringLiteral("'%1' must end in .wav or .mp3").arg(desc.path));
    }
    desc.kind = readKind(reader);
    const bool speech = desc.kind == SoundKind::Speech;
    // Speech may leave the duration out, which then reads as 0; the other kinds need it to size
    // their sample buffer.
    if (!speech && !reader.has(QStringLiteral("duration"))) {
        reader.failAtHead(QStringLiteral("'duration' is missing"));
    }
    desc.seconds = readNumber(reader, QStringLiteral("duration"), 0, speech ? 0 : 0.05, 600);
    desc.volume = readNumber(reader, QStringLiteral("volume"), 0.5, 0, 1);
    desc.notes = readNotes(reader);
    desc.parts = readParts(reader, desc.seconds);
    // Parts are read for every kind, so that a misplaced one gets this message instead of being
    // reported as an unknown key by finish().
    if (!speech && !desc.parts.isEmpty()) {
        reader.fail(QStringLiteral("part"), QStringLiteral("only speech has timed parts"));
    }
    // Text is demanded only for speech without parts. In the other cases it is still read, which
    // marks the key as known.
    desc.text = speech && desc.parts.isEmpty() ? reader.required(QStringLiteral("text"))
                                               : reader.value(QStringLiteral("text"));
    desc.voice = reader.value(QStringLiteral("voice"), QStringLiteral("ru"));
    // One to 40 characters. The first must be a letter or digit, so the name cannot begin with "-"
    // and look like an option when it becomes a program argument.
    static const QRegularExpression voiceForm(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_+-]{0,39}$"));
    if (!voiceForm.match(desc.voice).hasMatch()) {
        reader.fail(QStringLiteral("voice"),
                    QStringLiteral("'%1' is not a voice name").arg(desc.voice));
    }
    reader.finish();
    return desc;
}

}  // namespace tavolin::contentbuild
