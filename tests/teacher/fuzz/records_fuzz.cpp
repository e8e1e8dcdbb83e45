// libFuzzer target of the teacher console's handling of what pupils' programs
// send: the bytes are a lesson of steps on four computers (a program starting,
// "hi", "bye", a login, a grade, any record at all, the end of the link, a
// computer that does not answer). Whatever comes, the grid the console grows
// a grade at a time must equal the grid drawn afresh from the class, every
// computer has its pupil, a login is shown without control characters and
// cut, and the class writes as CSV. Built with -DTAVOLIN_FUZZ=ON and clang.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <cstddef>
#include <cstdint>

#include "classgrid.h"
#include "classmodel.h"
#include "classroom/record.h"
#include "csvwriter.h"

using namespace tavolin;
using teacher::ClassGrid;
using teacher::ClassModel;

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

class Steps {
  public:
    Steps(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    QByteArray take(size_t count) {
        count = std::min(count, size_ - at_);
        const QByteArray bytes(reinterpret_cast<const char*>(data_ + at_),
                               static_cast<qsizetype>(count));
        at_ += count;
        return bytes;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

std::optional<classroom::Record> rawRecord(quint8 code, const QByteArray& text) {
    QByteArray bytes(classroom::kRecordSize, '\0');
    bytes[0] = static_cast<char>(code);
    bytes[1] = static_cast<char>(text.size());
    bytes.replace(2, text.size(), text);
    return classroom::decodeRecord(bytes);
}

void step(ClassModel& model, Steps& steps) {
    const uint8_t b = steps.next();
    const QHostAddress computer(QStringLiteral("10.0.0.%1").arg((b >> 3) % 4 + 1));
    switch (b & 7) {
        case 0:
            model.pupilSeen(computer);
            break;
        case 1:
            model.apply(computer, {classroom::kHiCode, QStringLiteral("hi")});
            break;
        case 2:
            model.apply(computer, {classroom::kByeCode, QStringLiteral("bye")});
            break;
        case 3: {
            const QByteArray login = steps.take(steps.next() % 12);
            if (auto record = rawRecord(classroom::kLoginCode, login))
                model.apply(computer, *record);
            break;
        }
        case 4: {
            const int exercise = steps.next();
            const int mark = steps.next() % 8;
            const QString text = QStringLiteral("%1/%2/%3/%4/%5/0:00:01/")
                                     .arg(exercise % 5)
                                     .arg(exercise >> 7)
                                     .arg(exercise / 5 % 4 + 1)
                                     .arg(exercise / 20 % 6)
                                     .arg(mark);
            model.apply(computer, {classroom::kGradeCode, text});
            break;
        }
        case 5: {
            const quint8 code = steps.next() % 8;
            const QByteArray text = steps.take(steps.next() % (classroom::kRecordTextSize + 1));
            if (auto record = rawRecord(code, text)) model.apply(computer, *record);
            break;
        }
        case 6:
            model.linkEnded();
            break;
        case 7:
            model.noAnswer(computer);
            break;
    }
}

// The same grid, the columns perhaps in another order: the grown one has them
// in the order the grades came, the drawn one pupil by pupil.
void expectSameGrid(const ClassGrid& grown, const ClassGrid& drawn) {
    check(grown.rowCount() == drawn.rowCount());
    check(grown.columns().size() == drawn.columns().size());
    for (int column = 0; column < drawn.columns().size(); ++column) {
        const qsizetype at = grown.columns().indexOf(drawn.columns()[column]);
        check(at >= 0);
        for (int row = 0; row < drawn.rowCount(); ++row)
            check(grown.grade(row, static_cast<int>(at)) == drawn.grade(row, column));
    }
    for (int row = 0; row < drawn.rowCount(); ++row)
        check(grown.average(row) == drawn.average(row));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ClassModel model;
    // The grid as the window keeps it, following the model's signals.
    ClassGrid grown;
    QObject::connect(&model, &ClassModel::pupilChanged, [&](int row) {
        if (row == grown.rowCount()) grown.insertRow(row);
        check(row < grown.rowCount());
    });
    QObject::connect(&model, &ClassModel::pupilRemoved, [&](int row) { grown.removeRow(row); });
    QObject::connect(&model, &ClassModel::gradeAdded,
                     [&](int row) { grown.add(row, model.pupils()[row].grades.last()); });

    Steps steps(data, size);
    while (!steps.done())
        step(model, steps);

    expectSameGrid(grown, ClassGrid::of(model));
    QList<QHostAddress> seen;
    for (const QHostAddress& computer : model.addresses()) {
        check(!seen.contains(computer));
        seen << computer;
        check(model.find(computer) && model.find(computer)->present());
    }
    for (const teacher::Pupil& pupil : model.pupils()) {
        check(model.find(pupil.address) != nullptr);
        const QString shown = teacher::shownLogin(pupil.login);
        check(shown.size() <= 33);
        for (const QChar c : shown)
            check(c.isPrint());
    }
    check(model.linkedCount() <= model.pupils().size());
    check(teacher::classCsv(model).startsWith("\xEF\xBB\xBF"));
    return 0;
}
