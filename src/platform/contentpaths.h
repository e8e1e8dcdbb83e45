#pragma once

#include <QString>
#include <optional>

namespace tavolin {

// Turns the path strings the course builds ("./images/wnd/btn0_1.bmp",
// ".\Sound\dict\1.txt", "\data\usr", programFolder + "\data\ex", mixed
// slashes, any letter case) into a file of the program folder. Each component
// is matched without regard to letter case, because the course spells its own
// file names inconsistently. A path that would leave the program folder is
// refused.
class ContentPaths {
public:
    explicit ContentPaths(const QString& programFolder);

    QString folder() const { return folder_; }

    // The absolute path of an existing file or folder, or nullopt with `error`
    // saying why (missing, or outside the program folder).
    std::optional<QString> resolve(const QString& coursePath, QString* error = nullptr) const;

    // Like resolve(), but the last components may be missing: the existing
    // part is matched without regard to case and the rest is kept as spelled.
    // For files the program is about to create.
    std::optional<QString> resolveForWriting(const QString& coursePath,
                                             QString* error = nullptr) const;

    // The program folder of this run, set once at start.
    static void setCurrent(const QString& programFolder);
    static const ContentPaths& current();

private:
    std::optional<QString> resolveImpl(const QString& coursePath, bool mustExist,
                                       QString* error) const;

    QString folder_;
};

// Shorthand for ContentPaths::current().resolve(path).value_or(QString()).
QString contentFile(const QString& coursePath);

}  // namespace tavolin
