// The colouring game's fill (QT_QPA_PLATFORM=offscreen), on the sample
// course's season outlines (640 x 480):
// - FloodFillLargestRegion: one fill of the largest region of any outline
//   (the sky or the ground), the worst single click;
// - DragAcross20Regions: a drag with the left button over 20 regions of the
//   spring outline on the game's screen, each move filling its region and
//   the picture repainted, as the pupil sees it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <memory>

#include "greetings/colouring/colouringscreen.h"
#include "greetings/colouring/floodfill.h"
#include "platform/contentpaths.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"

using namespace tavolin;

namespace {

QImage outline(int season) {
    return QImage(QStringLiteral(TAVOLIN_SAMPLE_COURSE "/images/games/p1/%1.bmp").arg(season))
        .convertToFormat(QImage::Format_RGB32);
}

struct Region {
    QPoint seed;
    int size = 0;
};

// The regions of an outline, each with a point inside it and its size.
QList<Region> regions(const QImage& picture) {
    QImage marks = picture.copy();
    QList<Region> found;
    for (int y = 2; y < marks.height(); y += 4) {
        for (int x = 2; x < marks.width(); x += 4) {
            const QRgb p = marks.pixel(x, y);
            if (isOutline(p) || p == qRgb(0, 0, 1)) continue;
            found.append({QPoint(x, y), floodFill(marks, QPoint(x, y), qRgb(0, 0, 1))});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Region& a, const Region& b) { return a.size > b.size; });
    return found;
}

void FloodFillLargestRegion(benchmark::State& state) {
    QImage largest;
    Region best;
    for (int season = 1; season <= 4; ++season) {
        const QImage picture = outline(season);
        const Region region = regions(picture).value(0);
        if (region.size > best.size) {
            best = region;
            largest = picture;
        }
    }
    if (largest.isNull()) {
        state.SkipWithError("no sample outlines; build the target tavolin_content");
        return;
    }
    QRgb colours[2] = {qRgb(255, 0, 0), qRgb(0, 153, 0)};
    int turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(floodFill(largest, best.seed, colours[turn ^= 1]));
    }
    state.counters["pixels"] = best.size;
}
BENCHMARK(FloodFillLargestRegion)->Unit(benchmark::kMillisecond);

void DragAcross20Regions(benchmark::State& state) {
    ContentPaths::setCurrent(QStringLiteral(TAVOLIN_SAMPLE_COURSE));
    globals().programFolder = QStringLiteral(TAVOLIN_SAMPLE_COURSE);
    MainWindow form;
    form.showOnScreen(true);
    auto game = std::make_unique<ColouringScreen>(&form, nullptr);
    const QList<Region> all = regions(game->pictures().drawing());
    if (all.size() < 20) {
        state.SkipWithError("the spring outline has fewer than 20 regions");
        return;
    }
    ColouringSurface* surface = game->surface();
    int colour = 1;
    for (auto _ : state) {
        game->chooseColour(colour = colour % 17 + 2);
        for (int i = 0; i < 20; ++i) {
            const QPointF at(all[i].seed + ColouringSurface::kArea.topLeft());
            QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(surface, &move);
            surface->repaint(ColouringSurface::kArea);
        }
    }
}
BENCHMARK(DragAcross20Regions)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
