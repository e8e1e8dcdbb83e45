#pragma once

#include <QString>
#include <optional>

#include "audio.h"

namespace tavolin::contentbuild {

// Speech through espeak-ng when it is on PATH.
class SpeechEngine {
  public:
    // The engine found on PATH, or none.
    static std::optional<SpeechEngine> find();
    explicit SpeechEngine(QString program) : program_(std::move(program)) {}

    // Speaks `text` with `voice` at `wordsPerMinute`; none and a reason when
    // the engine fails.
    std::optional<Audio> speak(const QString& text, const QString& voice, int wordsPerMinute,
                               QString* error) const;

  private:
    QString program_;
};

}  // namespace tavolin::contentbuild
