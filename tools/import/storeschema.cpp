#include "storeschema.h"

namespace tavolin::import {
namespace {

FieldSpec integer(const char* name, const char* column = "INTEGER") {
    return {QLatin1String(name), FieldSpec::Type::Integer, QLatin1String(column)};
}

FieldSpec text(const QString& name) {
    return {name, FieldSpec::Type::Text, QStringLiteral("TEXT")};
}

}  // namespace

// The layout of the sample course's stores, so the program reads an imported
// course as it reads its own. `control` keeps an empty value empty, as the
// old store did: such a record is neither practice nor control item.
TableSchema exerciseTable(int subPart) {
    return {QStringLiteral("ex%1").arg(subPart),
            {integer("Num"),
             {QStringLiteral("theme"), FieldSpec::Type::IntegerOrText, QStringLiteral("INTEGER")},
             integer("control", "INTEGER DEFAULT 0"),
             integer("exType"),
             text(QStringLiteral("Task")),
             text(QStringLiteral("Vars")),
             text(QStringLiteral("Answear")),
             integer("Score")}};
}

TableSchema dictationTable() {
    return {QStringLiteral("dict"),
            {integer("theme"), integer("sound"), integer("type"), text(QStringLiteral("task")),
             text(QStringLiteral("star")), text(QStringLiteral("answer")),
             text(QStringLiteral("answer2")), integer("length")}};
}

TableSchema registerTable() {
    TableSchema schema{QStringLiteral("usr1"),
                       {text(QStringLiteral("login")), text(QStringLiteral("password"))}};
    for (const char* kind : {"e", "c", "d"})
        for (int part = 1; part <= 4; ++part)
            schema.fields.append(text(QLatin1String(kind) + QString::number(part)));
    return schema;
}

}  // namespace tavolin::import
