// Work for the moment the pupil first sees a window.
#pragma once

#include <QWidget>
#include <functional>

namespace qirvano {

// Runs work once, on the first turn of the event loop after the window's first paint (queued,
// so the painted picture reaches the screen first). Of two calls on one window, the later one
// runs first.
void run_after_first_paint(QWidget* window, std::function<void()> work);

}  // namespace qirvano
