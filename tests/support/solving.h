// The main window as the solve-page tests drive it: no narration, and a problem typed key by
// key into the real field and solved with the real button.
#pragma once

#include <QPushButton>
#include <QTest>

#include "core/config.h"
#include "typing.h"
#include "ui/main_window.h"

namespace qirvano::test_support {

inline AppSettings quiet_settings() {
    AppSettings s;
    s.voice_enabled = false;
    return s;
}

// Fails the test unless a solution comes back.
inline void solve_typed(MainWindow& w, const QString& typed) {
    w._go_to_solve();
    type_keys(w.input(), typed);
    w.solve_button()->click();
    QTRY_VERIFY_WITH_TIMEOUT(w.current_package().has_value(), 60000);
    QVERIFY2(w.current_package()->status == u"ready", qPrintable(w.current_package()->message));
}

}  // namespace qirvano::test_support
