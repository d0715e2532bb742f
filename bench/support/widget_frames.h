// Paints a widget into an image once per benchmark iteration, and runs widget benchmarks offscreen.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QWidget>

namespace qirvano::bench {

// The widget is resized first so each frame is painted at the size it has on screen.
inline void paint_frames(benchmark::State& state, QWidget& widget, QSize size) {
    widget.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        widget.render(&p);
        p.end();
        benchmark::DoNotOptimize(image.bits());
    }
}

// The whole body of a widget benchmark's main: widgets need an application, and the
// benchmarks must run where no display is.
inline int run_offscreen(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace qirvano::bench
